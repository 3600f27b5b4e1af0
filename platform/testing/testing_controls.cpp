// The scripted user's hands on the tree and list views: taps, double taps,
// header taps and typing are delivered as input events to the widgets, so
// they take the same path, and send the same notifications, as a person's.
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "platform/shell/image_list.h"
#include "platform/shell/list_view_control.h"
#include "platform/shell/list_view_widget.h"
#include "platform/shell/message_queue.h"
#include "platform/shell/tree_view_control.h"
#include "platform/shell/tree_view_widget.h"
#include "platform/testing.h"

namespace {

using shell::ListControl;
using shell::TreeControl;

// A window handle is turned into a control and its Qt view, the item or row is scrolled into
// sight, and mouse or key events are sent to a point worked out from the view's geometry. The
// handlers run inside sendEvent, before it returns, and may destroy the widget or the control.
// That is why taps hold a QPointer and the label edits look the control up again between steps.
// The functions that act on a tree or list run the pending work after their events; the text
// readers ask the Qt models.
void SendMouse(QWidget* target, QEvent::Type type, QPoint point, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers) {
  if (target == nullptr) return;
  const QPointF local(point);
  const QPointF global(target->mapToGlobal(point));
  // The left button is the one that changes, while held tells what is down after the change: left
  // for a press, nothing for a release.
  QMouseEvent event(type, local, local, global, Qt::LeftButton, held, modifiers);
  QApplication::sendEvent(target, &event);
}

void Tap(QWidget* target, QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // The press may delete the target, and the guard then turns null so that no release goes to a
  // dead widget.
  QPointer<QWidget> guard(target);
  SendMouse(target, QEvent::MouseButtonPress, point, Qt::LeftButton, modifiers);
  if (!guard.isNull()) SendMouse(target, QEvent::MouseButtonRelease, point, Qt::NoButton, modifiers);
}

// Sends press, release, double-click, release. In Qt the double-click event takes the place of the
// second press, so a second plain press here would count as two single taps.
void DoubleTap(QWidget* target, QPoint point) {
  QPointer<QWidget> guard(target);
  Tap(target, point);
  if (!guard.isNull()) SendMouse(target, QEvent::MouseButtonDblClick, point, Qt::LeftButton, {});
  if (!guard.isNull()) SendMouse(target, QEvent::MouseButtonRelease, point, Qt::NoButton, {});
}

void PressKey(QWidget* target, int key) {
  if (target == nullptr) return;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

// Replaces the edit box's text as typing over the selected text would, then
// ends the edit with Enter (or Escape).
void TypeAndFinish(QLineEdit* edit, const std::u16string& text, bool cancel) {
  if (edit == nullptr) return;
  edit->selectAll();
  // QLineEdit::insert replaces the selected text and obeys the box's validator and maximum length.
  // An empty text therefore just clears the box.
  edit->insert(shell::ToQString(text));
  PressKey(edit, cancel ? Qt::Key_Escape : Qt::Key_Return);
}

// A valid index implies that control and view are set too. The reverse does not hold: for a hidden
// or unknown item control may be set while index stays invalid, so callers test the index before
// they use the view.
struct TreeTarget {
  TreeControl* control = nullptr;
  shell::TreeViewWidget* view = nullptr;
  QModelIndex index;
};

// The item as the view shows it; no index when it is hidden in a collapsed
// item (a person could not tap it either).
TreeTarget FindTreeItem(HWND tree, HTREEITEM item) {
  TreeTarget target;
  target.control = shell::FindTreeControl(tree);
  if (target.control == nullptr) return target;
  target.view = target.control->Widget();
  const shell::TreeNode* node = target.control->Items().Find(item);
  if (target.view == nullptr || node == nullptr) return target;
  // Every ancestor must be expanded, but the item's own state does not matter. For a root holding
  // A, and A holding B, finding B needs both A and the root expanded.
  for (const shell::TreeNode* up = target.control->Items().Parent(node); up != nullptr;
       up = target.control->Items().Parent(up)) {
    if (!up->expanded) return target;
  }
  target.index = target.control->Model().IndexOf(node);
  // Scrolling comes before any caller asks for a rectangle, because the rectangles are relative to
  // the viewport and an item out of sight would give a point outside it.
  target.view->scrollTo(target.index);
  return target;
}

// The button toggles, so a tap on an item already in the wanted state would undo it. Such an item
// is left alone, as is one hidden in a collapsed parent.
void TapTreeButton(HWND tree, HTREEITEM item, bool expanded) {
  const TreeTarget target = FindTreeItem(tree, item);
  if (!target.index.isValid() || target.view->isExpanded(target.index) == expanded) return;
  Tap(target.view->viewport(), target.view->ButtonRect(target.index).center());
  shell::ProcessPendingWork();
}

// Brings the item into label editing by selecting it and pressing F2, then types and ends the
// edit. The tap, the key and the notifications they cause can destroy the tree, so the control is
// fetched afresh after each of them.
void EditTree(HWND tree, HTREEITEM item, const std::u16string& text, bool cancel) {
  TreeControl* control = shell::FindTreeControl(tree);
  if (control == nullptr || control->Items().Find(item) == nullptr) return;
  // An edit already open on this item, for instance one started by the program, goes straight to
  // the typing.
  if (control->EditedItem() != item) {
    if (control->Selected() != control->Items().Find(item)) scripted::TapTreeItem(tree, item);
    control = shell::FindTreeControl(tree);
    // The tap may leave the selection elsewhere, as when the item is hidden. F2 would then edit
    // the wrong label, so the function stops.
    if (control == nullptr || control->Selected() != control->Items().Find(item)) return;
    PressKey(control->Widget(), Qt::Key_F2);
    control = shell::FindTreeControl(tree);
  }
  // F2 may not have opened an edit on this item, and then nothing is typed.
  if (control != nullptr && control->EditedItem() == item) {
    TypeAndFinish(control->EditBox().LineEdit(), text, cancel);
  }
  shell::ProcessPendingWork();
}

// FindList fills both pointers or leaves both null, so testing control is enough before using
// view.
struct ListTarget {
  ListControl* control = nullptr;
  shell::ListViewWidget* view = nullptr;
};

ListTarget FindList(HWND list) {
  ListTarget target;
  target.control = shell::FindListControl(list);
  if (target.control != nullptr) target.view = target.control->Widget();
  // A control without a widget counts as not found, which keeps the two pointers in step.
  if (target.view == nullptr) target.control = nullptr;
  return target;
}

// The middle of the row's first visible cell.
QPoint RowPoint(const ListTarget& target, int row) {
  QHeaderView* header = target.view->header();
  int column = 0;
  // Columns are walked in the order they are shown, and those of zero width are passed over
  // because they offer nothing to tap. With the order 2, 0, 1 and column 2 at width 0, the tap
  // goes to column 0. If no column has a width, column 0 is kept.
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    if (header->sectionSize(logical) > 0) {
      column = logical;
      break;
    }
  }
  const QModelIndex index = target.control->Model().index(row, column);
  // The row must be in view before visualRect is asked, since its answer depends on the scroll
  // position.
  target.view->scrollTo(index);
  return target.view->visualRect(index).center();
}

void TapRow(HWND list, int row, Qt::KeyboardModifiers modifiers) {
  const ListTarget target = FindList(list);
  if (target.control == nullptr || !target.control->Model().HasRow(row)) return;
  Tap(target.view->viewport(), RowPoint(target, row), modifiers);
  shell::ProcessPendingWork();
}

}  // namespace

