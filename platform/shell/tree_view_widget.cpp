/*
 * Turns mouse, touch and key input on the tree into calls on TreeControl, which changes the items,
 * notifies the parent and updates this view in return. Such a call can run application code that
 * deletes items, detaches the control or destroys the widget. Handlers that go on afterwards
 * therefore check a QPointer and control_ first. A label edit by mouse spans several events: the
 * press records a candidate, the release starts a timer, and its timeout opens the editor.
 */
#include "platform/shell/tree_view_widget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "platform/shell/common_controls_look.h"
#include "platform/shell/tree_view_control.h"

namespace shell {
namespace {

// Used by both ItemRect and LabelRect, so the hit area and the label position agree.
constexpr int kIconTextGap = 4;

}  // namespace

TreeViewWidget::TreeViewWidget(TreeControl& control, QWidget* parent)
    : QTreeView(parent),
      control_(&control),
      style_(control.Style()),
      hold_([this](QPoint point) { ContextAt(point); }, this) {
  ApplyControlLook(*this);
  header()->hide();
  // Lets Qt measure one row and reuse its height, which requires rows of equal height.
  setUniformRowHeights(true);
  setRootIsDecorated((style_ & TVS_LINESATROOT) != 0);
  setIndentation(20);
  // Expansion only ever happens through the control, which notifies.
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  setAnimated(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // The control scrolls to a new selection itself, so Qt's automatic scrolling is turned off.
  setAutoScroll(false);
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape((control.Style() & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  editDelay_.setSingleShot(true);
  connect(&editDelay_, &QTimer::timeout, this, [this] { StartDelayedEdit(); });
}

// Clears the pointer that the handlers test and stops the hold and the edit timer, so neither
// fires for a control that is gone.
void TreeViewWidget::Detach() {
  control_ = nullptr;
  hold_.Release();
  editDelay_.stop();
}

QRect TreeViewWidget::ButtonRect(const QModelIndex& index) const {
  const QRect item = visualRect(index);
  // The button occupies the one indentation step left of the item: with an item at x 40 and an
  // indentation of 20 it covers 20 to 39.
  return QRect(item.left() - indentation(), item.top(), indentation(), item.height());
}

QRect TreeViewWidget::ItemRect(const QModelIndex& index) const {
  QRect item = visualRect(index);
  const int textWidth = fontMetrics().horizontalAdvance(index.data().toString());
  const int iconWidth = index.data(Qt::DecorationRole).isNull() ? 0 : iconSize().width();
  // Narrows the row to its content, so the empty space beside a label does not count as the item.
  // A 16 pixel icon and 50 pixels of text give 16 + 8 + 50 + 4 = 78, unless the row itself is
  // narrower.
  item.setWidth(std::min(item.width(), iconWidth + 2 * kIconTextGap + textWidth + 4));
  return item;
}

QRect TreeViewWidget::LabelRect(const QModelIndex& index) const {
  QRect item = visualRect(index);
  // Moves only the left edge; the right edge stays. An item at 40 with a 16 pixel icon has its
  // text start at 60.
  if (!index.data(Qt::DecorationRole).isNull()) item.setLeft(item.left() + iconSize().width() + kIconTextGap);
  return item;
}

bool TreeViewWidget::OnButton(const QModelIndex& index, QPoint point) const {
  if (!(style_ & TVS_HASBUTTONS) || !model()->hasChildren(index)) return false;
  return ButtonRect(index).contains(point);
}

void TreeViewWidget::mousePressEvent(QMouseEvent* event) {
  event->accept();
  // A new press cancels an edit still waiting from an earlier tap.
  editDelay_.stop();
  editCandidate_ = nullptr;
  if (control_ == nullptr) return;
  // Taking the focus ends a label edit, whose notification may change anything.
  QPointer<TreeViewWidget> self(this);
  setFocus(Qt::MouseFocusReason);
  if (self.isNull() || control_ == nullptr) return;
  const QPoint point = event->position().toPoint();
  // A right click arrives again as a context menu event, handled there.
  if (event->button() != Qt::LeftButton) return;
  hold_.Press(point);
  const QModelIndex index = indexAt(point);
  if (!index.isValid()) return;
  TreeModel& model = control_->Model();
  TreeNode* node = model.NodeOf(index);
  // A press on the button toggles the item and leaves the selection to the control, so it never
  // becomes an edit candidate.
  if (OnButton(index, point)) {
    control_->ExpandNode(node, TVE_TOGGLE, TVC_BYMOUSE);
    return;
  }
  // A second tap on the selected item's label, after a pause, edits it.
  const bool again = control_->Selected() == node && ItemRect(index).contains(point);
  const HTREEITEM item = TreeItems::HandleOf(node);
  control_->SelectNode(node, TVC_BYMOUSE);
  if (self.isNull() || control_ == nullptr) return;
  // Kept as a handle, because the item may be deleted before the timer fires.
  if (again && (style_ & TVS_EDITLABELS)) editCandidate_ = item;
}

void TreeViewWidget::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  hold_.Move(event->position().toPoint());
}

void TreeViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  hold_.Release();
  // A hold that fired has already opened the context menu, so its release must not start an edit.
  if (hold_.Fired()) editCandidate_ = nullptr;
  // Waits out the double click interval, so that a second click can still arrive and cancel the
  // edit.
  if (editCandidate_ != nullptr) editDelay_.start(QApplication::doubleClickInterval());
}

void TreeViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  // Stops the edit that the first release may have started. With the candidate cleared, the
  // release that ends the double click does not start it again.
  editDelay_.stop();
  editCandidate_ = nullptr;
  if (control_ == nullptr || event->button() != Qt::LeftButton) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  // A double tap opens or closes the item, through the same path as its button.
  control_->ExpandNode(control_->Model().NodeOf(index), TVE_TOGGLE, TVC_BYMOUSE);
}

void TreeViewWidget::StartDelayedEdit() {
  // Taken and cleared first, so one tap leads to one edit at most. The item must still exist and
  // still be selected, since either may have changed during the delay.
  const HTREEITEM item = editCandidate_;
  editCandidate_ = nullptr;
  if (control_ == nullptr) return;
  TreeNode* node = control_->Items().Find(item);
  if (node != nullptr && node == control_->Selected()) control_->EditNode(node);
}

void TreeViewWidget::ContextAt(QPoint point) {
  if (control_ == nullptr) return;
  editDelay_.stop();
  editCandidate_ = nullptr;
  const HWND handle = control_->Handle();
  const QModelIndex index = indexAt(point);
  // The item under the point is selected before the request goes out, so the parent's menu refers
  // to it. On the expand button or on empty space the selection stays.
  if (index.isValid() && !OnButton(index, point)) {
    QPointer<TreeViewWidget> self(this);
    control_->SelectNode(control_->Model().NodeOf(index), TVC_BYMOUSE);
    if (self.isNull() || control_ == nullptr) return;
  }
  // The point arrives in viewport coordinates, while the request is given in those of the widget.
  SendContextRequest(handle, viewport()->mapTo(this, point));
}

void TreeViewWidget::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  if (control_ == nullptr) return;
  if (event->reason() != QContextMenuEvent::Keyboard) {
    // A right click or a held tap: the event may come through the viewport
    // or the frame, so its global position is the reliable one.
    ContextAt(viewport()->mapFromGlobal(event->globalPos()));
    return;
  }
  // From the keyboard there is no pointer position, so the menu opens at the centre of the
  // selected item, or at the viewport's corner without one.
  const QModelIndex index = control_->Model().IndexOf(control_->Selected());
  const QPoint point = index.isValid() ? visualRect(index).center() : QPoint(0, 0);
  SendContextRequest(control_->Handle(), viewport()->mapTo(this, point));
}

