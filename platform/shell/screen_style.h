// Internal to the shell: colours and fonts of the device screen.
#pragma once

#include <QColor>
#include <QFont>

namespace shell {

inline const QColor kNavigationBarColor{0x1d, 0x2b, 0x3a};
inline const QColor kMenuBarColor{0xec, 0xef, 0xf3};
inline const QColor kMenuBarLineColor{0xb9, 0xc2, 0xcc};
inline const QColor kMenuBarTextColor{0x1d, 0x2b, 0x3a};
inline const QColor kEmptyScreenColor{0x4a, 0x55, 0x61};
inline const QColor kAccentColor{0x3a, 0x7b, 0xd5};

// The screen's sans font at a pixel size: crisp at any device pixel ratio.
QFont SansFont(int pixelSize, bool bold = false);
// The navigation bar and the menu bar.
QFont ChromeFont(bool bold = false);
// The style sheet of popup menus: touch-sized rows.
QString PopupMenuStyleSheet();

}  // namespace shell
