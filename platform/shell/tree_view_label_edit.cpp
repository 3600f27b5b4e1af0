// In-place editing of a tree item's label, and its begin and end
// notifications.
#include <QTimer>

#include "platform/shell/tree_view_control.h"
#include "platform/shell/tree_view_widget.h"

namespace shell {

// ---- Label editing ----------------------------------------------------------------------

HWND TreeControl::EditLabel(HTREEITEM item) {
  TreeNode* node = items_.Find(item);
  if (node == nullptr) return nullptr;
  if (ending_) {
    // Asked from inside the end of the current edit: start once it is over.
    restartAfterEnd_ = item;
    return handle_;
  }
  EditNode(node);
  return editing_ == item ? handle_ : nullptr;
}

void TreeControl::EditNode(TreeNode* node) {
  // A hidden item has no label to edit in place.
  if (node == nullptr || widget_.isNull() || ending_ || !IsShown(node)) return;
  const HTREEITEM item = TreeItems::HandleOf(node);
  if (editing_ == item) return;
  if (editing_ != nullptr && !FinishEdit(false)) return;
  node = items_.Find(item);
  if (node == nullptr || editing_ != nullptr) return;

  NMTVDISPINFOW record{};
  record.item = Describe(node);
  std::u16string text = node->text;
  record.item.mask |= TVIF_TEXT;
  record.item.pszText = text.data();
  record.item.cchTextMax = static_cast<int>(text.size()) + 1;
  LRESULT refused = 0;
  if (!Notify(TVN_BEGINLABELEDITW, &record, &refused) || refused != 0) return;
  node = items_.Find(item);
  if (node == nullptr || editing_ != nullptr || ending_ || widget_.isNull() || !IsShown(node)) {
    return;
  }

  const QModelIndex index = model_->IndexOf(node);
  widget_->scrollTo(index);
  editing_ = item;
  editBox_->Open(widget_->LabelRect(index), ToQString(node->text));
}

BOOL TreeControl::EndEditLabelNow(bool cancel) {
  // While the end is being notified the outcome is the parent's answer.
  if (editing_ == nullptr || ending_) return FALSE;
  return FinishEdit(cancel) ? TRUE : FALSE;
}

void TreeControl::OnEditEnded(bool cancelled) {
  if (editing_ != nullptr && !ending_) FinishEdit(cancelled);
}

// Sends the end of the edit; false when the control is gone.
bool TreeControl::FinishEdit(bool cancelled) {
  const HTREEITEM item = editing_;
  ending_ = true;
  std::u16string text = ToU16(editBox_->Text());
  editBox_->Close();
  NMTVDISPINFOW record{};
  if (TreeNode* node = items_.Find(item)) record.item = Describe(node);
  record.item.hItem = item;
  record.item.mask |= TVIF_TEXT;
  record.item.pszText = cancelled ? nullptr : text.data();
  record.item.cchTextMax = cancelled ? 0 : static_cast<int>(text.size()) + 1;
  LRESULT keep = 0;
  if (!Notify(TVN_ENDLABELEDITW, &record, &keep)) return false;
  if (!cancelled && keep != 0) {
    if (TreeNode* node = items_.Find(item)) {
      node->text = text;
      model_->Changed(node);
    }
  }
  ending_ = false;
  editing_ = nullptr;
  if (restartAfterEnd_ != nullptr && !widget_.isNull()) {
    const HTREEITEM again = restartAfterEnd_;
    restartAfterEnd_ = nullptr;
    const std::shared_ptr<bool> alive = alive_;
    QTimer::singleShot(0, widget_.data(), [this, alive, again] {
      if (*alive) EditNode(items_.Find(again));
    });
  }
  return true;
}

// The item being edited is going away: the edit ends without a word.
void TreeControl::DropEditWithin(const TreeNode* node) {
  if (editing_ == nullptr || ending_) return;
  const TreeNode* edited = items_.Find(editing_);
  if (edited == nullptr || edited == node || items_.IsRoot(node) ||
      items_.IsAncestor(node, edited)) {
    editing_ = nullptr;
    editBox_->Close();
  }
}

}  // namespace shell
