// The look shared by the tree and list views: roomy rows for fingers, a
// clear selection colour that stays visible without focus, standard fonts.
#pragma once

class QAbstractItemView;

namespace shell {

// Row height for touch: the font's height plus room above and below.
int TouchRowHeight(const QAbstractItemView& view);

// Palette, row height, icon size and scrolling of an item view.
void ApplyControlLook(QAbstractItemView& view);

}  // namespace shell
