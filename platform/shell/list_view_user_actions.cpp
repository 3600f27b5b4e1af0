// The user's taps, double taps, keys, header taps and holds on a list view,
// with the notifications they send.
#include "platform/shell/common_controls_touch.h"
#include "platform/shell/list_view_control.h"
#include "platform/shell/list_view_widget.h"

namespace shell {

// ---- The user's actions -------------------------------------------------------------------

template <typename Wanted>
bool ListControl::ChangeStatesByUser(Wanted wanted) {
  std::vector<StateChange> changes;
  for (int i = 0; i < model_->RowCount(); ++i) {
    ListRow& row = model_->Row(i);
    const UINT now = wanted(i) & kListRowStates;
    if (now != row.state) {
      changes.push_back({row.id, row.state, now});
      row.state = now;
    }
  }
  if (changes.empty()) return true;
  ShowSelection();
  // Every change is in place before the first notification.
  for (const StateChange& change : changes) {
    const int index = model_->IndexOfRow(change.id);
    if (index < 0) continue;
    NMLISTVIEW record{};
    record.iItem = index;
    record.uNewState = change.newState;
    record.uOldState = change.oldState;
    record.uChanged = LVIF_STATE;
    record.lParam = model_->Row(index).param;
    if (!Notify(LVN_ITEMCHANGED, &record)) return false;
  }
  return true;
}

NMLISTVIEW ListControl::ActionRecord(int row, int column, QPoint point) const {
  NMLISTVIEW record{};
  record.iItem = model_->HasRow(row) ? row : -1;
  record.iSubItem = SubItemOfColumn(column);
  record.ptAction = POINT{point.x(), point.y()};
  record.lParam = model_->HasRow(row) ? model_->Rows()[static_cast<std::size_t>(row)].param : 0;
  return record;
}

void ListControl::Tap(int row, int column, QPoint point, TapKind kind) {
  if (!model_->HasRow(row)) row = -1;
  if (!MultipleSelection() || row < 0) kind = TapKind::Only;
  const std::uint64_t tapped = row >= 0 ? model_->Row(row).id : 0;
  bool alive = true;
  if (row < 0) {
    // Outside every row: nothing stays selected.
    alive = ChangeStatesByUser([&](int i) { return model_->Row(i).state & LVIS_FOCUSED; });
  } else if (kind == TapKind::Only) {
    anchor_ = tapped;
    alive = ChangeStatesByUser([&](int i) { return i == row ? kListRowStates : 0u; });
  } else if (kind == TapKind::Toggle) {
    anchor_ = tapped;
    alive = ChangeStatesByUser([&](int i) {
      const UINT state = model_->Row(i).state;
      return i == row ? ((state ^ LVIS_SELECTED) | LVIS_FOCUSED) : (state & ~LVIS_FOCUSED);
    });
  } else {
    int from = model_->IndexOfRow(anchor_);
    if (from < 0) from = row;
    const int low = std::min(from, row), high = std::max(from, row);
    alive = ChangeStatesByUser([&](int i) {
      return (i >= low && i <= high ? LVIS_SELECTED : 0u) | (i == row ? LVIS_FOCUSED : 0u);
    });
  }
  if (!alive) return;
  NMLISTVIEW record = ActionRecord(tapped ? model_->IndexOfRow(tapped) : -1, column, point);
  Notify(NM_CLICK, &record);
}

void ListControl::DoubleTap(int row, int column, QPoint point) {
  NMLISTVIEW record = ActionRecord(row, column, point);
  Notify(NM_DBLCLK, &record);
}

void ListControl::MoveFocusTo(int row) {
  if (!model_->HasRow(row)) return;
  anchor_ = model_->Row(row).id;
  if (!ChangeStatesByUser([&](int i) { return i == row ? kListRowStates : 0u; })) return;
  EnsureVisible(model_->IndexOfRow(anchor_));
}

void ListControl::ColumnClicked(int column) {
  if (!model_->HasColumn(column)) return;
  NMLISTVIEW record{};
  record.iItem = -1;
  record.iSubItem = column;
  Notify(LVN_COLUMNCLICK, &record);
}

void ListControl::FocusGained() {
  if (focusFromEditor_ || ending_) return;
  NMHDR record{};
  Notify(NM_SETFOCUS, &record);
}

void ListControl::ContextAt(int row, QPoint pointInControl) {
  // A row already in the selection keeps the selection as it is.
  if (model_->HasRow(row) && !(model_->Row(row).state & LVIS_SELECTED)) {
    anchor_ = model_->Row(row).id;
    if (!ChangeStatesByUser([&](int i) { return i == row ? kListRowStates : 0u; })) return;
  }
  SendContextRequest(handle_, pointInControl);
}

}  // namespace shell
