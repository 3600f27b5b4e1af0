/*
 * The row side of a list view: rows are edited in the model, which also holds their selected and
 * focused bits, and the Qt view is made to match. After SetStateSilently changes those bits,
 * ShowSelection must run or the view shows the old selection. Notifications and sort comparisons
 * run code outside the control that may destroy it, so the shared alive flag is copied to the
 * stack before such a call and read after it. Sorting reorders by row id, not by index, because
 * positions may shift meanwhile.
 */
#include "platform/shell/list_view_control.h"

#include <QHeaderView>
#include <QItemSelection>
#include <algorithm>

#include "platform/shell/list_view_widget.h"

namespace shell {
namespace {

std::u16string TextOf(const WCHAR* text) {
  return text ? std::u16string(text) : std::u16string();
}

// A stable merge sort of positions. It stays in bounds whatever the
// comparison answers, since the comparison is the caller's code.
template <typename Less>
void StableSortPositions(std::vector<int>& order, Less less) {
  // Neighbouring runs are merged and their width doubles with each pass: 5 rows take passes of
  // width 1, 2 and 4. The min calls clip the last pair; at width 2 and low 4, middle and high are
  // both 5, so the lone row is simply copied.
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
    // The next pass must read the result of this one; merged then holds old data and is
    // overwritten in full.
    order.swap(merged);
  }
}

}  // namespace

ListControl::ListControl(HWND handle, DWORD style)
    : handle_(handle),
      style_(style),
      alive_(std::make_shared<bool>(true)),
      model_(std::make_unique<ListModel>()) {}

// The flag goes false first, so that a Notify or SortItems still on the stack learns that the
// object is gone. The edit box goes next, before the widget it was built on is detached. The
// widget may outlive the control, so it has to let go of the model, which is destroyed with the
// members.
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
  // The QPointer becomes null by itself when Qt deletes the widget, which is why other methods
  // test it before use.
  widget_ = widget;
  widget->setModel(model_.get());
  editBox_ = std::make_unique<LabelEditBox>(*widget, [this](bool cancelled) {
    OnEditEnded(cancelled);
  });
  return widget;
}

// Returns whether the control survived the call; after false the caller must not touch any member.
// A window that is missing or being destroyed sends nothing, and the answer is then 0.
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

// ---- Rows -------------------------------------------------------------------------------

int ListControl::InsertItem(const LVITEMW& item) {
  // Only a main item creates a row; sub-item texts are set afterwards on the existing row.
  if (item.iSubItem != 0) return -1;
  const int at = std::clamp(item.iItem, 0, model_->RowCount());
  ListRow row;
  if (item.mask & LVIF_TEXT) row.SetText(0, TextOf(item.pszText));
  if (item.mask & LVIF_IMAGE) row.image = item.iImage;
  if (item.mask & LVIF_PARAM) row.param = item.lParam;
  model_->InsertRow(at, std::move(row));
  // The row must already be in the model, since SetStateSilently works by index. Nothing is done
  // unless the item turns on at least one state that the list keeps.
  if ((item.mask & LVIF_STATE) && (item.stateMask & item.state & kListRowStates)) {
    SetStateSilently(at, item.stateMask, item.state);
    ShowSelection();
  }
  return at;
}

BOOL ListControl::SetItem(const LVITEMW& item) {
  if (!model_->HasRow(item.iItem) || item.iSubItem < 0) return FALSE;
  ListRow& row = model_->Row(item.iItem);
  if (item.mask & LVIF_TEXT) row.SetText(item.iSubItem, TextOf(item.pszText));
  // The image belongs to the row as a whole, so it is taken only with sub-item 0.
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
  // The id is read before the removal; afterwards the same index would mean the following row.
  DropEditOf(model_->Row(index).id);
  model_->RemoveRow(index);
  return TRUE;
}

BOOL ListControl::DeleteAllItems() {
  if (editing_ != 0) DropEditOf(editing_);
  model_->RemoveAllRows();
  // Zero stands for no row, so no later range can start from a deleted one.
  anchor_ = 0;
  return TRUE;
}

