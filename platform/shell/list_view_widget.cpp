#include "platform/shell/list_view_widget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

#include "platform/shell/common_controls_look.h"
#include "platform/shell/list_view_control.h"

namespace shell {
namespace {

constexpr int kIconTextGap = 4;

}  // namespace

ListViewWidget::ListViewWidget(ListControl& control, QWidget* parent)
    : QTreeView(parent),
      control_(&control),
      style_(control.Style()),
      hold_([this](QPoint point) { ContextAt(point); }, this) {
  ApplyControlLook(*this);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(control.MultipleSelection() ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
  setSortingEnabled(false);
  setAutoScroll(false);
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape((control.Style() & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);

  QHeaderView* columns = header();
  columns->setStretchLastSection(false);
  columns->setSectionsMovable(false);
  columns->setSectionsClickable(true);
  columns->setHighlightSections(false);
  columns->setSortIndicatorShown(false);
  columns->setMinimumSectionSize(0);
  columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  columns->setMinimumHeight(TouchRowHeight(*this));
  connect(columns, &QHeaderView::sectionClicked, this, [this](int column) {
    if (control_ != nullptr) control_->ColumnClicked(column);
  });
  connect(columns, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
    FitHorizontalScrollBar();
    if (control_ != nullptr) control_->ColumnResized(column, width);
  });
  connect(columns, &QHeaderView::sectionCountChanged, this, [this] { FitHorizontalScrollBar(); });
  editDelay_.setSingleShot(true);
  connect(&editDelay_, &QTimer::timeout, this, [this] { StartDelayedEdit(); });
}

void ListViewWidget::FitHorizontalScrollBar() {
  const bool wider = header()->length() > width();
  setHorizontalScrollBarPolicy(wider ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  if (!wider) horizontalScrollBar()->setValue(0);
}

void ListViewWidget::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  FitHorizontalScrollBar();
}

void ListViewWidget::Detach() {
  control_ = nullptr;
  hold_.Release();
  editDelay_.stop();
}

QRect ListViewWidget::LabelRect(const QModelIndex& index) const {
  QRect cell = visualRect(index);
  if (!index.data(Qt::DecorationRole).isNull()) {
    cell.setLeft(cell.left() + iconSize().width() + kIconTextGap);
  }
  return cell;
}

QPoint ListViewWidget::PointOutsideRows() const {
  const int rowsEnd = model()->rowCount() > 0
                          ? visualRect(model()->index(model()->rowCount() - 1, 0)).bottom() + 1
                          : 0;
  if (rowsEnd < viewport()->height() - 1) return QPoint(1, viewport()->height() - 2);
  // Every line is a row: right of the last column is outside them all.
  return QPoint(header()->length() - horizontalScrollBar()->value() + 2, 1);
}

int ListViewWidget::RowAt(QPoint point) const {
  const QModelIndex index = indexAt(point);
  return index.isValid() ? index.row() : -1;
}

void ListViewWidget::mousePressEvent(QMouseEvent* event) {
  event->accept();
  editDelay_.stop();
  editCandidate_ = 0;
  if (control_ == nullptr) return;
  // Taking the focus ends a label edit, whose notification may change anything.
  QPointer<ListViewWidget> self(this);
  setFocus(Qt::MouseFocusReason);
  if (self.isNull() || control_ == nullptr) return;
  // A right click arrives again as a context menu event, handled there.
  if (event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  hold_.Press(point);
  const int row = RowAt(point);
  const int column = columnAt(point.x());
  ListControl::TapKind kind = ListControl::TapKind::Only;
  if (event->modifiers() & Qt::ControlModifier) kind = ListControl::TapKind::Toggle;
  if (event->modifiers() & Qt::ShiftModifier) kind = ListControl::TapKind::Range;
  // A second tap on the name of the selected row, after a pause, edits it.
  ListModel& model = control_->Model();
  const bool again = model.HasRow(row) && kind == ListControl::TapKind::Only &&
                     (model.Row(row).state & (LVIS_SELECTED | LVIS_FOCUSED)) ==
                         (LVIS_SELECTED | LVIS_FOCUSED) &&
                     column == model.NameColumn();
  const std::uint64_t id = model.HasRow(row) ? model.Row(row).id : 0;
  control_->Tap(row, column, viewport()->mapTo(this, point), kind);
  if (self.isNull() || control_ == nullptr) return;
  if (again && (style_ & LVS_EDITLABELS)) editCandidate_ = id;
}

void ListViewWidget::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  hold_.Move(event->position().toPoint());
}

void ListViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  hold_.Release();
  if (hold_.Fired()) editCandidate_ = 0;
  if (editCandidate_ != 0) editDelay_.start(QApplication::doubleClickInterval());
}

void ListViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  editDelay_.stop();
  editCandidate_ = 0;
  if (control_ == nullptr || event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  control_->DoubleTap(RowAt(point), columnAt(point.x()), viewport()->mapTo(this, point));
}

void ListViewWidget::StartDelayedEdit() {
  const std::uint64_t id = editCandidate_;
  editCandidate_ = 0;
  if (control_ == nullptr) return;
  const int row = control_->Model().IndexOfRow(id);
  if (row >= 0 && (control_->Model().Row(row).state & LVIS_SELECTED)) control_->EditRow(row);
}

void ListViewWidget::ContextAt(QPoint point) {
  if (control_ == nullptr) return;
  editDelay_.stop();
  editCandidate_ = 0;
  control_->ContextAt(RowAt(point), viewport()->mapTo(this, point));
}

void ListViewWidget::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  if (control_ == nullptr) return;
  if (event->reason() != QContextMenuEvent::Keyboard) {
    // A right click or a held tap, on the rows or the header: the global
    // position places it either way.
    ContextAt(viewport()->mapFromGlobal(event->globalPos()));
    return;
  }
  const int focused = control_->FocusedRow();
  const QPoint point = focused >= 0 && control_->Model().ColumnCount() > 0
                           ? visualRect(control_->Model().index(focused, 0)).center()
                           : QPoint(0, 0);
  control_->ContextAt(focused, viewport()->mapTo(this, point));
}

