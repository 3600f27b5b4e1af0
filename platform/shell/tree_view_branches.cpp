// The tree's lines and expand buttons: dotted lines joining siblings and
// parents, and a boxed plus or minus, as a handheld's tree shows them.
#include <QPainter>
#include <algorithm>

#include "platform/controls.h"
#include "platform/shell/tree_view_widget.h"

namespace shell {
namespace {

const QColor kLineColour(0x9A, 0x9A, 0x9A);
const QColor kBoxBorder(0x7A, 0x7A, 0x7A);
const QColor kSignColour(0x20, 0x20, 0x20);

bool HasNextSibling(const QModelIndex& index) {
  return index.sibling(index.row() + 1, 0).isValid();
}

void DrawButton(QPainter& painter, const QRect& cell, bool expanded) {
  // A cell 20 wide gives 12, which the low bit makes 13; one 10 wide gives the minimum of 9.
  const int side = std::max(9, std::min(13, cell.width() - 8)) | 1;  // odd: the sign centres
  QRect box(0, 0, side, side);
  box.moveCenter(cell.center());
  painter.setPen(QPen(kBoxBorder, 1));
  painter.setBrush(Qt::white);
  // A one-pixel pen draws one pixel beyond the rectangle's width and height, so it is shrunk to
  // keep the box at side pixels.
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  painter.setPen(QPen(kSignColour, 1));
  const QPoint centre = box.center();
  // Leaves a gap to the border: side 13 gives arms of 4, side 9 gives arms of 2.
  const int arm = side / 2 - 2;
  painter.drawLine(centre.x() - arm, centre.y(), centre.x() + arm, centre.y());
  if (!expanded) painter.drawLine(centre.x(), centre.y() - arm, centre.x(), centre.y() + arm);
}

}  // namespace

void TreeViewWidget::drawBranches(QPainter* painter, const QRect& rect,
                                  const QModelIndex& index) const {
  const int indent = indentation();
  if (indent <= 0 || rect.width() < indent) return;
  painter->save();
  // The item's own column is the rightmost one. QRect's right is inclusive, hence the plus one:
  // for a rect from 0 to 59 and an indent of 20 it starts at 40.
  const QRect own(rect.right() + 1 - indent, rect.top(), indent, rect.height());
  const int middleY = own.center().y();
  if (style_ & TVS_HASLINES) {
    QPen dotted(kLineColour, 1, Qt::DotLine);
    painter->setPen(dotted);
    const int middleX = own.center().x();
    const bool firstOfAll = !index.parent().isValid() && index.row() == 0;
    // The very first item has nothing above to join, so its line starts at the middle; a last
    // sibling's line stops there.
    painter->drawLine(middleX, firstOfAll ? middleY : own.top(), middleX,
                      HasNextSibling(index) ? own.bottom() : middleY);
    painter->drawLine(middleX, middleY, own.right(), middleY);
    // Each ancestor with siblings below carries its line through this row.
    int left = own.left() - indent;
    // Each step goes up one level and one column left: with own at 40 and an indent of 20, the
    // parent's column is 20 and the grandparent's 0.
    for (QModelIndex up = index.parent(); up.isValid() && left >= rect.left();
         up = up.parent(), left -= indent) {
      if (!HasNextSibling(up)) continue;
      const int x = left + indent / 2;
      painter->drawLine(x, own.top(), x, own.bottom());
    }
  }
  // Drawn after the lines, so that the box's white fill covers their crossing.
  if ((style_ & TVS_HASBUTTONS) && model()->hasChildren(index)) {
    DrawButton(*painter, own, isExpanded(index));
  }
  painter->restore();
}

}  // namespace shell