UINT ListControl::ItemState(int index, UINT mask) const {
  return model_->HasRow(index) ? model_->Rows()[static_cast<std::size_t>(index)].state & mask : 0;
}

BOOL ListControl::SetItemState(int index, const LVITEMW& item) {
  // An index of -1 means every row. Exclusive states move along with the loop, so focusing all
  // rows leaves the focus on the last.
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

// mask names the bits to change and state gives their values: a selected row given mask and state
// LVIS_FOCUSED ends up both selected and focused. The index must be valid, and the caller
// refreshes the view.
void ListControl::SetStateSilently(int index, UINT mask, UINT state) {
  mask &= kListRowStates;
  ListRow& row = model_->Row(index);
  row.state = (row.state & ~mask) | (state & mask);
  // One focused row; one selected row unless several may be.
  UINT exclusive = row.state & LVIS_FOCUSED & mask;
  if (!MultipleSelection()) exclusive |= row.state & LVIS_SELECTED & mask;
  // Zero means that the call turned on nothing exclusive, so the other rows keep their states.
  if (exclusive == 0) return;
  for (int i = 0; i < model_->RowCount(); ++i) {
    if (i != index) model_->Row(i).state &= ~exclusive;
  }
}

// The search begins after start, so -1 begins at row 0. Flags other than LVNI_SELECTED have no
// effect.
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
  // On entry rect.left carries the code of the wanted part; the whole rectangle is overwritten on
  // success.
  if (rect.left == LVIR_LABEL) {
    const int nameColumn = model_->NameColumn();
    if (nameColumn < 0) return FALSE;
    area = widget_->LabelRect(model_->index(index, nameColumn));
  } else {
    // The first cell supplies only the top and bottom; the sides are stretched over the full
    // length of the header.
    area = widget_->visualRect(model_->index(index, 0));
    area.setLeft(0);
    area.setRight(widget_->header()->length() - 1);
  }
  area.translate(widget_->viewport()->pos());
  // QRect's right and bottom lie inside the area while RECT's lie one past it: pixels 20 to 37
  // give a bottom of 38.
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
  // Adjacent selected rows become one range: rows 1, 2, 3 and 6 give 1 to 3 and 6 to 6.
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
  // NoUpdate moves the current index without disturbing the selection just made.
  selection->setCurrentIndex(focused >= 0 ? model_->index(focused, 0) : QModelIndex(),
                             QItemSelectionModel::NoUpdate);
}

// ---- Sorting ----------------------------------------------------------------------------

BOOL ListControl::SortItems(LPARAM sortParameter, PFNLVCOMPARE compare) {
  // A comparison that calls back to sort the same list is refused while the outer sort runs.
  if (compare == nullptr || sorting_) return FALSE;
  const std::shared_ptr<bool> alive = alive_;
  std::vector<std::uint64_t> ids;
  std::vector<LPARAM> params;
  // Ids and parameters are copied out because the comparison may change the rows; the sort itself
  // never reads the model.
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
  // This comes before sorting_ is reset, because that member is gone if the comparison destroyed
  // the control.
  if (!*alive) return FALSE;
  sorting_ = false;
  std::vector<std::uint64_t> sortedIds;
  sortedIds.reserve(order.size());
  // order lists old positions in their new sequence: ids 7, 8, 9 with order 2, 0, 1 become 9, 7,
  // 8.
  for (int position : order) sortedIds.push_back(ids[static_cast<std::size_t>(position)]);
  model_->Reorder(sortedIds);
  ShowSelection();
  return TRUE;
}

// Only the small list reaches the model; the normal one is just remembered for the next caller. An
// unknown kind changes nothing and gives null. The previous list is handed back, not destroyed.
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

ListControl* FindListControl(HWND window) {
  WindowRecord* record = FindRecord(window);
  // The cast gives null both for a window without data and for one whose data belongs to another
  // kind of control.
  return record ? dynamic_cast<ListControl*>(record->data.get()) : nullptr;
}

}  // namespace shell
