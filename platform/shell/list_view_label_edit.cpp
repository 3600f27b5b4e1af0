// In-place editing of a list row's name, and its begin and end
// notifications.
#include <QTimer>

#include "platform/shell/list_view_control.h"
#include "platform/shell/list_view_widget.h"

namespace shell {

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
  record.item.stateMask = kListRowStates;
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

}  // namespace shell