void ListViewWidget::keyPressEvent(QKeyEvent* event) {
  if (control_ == nullptr) return event->ignore();
  const int count = control_->Model().RowCount();
  const int focused = control_->FocusedRow();
  const int page = std::max(1, viewport()->height() / std::max(1, TouchRowHeight(*this)) - 1);
  int target = -1;
  switch (event->key()) {
    case Qt::Key_Up: target = focused < 0 ? 0 : focused - 1; break;
    case Qt::Key_Down: target = focused < 0 ? 0 : focused + 1; break;
    case Qt::Key_PageUp: target = std::max(0, focused - page); break;
    case Qt::Key_PageDown: target = std::min(count - 1, std::max(0, focused) + page); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = count - 1; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter opens the focused row, as a double tap on it does.
      if (focused >= 0) {
        const QRect cell = visualRect(control_->Model().index(focused, 0));
        control_->DoubleTap(focused, 0, viewport()->mapTo(this, cell.center()));
      }
      return event->accept();
    case Qt::Key_F2:
      if (style_ & LVS_EDITLABELS) {
        const int row = focused >= 0 ? focused : control_->NextItem(-1, LVNI_SELECTED);
        if (row >= 0) control_->EditRow(row);
      }
      return event->accept();
    default:
      // Letters must not move Qt's own current row behind the control's back.
      return event->ignore();
  }
  event->accept();
  if (target >= 0 && target < count) control_->MoveFocusTo(target);
}

void ListViewWidget::focusInEvent(QFocusEvent* event) {
  // Skips the item view's own handling, which would pick a current row.
  QWidget::focusInEvent(event);
  viewport()->update();
  if (control_ != nullptr) control_->FocusGained();
}

}  // namespace shell