void TreeViewWidget::keyPressEvent(QKeyEvent* event) {
  if (control_ == nullptr) return event->ignore();
  TreeModel& model = control_->Model();
  TreeNode* selected = control_->Selected();
  const QModelIndex current = model.IndexOf(selected);
  QModelIndex target;
  switch (event->key()) {
    case Qt::Key_Up:
      // Without a selection the first item is chosen. On the topmost row indexAbove gives an
      // invalid index, and the selection stays where it is.
      target = current.isValid() ? indexAbove(current) : model.index(0, 0, {});
      break;
    case Qt::Key_Down:
      target = current.isValid() ? indexBelow(current) : model.index(0, 0, {});
      break;
    case Qt::Key_Home:
      target = model.index(0, 0, {});
      break;
    case Qt::Key_Left:
    case Qt::Key_Minus:
      // Left closes an open item first and moves to the parent on the next press; Minus only
      // closes.
      if (selected != nullptr && selected->expanded) {
        control_->ExpandNode(selected, TVE_COLLAPSE, TVC_BYKEYBOARD);
      } else if (event->key() == Qt::Key_Left && current.isValid()) {
        target = current.parent();
      }
      break;
    case Qt::Key_Right:
    case Qt::Key_Plus:
      // Right opens a closed item first and steps to its first child on the next press; Plus only
      // opens.
      if (selected != nullptr && !selected->expanded &&
          control_->Items().HasButton(selected)) {
        control_->ExpandNode(selected, TVE_EXPAND, TVC_BYKEYBOARD);
      } else if (event->key() == Qt::Key_Right && current.isValid() && selected->expanded) {
        target = model.index(0, 0, current);
      }
      break;
    case Qt::Key_F2:
      if ((style_ & TVS_EDITLABELS) && selected != nullptr) control_->EditNode(selected);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter opens or closes the selected item, as a double tap does.
      if (selected != nullptr && (selected->expanded || control_->Items().HasButton(selected))) {
        control_->ExpandNode(selected, TVE_TOGGLE, TVC_BYKEYBOARD);
      }
      break;
    default:
      // Letters must not move Qt's own current item behind the control's back.
      return event->ignore();
  }
  event->accept();
  // Reached with a valid target only when the key did not expand or edit, so model is not used
  // after a call that may have destroyed the control.
  if (target.isValid()) control_->SelectNode(model.NodeOf(target), TVC_BYKEYBOARD);
}

void TreeViewWidget::focusInEvent(QFocusEvent* event) {
  // Skips the item view's own handling, which would pick a current item.
  QWidget::focusInEvent(event);
  // Repaints the items, whose selection colour can depend on the focus.
  viewport()->update();
}

}  // namespace shell