namespace scripted {

// ---- Tree ---------------------------------------------------------------------------------

void TapTreeItem(HWND tree, HTREEITEM item) {
  const TreeTarget target = FindTreeItem(tree, item);
  if (!target.index.isValid()) return;
  // The centre of ItemRect is used here, while TapTreeButton aims at ButtonRect; the two taps ask
  // the tree for different things.
  Tap(target.view->viewport(), target.view->ItemRect(target.index).center());
  shell::ProcessPendingWork();
}

void ExpandTreeItem(HWND tree, HTREEITEM item) { TapTreeButton(tree, item, true); }

void CollapseTreeItem(HWND tree, HTREEITEM item) { TapTreeButton(tree, item, false); }

void EditTreeLabel(HWND tree, HTREEITEM item, const std::u16string& text) {
  EditTree(tree, item, text, false);
}

void CancelTreeLabelEdit(HWND tree, HTREEITEM item) { EditTree(tree, item, u"", true); }

// The index is taken from the model and not from the target, so an item hidden in a collapsed
// parent gets an answer too. It needs both the tree's button style and children.
bool TreeItemHasExpandButton(HWND tree, HTREEITEM item) {
  const TreeTarget target = FindTreeItem(tree, item);
  if (target.control == nullptr || target.control->Items().Find(item) == nullptr) return false;
  const QModelIndex index = target.control->Model().IndexOf(target.control->Items().Find(item));
  return (target.control->Style() & TVS_HASBUTTONS) && target.control->Model().hasChildren(index);
}

// An item inside a collapsed parent gives false, whatever its own expanded state.
bool IsTreeItemExpanded(HWND tree, HTREEITEM item) {
  const TreeTarget target = FindTreeItem(tree, item);
  return target.index.isValid() && target.view->isExpanded(target.index);
}

// Reads the model without looking at the ancestors, so the text of a hidden item can be read as
// well.
std::u16string TreeItemText(HWND tree, HTREEITEM item) {
  TreeControl* control = shell::FindTreeControl(tree);
  if (control == nullptr || control->Items().Find(item) == nullptr) return u"";
  const QModelIndex index = control->Model().IndexOf(control->Items().Find(item));
  return shell::ToU16(control->Model().data(index, Qt::DisplayRole).toString());
}

// ---- List ---------------------------------------------------------------------------------

void TapListRow(HWND list, int row) { TapRow(list, row, Qt::NoModifier); }

void AddListRowToSelection(HWND list, int row) { TapRow(list, row, Qt::ControlModifier); }

// A negative row double taps the empty area outside the rows. A row of zero or more that the model
// does not have is ignored.
void DoubleTapListRow(HWND list, int row) {
  const ListTarget target = FindList(list);
  if (target.control == nullptr) return;
  if (row >= 0 && !target.control->Model().HasRow(row)) return;
  const QPoint point = row >= 0 ? RowPoint(target, row) : target.view->PointOutsideRows();
  DoubleTap(target.view->viewport(), point);
  shell::ProcessPendingWork();
}

void TapListColumnHeader(HWND list, int column) {
  const ListTarget target = FindList(list);
  if (target.control == nullptr || !target.control->Model().HasColumn(column)) return;
  QHeaderView* header = target.view->header();
  // The section's viewport position already allows for sideways scrolling. A column starting at
  // 100 with width 60 is tapped at x = 130.
  const QPoint point(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                     header->height() / 2);
  Tap(header->viewport(), point);
  shell::ProcessPendingWork();
}

void EditListLabel(HWND list, int row, const std::u16string& text) {
  ListTarget target = FindList(list);
  if (target.control == nullptr || !target.control->Model().HasRow(row)) return;
  // The row is remembered by id because the handlers run by the tap or by F2 may move rows; the
  // same number could then mean another row.
  const std::uint64_t id = target.control->Model().Row(row).id;
  if (target.control->EditedRowId() != id) {
    constexpr UINT kChosen = LVIS_SELECTED | LVIS_FOCUSED;
    // F2 needs the row both selected and focused. Comparing the masked state with the whole mask
    // makes a row with just one of the two flags get the tap as well.
    if ((target.control->Model().Row(row).state & kChosen) != kChosen) TapListRow(list, row);
    target = FindList(list);
    if (target.control == nullptr) return;
    PressKey(target.view, Qt::Key_F2);
    target = FindList(list);
  }
  // Text is typed only if the edit that is open belongs to the remembered row.
  if (target.control != nullptr && target.control->EditedRowId() == id) {
    TypeAndFinish(target.control->EditBox().LineEdit(), text, false);
  }
  shell::ProcessPendingWork();
}

std::u16string ListCellText(HWND list, int row, int column) {
  const ListTarget target = FindList(list);
  if (target.control == nullptr) return u"";
  const QModelIndex index = target.view->model()->index(row, column);
  return shell::ToU16(index.data(Qt::DisplayRole).toString());
}

// Gives -1 for a missing row and also when the image list has no icon for the row's image number,
// so a number that draws nothing is not reported as an image.
int ListRowImage(HWND list, int row) {
  const ListTarget target = FindList(list);
  if (target.control == nullptr || !target.control->Model().HasRow(row)) return -1;
  const int image = target.control->Model().Row(row).image;
  return shell::ImageListIcon(target.control->Model().ImageList(), image) ? image : -1;
}

int ListRowCount(HWND list) {
  const ListTarget target = FindList(list);
  return target.control ? target.view->model()->rowCount() : 0;
}

std::u16string ListColumnTitle(HWND list, int column) {
  const ListTarget target = FindList(list);
  if (target.control == nullptr) return u"";
  return shell::ToU16(
      target.view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
}

int ListColumnWidth(HWND list, int column) {
  const ListTarget target = FindList(list);
  if (target.control == nullptr || column < 0 || column >= target.view->header()->count()) {
    return 0;
  }
  return target.view->header()->sectionSize(column);
}

int ListColumnCount(HWND list) {
  const ListTarget target = FindList(list);
  return target.control ? target.view->header()->count() : 0;
}

// The coordinates count pixels of the chosen drawing, doubled or normal. A missing picture or a
// point outside the drawing gives 0, which a fully transparent black pixel gives too.
std::uint32_t ImageListPixel(HIMAGELIST list, int image, int x, int y, bool doubled) {
  const shell::Picture* picture = shell::ImageListPicture(list, image);
  if (picture == nullptr) return 0;
  const QImage& drawing = doubled ? picture->doubled : picture->normal;
  if (!drawing.valid(x, y)) return 0;
  return drawing.pixel(x, y);
}

}  // namespace scripted
