// Selection, expansion and deletion of tree items: the operations that
// notify the parent and move the selection.
#include <algorithm>

#include "platform/shell/tree_view_control.h"
#include "platform/shell/tree_view_widget.h"

namespace shell {
namespace {

// Marks an item busy for the duration of a scope.
class BusyScope {
 public:
  // The handle is stored, not the node, because the item may be deleted while the scope is open.
  BusyScope(std::vector<HTREEITEM>& busy, HTREEITEM item) : busy_(busy), item_(item) {
    busy_.push_back(item_);
  }
  ~BusyScope() {
    // Searches by value, since scopes for other items may have been opened meanwhile. One entry is
    // erased per scope, matching the one pushed.
    const auto at = std::find(busy_.begin(), busy_.end(), item_);
    if (at != busy_.end()) busy_.erase(at);
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  std::vector<HTREEITEM>& busy_;
  HTREEITEM item_;
};

}  // namespace

// ---- Selection --------------------------------------------------------------------------

BOOL TreeControl::SelectItem(HTREEITEM item) {
  // A null handle clears the selection, whereas a handle that is not found fails and leaves the
  // selection as it is.
  if (item == nullptr) return SelectNode(nullptr, TVC_UNKNOWN) ? TRUE : FALSE;
  TreeNode* node = items_.Find(item);
  if (node == nullptr) return FALSE;
  return SelectNode(node, TVC_UNKNOWN) ? TRUE : FALSE;
}

bool TreeControl::SelectNode(TreeNode* node, UINT cause) {
  // Selecting the current item again succeeds without a notification.
  if (node == selected_) return true;
  if (node != nullptr) {
    // Reveal sends expansion notifications, and the parent may delete the item while handling
    // them. The handle is therefore kept across the call and looked up again, as the old pointer
    // may no longer be valid.
    const HTREEITEM item = TreeItems::HandleOf(node);
    if (!Reveal(node)) return false;
    node = items_.Find(item);
    if (node == nullptr) return false;
    // A handler may have selected this very item during Reveal; a second notification would then
    // be wrong.
    if (node == selected_) return true;
  }
  return SelectAndNotify(node, cause);
}

// Expands the collapsed items above node, as selecting it must show it.
bool TreeControl::Reveal(TreeNode* node) {
  // Collected from the inside out and opened in reverse. For C inside B inside A, both closed, the
  // list is B, A and A is opened first. Handles are kept because a handler run for A may delete B.
  std::vector<HTREEITEM> closed;
  for (TreeNode* up = items_.Parent(node); up != nullptr; up = items_.Parent(up)) {
    if (!up->expanded) closed.push_back(TreeItems::HandleOf(up));
  }
  // This copy keeps the flag readable even if a notification destroys the control. After that no
  // member may be touched, so the loop leaves at once.
  const std::shared_ptr<bool> alive = alive_;
  for (auto at = closed.rbegin(); at != closed.rend(); ++at) {
    // The result is ignored: a parent that refuses the expansion does not stop the selection.
    if (TreeNode* up = items_.Find(*at)) Open(up, TVC_UNKNOWN);
    if (!*alive) return false;
  }
  return true;
}

bool TreeControl::SelectAndNotify(TreeNode* node, UINT cause) {
  NMTREEVIEWW record{};
  record.action = cause;
  // The old item must be described before selected_ is overwritten. Model and view are then
  // updated ahead of the notification, so a handler that queries the tree sees the new selection.
  // The handler may change anything, so callers must look up their nodes again afterwards.
  record.itemOld = Describe(selected_);
  selected_ = node;
  model_->SetSelected(node);
  ShowSelection();
  record.itemNew = Describe(node);
  Notify(TVN_SELCHANGEDW, &record);
  return true;
}

void TreeControl::ShowSelection() {
  if (widget_.isNull()) return;
  QItemSelectionModel* selection = widget_->selectionModel();
  if (selection == nullptr) return;
  const QModelIndex index = model_->IndexOf(selected_);
  // Nothing is selected, so Qt's selection and current item are both cleared.
  if (!index.isValid()) {
    selection->clear();
    return;
  }
  selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  widget_->scrollTo(index);
}

// ---- Expansion -------------------------------------------------------------------------

BOOL TreeControl::Expand(HTREEITEM item, WPARAM action) {
  // The lookup may give null, which ExpandNode turns into FALSE.
  TreeNode* node = items_.Find(item);
  return ExpandNode(node, action, TVC_UNKNOWN) ? TRUE : FALSE;
}

bool TreeControl::ExpandNode(TreeNode* node, WPARAM action, UINT cause) {
  if (node == nullptr) return false;
  // Keeps the two low bits and drops modifiers: TVE_COLLAPSE is 1, TVE_EXPAND 2 and TVE_TOGGLE 3,
  // so 0x8001 becomes a plain collapse. A toggle is then resolved from the present state, and an
  // action of 0 fails.
  action &= TVE_TOGGLE;
  if (action == TVE_TOGGLE) action = node->expanded ? TVE_COLLAPSE : TVE_EXPAND;
  if (action == TVE_EXPAND) return Open(node, cause);
  if (action == TVE_COLLAPSE) return Close(node, cause);
  return false;
}

// Already expanded, or nothing to expand: no notification, FALSE.
bool TreeControl::Open(TreeNode* node, UINT /*cause*/) {
  const HTREEITEM item = TreeItems::HandleOf(node);
  // The busy check stops a handler that expands the same item again from inside its own
  // notification, which would otherwise recurse.
  if (node->expanded || !items_.HasButton(node) || Busy(item)) return false;
  BusyScope busy(busy_, item);
  NMTREEVIEWW record{};
  record.action = TVE_EXPAND;
  record.itemNew = Describe(node);
  LRESULT refused = 0;
  // A nonzero answer from the parent refuses the expansion, and the item stays as it was.
  if (!Notify(TVN_ITEMEXPANDINGW, &record, &refused) || refused != 0) return false;
  // The handler may have deleted the item or only now added its children, so the node is looked up
  // again and its children are counted after the notification.
  node = items_.Find(item);
  if (node == nullptr) return false;
  // An item without children stays collapsed: there is nothing to show.
  node->expanded = items_.ChildCount(node) > 0;
  ShowExpanded(node);
  // Described again so that the second notification carries the state after the change.
  record.itemNew = Describe(node);
  Notify(TVN_ITEMEXPANDEDW, &record);
  return true;
}

// Already collapsed: no notification, FALSE.
bool TreeControl::Close(TreeNode* node, UINT cause) {
  const std::shared_ptr<bool> alive = alive_;
  const HTREEITEM item = TreeItems::HandleOf(node);
  if (!node->expanded || Busy(item)) return false;
  BusyScope busy(busy_, item);
  NMTREEVIEWW record{};
  record.action = TVE_COLLAPSE;
  record.itemNew = Describe(node);
  LRESULT refused = 0;
  if (!Notify(TVN_ITEMEXPANDINGW, &record, &refused) || refused != 0) return false;
  node = items_.Find(item);
  if (node == nullptr) return false;
  // The selection moves up to the collapsing item before it closes. If C inside A is selected and
  // A collapses, the parent hears of the expanding message, the selection change to A, and then
  // the expanded message.
  if (selected_ != nullptr && items_.IsAncestor(node, selected_)) {
    // The selection must not hide inside a collapsed item.
    SelectAndNotify(node, cause);
    // SelectAndNotify returns true in any case, so only the flag tells whether the control
    // outlived the notification.
    if (!*alive) return false;
    node = items_.Find(item);
    if (node == nullptr) return false;
  }
  node->expanded = false;
  ShowExpanded(node);
  record.itemNew = Describe(node);
  Notify(TVN_ITEMEXPANDEDW, &record);
  return true;
}

void TreeControl::ShowExpanded(const TreeNode* node) {
  if (widget_.isNull()) return;
  const QModelIndex index = model_->IndexOf(node);
  // Calls the view only when it disagrees with the node, which spares needless layout work.
  if (index.isValid() && widget_->isExpanded(index) != node->expanded) {
    widget_->setExpanded(index, node->expanded);
  }
}

// ---- Deletion ---------------------------------------------------------------------------

BOOL TreeControl::DeleteItem(HTREEITEM item) {
  // TVI_ROOT is a marker for the whole tree and not an item handle, so it is handled before the
  // lookup.
  if (item == TVI_ROOT) return DeleteAll() ? TRUE : FALSE;
  TreeNode* node = items_.Find(item);
  return DeleteNode(node) ? TRUE : FALSE;
}

bool TreeControl::DeleteNode(TreeNode* node) {
  if (node == nullptr) return false;
  DropEditWithin(node);
  // Deleting an ancestor of the selected item takes the selection with it, so both cases need a
  // successor.
  const bool selectionGoes =
      selected_ != nullptr && (selected_ == node || items_.IsAncestor(node, selected_));
  NMTREEVIEWW record{};
  TreeNode* successor = nullptr;
  if (selectionGoes) {
    // The old selection and its successor must be taken while the node is still linked in the
    // tree. Next is preferred, then Previous, then the parent; with none of them the selection
    // ends up empty.
    record.itemOld = Describe(selected_);
    successor = items_.Next(node);
    if (successor == nullptr) successor = items_.Previous(node);
    if (successor == nullptr) successor = items_.Parent(node);
    selected_ = nullptr;
  }
  // Read before the removal, after which node may not be used.
  TreeNode* parent = node->parent;
  model_->Remove(node);
  if (!items_.IsRoot(parent) && items_.ChildCount(parent) == 0) {
    // An item without children cannot stay expanded.
    parent->expanded = false;
    ShowExpanded(parent);
    // With childrenFlag set the button stays even without children, so the view needs no new
    // layout.
    if (!parent->childrenFlag) model_->ButtonChanged(parent);
  }
  if (selectionGoes) {
    // The parent hears of the new selection once the item is gone.
    selected_ = successor;
    model_->SetSelected(successor);
    ShowSelection();
    record.action = TVC_UNKNOWN;
    record.itemNew = Describe(successor);
    Notify(TVN_SELCHANGEDW, &record);
  }
  return true;
}

bool TreeControl::DeleteAll() {
  DropEditWithin(items_.Root());
  NMTREEVIEWW record{};
  // Remembered because selected_ is cleared before the items go. The parent is told only if
  // something was selected, and itemNew stays zeroed.
  const bool hadSelection = selected_ != nullptr;
  record.itemOld = Describe(selected_);
  selected_ = nullptr;
  model_->RemoveAll();
  ShowSelection();
  if (hadSelection) {
    record.action = TVC_UNKNOWN;
    Notify(TVN_SELCHANGEDW, &record);
  }
  return true;
}

}  // namespace shell
