#include "platform/shell/list_view_control.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QTimer>
#include <algorithm>

#include "platform/shell/common_controls_touch.h"
#include "platform/shell/list_view_widget.h"

namespace shell {
namespace {

constexpr UINT kKnownStates = LVIS_SELECTED | LVIS_FOCUSED;

std::u16string TextOf(const WCHAR* text) {
  return text ? std::u16string(text) : std::u16string();
}

// Resets a flag when the scope ends.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

// A stable merge sort of positions. It stays in bounds whatever the
// comparison answers, since the comparison is the caller's code.
template <typename Less>
void StableSortPositions(std::vector<int>& order, Less less) {
  const std::size_t count = order.size();
  std::vector<int> merged(count);
  for (std::size_t width = 1; width < count; width *= 2) {
    for (std::size_t low = 0; low < count; low += 2 * width) {
      const std::size_t middle = std::min(low + width, count);
      const std::size_t high = std::min(low + 2 * width, count);
      std::size_t left = low, right = middle, out = low;
      while (left < middle && right < high) {
        // Equal rows keep their order: the right one goes first only when smaller.
        merged[out++] = less(order[right], order[left]) ? order[right++] : order[left++];
      }
      while (left < middle) merged[out++] = order[left++];
      while (right < high) merged[out++] = order[right++];
    }
    order.swap(merged);
  }
}

}  // namespace

ListControl::ListControl(HWND handle, DWORD style)
    : handle_(handle),
      style_(style),
      alive_(std::make_shared<bool>(true)),
      model_(std::make_unique<ListModel>()) {}

ListControl::~ListControl() {
  *alive_ = false;
  editBox_.reset();
  if (!widget_.isNull()) {
    widget_->Detach();
    widget_->setModel(nullptr);
  }
}

ListViewWidget* ListControl::Widget() const { return widget_.data(); }

QWidget* ListControl::CreateWidget(QWidget* parent) {
  auto* widget = new ListViewWidget(*this, parent);
  widget_ = widget;
  widget->setModel(model_.get());
  editBox_ = std::make_unique<LabelEditBox>(*widget, [this](bool cancelled) {
    OnEditEnded(cancelled);
  });
  return widget;
}

bool ListControl::Notify(UINT code, void* record, LRESULT* result) {
  const std::shared_ptr<bool> alive = alive_;
  LRESULT answer = 0;
  WindowRecord* window = FindRecord(handle_);
  if (window != nullptr && !window->destroying) answer = NotifyParent(*window, code, record);
  if (result != nullptr) *result = answer;
  return *alive;
}

int ListControl::SubItemOfColumn(int column) const {
  return model_->HasColumn(column) ? model_->Columns()[static_cast<std::size_t>(column)].subItem
                                   : -1;
}

// ---- Columns ----------------------------------------------------------------------------

int ListControl::InsertColumn(int index, const LVCOLUMNW& source) {
  const int at = std::clamp(index, 0, model_->ColumnCount());
  ListColumn column;
  if (source.mask & LVCF_FMT) column.format = source.fmt;
  if (source.mask & LVCF_WIDTH) column.width = std::max(0, source.cx);
  if (source.mask & LVCF_TEXT) column.title = TextOf(source.pszText);
  column.subItem = (source.mask & LVCF_SUBITEM) ? std::max(0, source.iSubItem) : at;
  {
    FlagScope changing(changingColumns_);
    model_->InsertColumn(at, std::move(column));
  }
  ApplyColumnWidths();
  if ((source.mask & LVCF_ORDER) && !widget_.isNull()) {
    QHeaderView* header = widget_->header();
    const int order = std::clamp(source.iOrder, 0, model_->ColumnCount() - 1);
    FlagScope changing(changingColumns_);
    header->moveSection(header->visualIndex(at), order);
  }
  return at;
}

BOOL ListControl::DeleteColumn(int index) {
  if (!model_->HasColumn(index)) return FALSE;
  {
    FlagScope changing(changingColumns_);
    model_->RemoveColumn(index);
  }
  ApplyColumnWidths();
  return TRUE;
}

int ListControl::ColumnWidth(int index) const {
  return model_->HasColumn(index) ? model_->Columns()[static_cast<std::size_t>(index)].width : 0;
}

BOOL ListControl::GetColumn(int index, LVCOLUMNW& column) const {
  if (!model_->HasColumn(index)) return FALSE;
  const ListColumn& source = model_->Columns()[static_cast<std::size_t>(index)];
  if (column.mask & LVCF_FMT) column.fmt = source.format;
  if (column.mask & LVCF_WIDTH) column.cx = source.width;
  if (column.mask & LVCF_TEXT) CopyToBuffer(source.title, column.pszText, column.cchTextMax);
  if (column.mask & LVCF_SUBITEM) column.iSubItem = source.subItem;
  if (column.mask & LVCF_ORDER) {
    column.iOrder = widget_.isNull() ? index : widget_->header()->visualIndex(index);
  }
  return TRUE;
}

void ListControl::ApplyColumnWidths() {
  if (widget_.isNull()) return;
  FlagScope changing(changingColumns_);
  QHeaderView* header = widget_->header();
  for (int i = 0; i < model_->ColumnCount(); ++i) {
    header->resizeSection(i, model_->Columns()[static_cast<std::size_t>(i)].width);
  }
}

void ListControl::ColumnResized(int column, int width) {
  if (changingColumns_ || !model_->HasColumn(column)) return;
  model_->Column(column).width = width;
}

// ---- Rows -------------------------------------------------------------------------------

int ListControl::InsertItem(const LVITEMW& item) {
  if (item.iSubItem != 0) return -1;
  const int at = std::clamp(item.iItem, 0, model_->RowCount());
  ListRow row;
  if (item.mask & LVIF_TEXT) row.SetText(0, TextOf(item.pszText));
  if (item.mask & LVIF_IMAGE) row.image = item.iImage;
  if (item.mask & LVIF_PARAM) row.param = item.lParam;
  model_->InsertRow(at, std::move(row));
  if ((item.mask & LVIF_STATE) && (item.stateMask & item.state & kKnownStates)) {
    SetStateSilently(at, item.stateMask, item.state);
    ShowSelection();
  }
  return at;
}

BOOL ListControl::SetItem(const LVITEMW& item) {
  if (!model_->HasRow(item.iItem) || item.iSubItem < 0) return FALSE;
  ListRow& row = model_->Row(item.iItem);
  if (item.mask & LVIF_TEXT) row.SetText(item.iSubItem, TextOf(item.pszText));
  if (item.iSubItem == 0 && (item.mask & LVIF_IMAGE)) row.image = item.iImage;
  if (item.mask & LVIF_PARAM) row.param = item.lParam;
  if (item.mask & LVIF_STATE) {
    SetStateSilently(item.iItem, item.stateMask, item.state);
    ShowSelection();
  }
  model_->RowChanged(item.iItem);
  return TRUE;
}

BOOL ListControl::SetItemText(int index, const LVITEMW& item) {
  if (!model_->HasRow(index) || item.iSubItem < 0) return FALSE;
  model_->Row(index).SetText(item.iSubItem, TextOf(item.pszText));
  model_->RowChanged(index);
  return TRUE;
}

int ListControl::GetItemText(int index, LVITEMW& item) const {
  if (!model_->HasRow(index) || item.iSubItem < 0) {
    return CopyToBuffer(std::u16string(), item.pszText, item.cchTextMax);
  }
  return CopyToBuffer(model_->Rows()[static_cast<std::size_t>(index)].Text(item.iSubItem),
                      item.pszText, item.cchTextMax);
}

BOOL ListControl::GetItem(LVITEMW& item) const {
  if (!model_->HasRow(item.iItem) || item.iSubItem < 0) return FALSE;
  const ListRow& row = model_->Rows()[static_cast<std::size_t>(item.iItem)];
  if (item.mask & LVIF_TEXT) CopyToBuffer(row.Text(item.iSubItem), item.pszText, item.cchTextMax);
  if (item.mask & LVIF_IMAGE) item.iImage = row.image;
  if (item.mask & LVIF_PARAM) item.lParam = row.param;
  if (item.mask & LVIF_STATE) item.state = row.state & item.stateMask;
  return TRUE;
}

BOOL ListControl::DeleteItem(int index) {
  if (!model_->HasRow(index)) return FALSE;
  DropEditOf(model_->Row(index).id);
  model_->RemoveRow(index);
  return TRUE;
}

BOOL ListControl::DeleteAllItems() {
  if (editing_ != 0) DropEditOf(editing_);
  model_->RemoveAllRows();
  anchor_ = 0;
  return TRUE;
}

UINT ListControl::ItemState(int index, UINT mask) const {
  return model_->HasRow(index) ? model_->Rows()[static_cast<std::size_t>(index)].state & mask : 0;
}

BOOL ListControl::SetItemState(int index, const LVITEMW& item) {
  if (index == -1) {
    for (int i = 0; i < model_->RowCount(); ++i) SetStateSilently(i, item.stateMask, item.state);
  } else if (model_->HasRow(index)) {
    SetStateSilently(index, item.stateMask, item.state);
  } else {
    return FALSE;
  }
  ShowSelection();
  return TRUE;
}

void ListControl::SetStateSilently(int index, UINT mask, UINT state) {
  mask &= kKnownStates;
  ListRow& row = model_->Row(index);
  row.state = (row.state & ~mask) | (state & mask);
  // One focused row; one selected row unless several may be.
  UINT exclusive = row.state & LVIS_FOCUSED & mask;
  if (!MultipleSelection()) exclusive |= row.state & LVIS_SELECTED & mask;
  if (exclusive == 0) return;
  for (int i = 0; i < model_->RowCount(); ++i) {
    if (i != index) model_->Row(i).state &= ~exclusive;
  }
}

int ListControl::NextItem(int start, LPARAM flags) const {
  for (int i = std::max(0, start + 1); i < model_->RowCount(); ++i) {
    if (!(flags & LVNI_SELECTED) || (model_->Rows()[static_cast<std::size_t>(i)].state & LVIS_SELECTED)) {
      return i;
    }
  }
  return -1;
}

int ListControl::FocusedRow() const {
  for (int i = 0; i < model_->RowCount(); ++i) {
    if (model_->Rows()[static_cast<std::size_t>(i)].state & LVIS_FOCUSED) return i;
  }
  return -1;
}

// In the control's client coordinates (the header included).
BOOL ListControl::ItemRect(int index, RECT& rect) const {
  if (!model_->HasRow(index) || widget_.isNull() || model_->ColumnCount() == 0) return FALSE;
  QRect area;
  if (rect.left == LVIR_LABEL) {
    const int nameColumn = model_->NameColumn();
    if (nameColumn < 0) return FALSE;
    area = widget_->LabelRect(model_->index(index, nameColumn));
  } else {
    area = widget_->visualRect(model_->index(index, 0));
    area.setLeft(0);
    area.setRight(widget_->header()->length() - 1);
  }
  area.translate(widget_->viewport()->pos());
  rect = RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
  return TRUE;
}

BOOL ListControl::EnsureVisible(int index) {
  if (!model_->HasRow(index)) return FALSE;
  if (!widget_.isNull() && model_->ColumnCount() > 0) widget_->scrollTo(model_->index(index, 0));
  return TRUE;
}

BOOL ListControl::Update(int index) {
  if (!model_->HasRow(index)) return FALSE;
  model_->RowChanged(index);
  if (!widget_.isNull()) widget_->viewport()->update();
  return TRUE;
}

void ListControl::ShowSelection() {
  if (widget_.isNull() || model_->ColumnCount() == 0) return;
  QItemSelectionModel* selection = widget_->selectionModel();
  if (selection == nullptr) return;
  QItemSelection wanted;
  const int last = model_->ColumnCount() - 1;
  for (int i = 0; i < model_->RowCount();) {
    if (!(model_->Row(i).state & LVIS_SELECTED)) {
      ++i;
      continue;
    }
    int end = i;
    while (end + 1 < model_->RowCount() && (model_->Row(end + 1).state & LVIS_SELECTED)) ++end;
    wanted.select(model_->index(i, 0), model_->index(end, last));
    i = end + 1;
  }
  selection->select(wanted, QItemSelectionModel::ClearAndSelect);
  const int focused = FocusedRow();
  selection->setCurrentIndex(focused >= 0 ? model_->index(focused, 0) : QModelIndex(),
                             QItemSelectionModel::NoUpdate);
}

// ---- Sorting ----------------------------------------------------------------------------

BOOL ListControl::SortItems(LPARAM sortParameter, PFNLVCOMPARE compare) {
  if (compare == nullptr || sorting_) return FALSE;
  const std::shared_ptr<bool> alive = alive_;
  std::vector<std::uint64_t> ids;
  std::vector<LPARAM> params;
  for (const ListRow& row : model_->Rows()) {
    ids.push_back(row.id);
    params.push_back(row.param);
  }
  std::vector<int> order(ids.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  sorting_ = true;
  StableSortPositions(order, [&](int a, int b) {
    return compare(params[static_cast<std::size_t>(a)], params[static_cast<std::size_t>(b)],
                   sortParameter) < 0;
  });
  if (!*alive) return FALSE;
  sorting_ = false;
  std::vector<std::uint64_t> sortedIds;
  sortedIds.reserve(order.size());
  for (int position : order) sortedIds.push_back(ids[static_cast<std::size_t>(position)]);
  model_->Reorder(sortedIds);
  ShowSelection();
  return TRUE;
}

HIMAGELIST ListControl::SetImageList(WPARAM which, HIMAGELIST list) {
  HIMAGELIST previous = nullptr;
  if (which == LVSIL_SMALL) {
    previous = smallImages_;
    smallImages_ = list;
    model_->SetImageList(list);
  } else if (which == LVSIL_NORMAL) {
    previous = normalImages_;
    normalImages_ = list;
  }
  return previous;
}

// ---- The user's actions -------------------------------------------------------------------

template <typename Wanted>
bool ListControl::ChangeStatesByUser(Wanted wanted) {
  std::vector<StateChange> changes;
  for (int i = 0; i < model_->RowCount(); ++i) {
    ListRow& row = model_->Row(i);
    const UINT now = wanted(i) & kKnownStates;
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
    alive = ChangeStatesByUser([&](int i) { return i == row ? kKnownStates : 0u; });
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
  if (!ChangeStatesByUser([&](int i) { return i == row ? kKnownStates : 0u; })) return;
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
    if (!ChangeStatesByUser([&](int i) { return i == row ? kKnownStates : 0u; })) return;
  }
  SendContextRequest(handle_, pointInControl);
}

// ---- Label editing ----------------------------------------------------------------------

HWND ListControl::EditLabel(int index) {
  if (index == -1) {
    // -1 cancels the edit in progress.
    if (editing_ != 0 && !ending_) FinishEdit(true);
    return nullptr;
  }
  if (!model_->HasRow(index)) return nullptr;
  const std::uint64_t id = model_->Row(index).id;
  if (ending_) {
    // Asked from inside the end of the current edit: start once it is over.
    restartAfterEnd_ = id;
    return handle_;
  }
  EditRow(index);
  return editing_ == id ? handle_ : nullptr;
}

void ListControl::EditRow(int row) {
  if (!model_->HasRow(row) || widget_.isNull() || ending_) return;
  const std::uint64_t id = model_->Row(row).id;
  if (editing_ == id) return;
  if (editing_ != 0 && !FinishEdit(false)) return;
  row = model_->IndexOfRow(id);
  if (row < 0 || editing_ != 0) return;

  NMLVDISPINFOW record{};
  std::u16string text = model_->Row(row).Text(0);
  record.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
  record.item.iItem = row;
  record.item.state = model_->Row(row).state;
  record.item.stateMask = kKnownStates;
  record.item.pszText = text.data();
  record.item.cchTextMax = static_cast<int>(text.size()) + 1;
  record.item.lParam = model_->Row(row).param;
  LRESULT refused = 0;
  if (!Notify(LVN_BEGINLABELEDITW, &record, &refused) || refused != 0) return;
  row = model_->IndexOfRow(id);
  const int nameColumn = model_->NameColumn();
  if (row < 0 || nameColumn < 0 || editing_ != 0 || ending_ || widget_.isNull()) return;

  const QModelIndex index = model_->index(row, nameColumn);
  widget_->scrollTo(index);
  editing_ = id;
  editBox_->Open(widget_->LabelRect(index), ToQString(model_->Row(row).Text(0)));
}

void ListControl::OnEditEnded(bool cancelled) {
  if (editing_ != 0 && !ending_) FinishEdit(cancelled);
}

// Sends the end of the edit; false when the control is gone.
bool ListControl::FinishEdit(bool cancelled) {
  const std::uint64_t id = editing_;
  ending_ = true;
  std::u16string text = ToU16(editBox_->Text());
  focusFromEditor_ = true;
  editBox_->Close();
  focusFromEditor_ = false;
  const int row = model_->IndexOfRow(id);
  NMLVDISPINFOW record{};
  record.item.mask = LVIF_TEXT | LVIF_PARAM;
  record.item.iItem = row;
  record.item.pszText = cancelled ? nullptr : text.data();
  record.item.cchTextMax = cancelled ? 0 : static_cast<int>(text.size()) + 1;
  record.item.lParam = row >= 0 ? model_->Row(row).param : 0;
  LRESULT keep = 0;
  if (!Notify(LVN_ENDLABELEDITW, &record, &keep)) return false;
  if (!cancelled && keep != 0) {
    const int now = model_->IndexOfRow(id);
    if (now >= 0) {
      model_->Row(now).SetText(0, text);
      model_->RowChanged(now);
    }
  }
  ending_ = false;
  editing_ = 0;
  if (restartAfterEnd_ != 0 && !widget_.isNull()) {
    const std::uint64_t again = restartAfterEnd_;
    restartAfterEnd_ = 0;
    const std::shared_ptr<bool> alive = alive_;
    QTimer::singleShot(0, widget_.data(), [this, alive, again] {
      if (*alive) EditRow(model_->IndexOfRow(again));
    });
  }
  return true;
}

// The edited row is going away: the edit ends without a word.
void ListControl::DropEditOf(std::uint64_t id) {
  if (editing_ == 0 || editing_ != id || ending_) return;
  editing_ = 0;
  focusFromEditor_ = true;
  editBox_->Close();
  focusFromEditor_ = false;
}

ListControl* FindListControl(HWND window) {
  WindowRecord* record = FindRecord(window);
  return record ? dynamic_cast<ListControl*>(record->data.get()) : nullptr;
}

}  // namespace shell
