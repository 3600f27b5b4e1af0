#include "platform/shell/tree_view_items.h"

#include <algorithm>

#include "platform/text/case_fold.h"

namespace shell {
namespace {

// Ids are unique over every tree of the process, so a handle of another
// tree (or of a deleted item) is never mistaken for one of ours.
std::uintptr_t NextItemId() {
  static std::uintptr_t next = 0x100;
  return next++;
}

int CompareTexts(const std::u16string& a, const std::u16string& b) {
  return CompareFolded(a.data(), a.size(), b.data(), b.size());
}

}  // namespace

TreeItems::TreeItems() = default;

TreeNode* TreeItems::Find(HTREEITEM item) const {
  const auto found = nodes_.find(reinterpret_cast<std::uintptr_t>(item));
  return found == nodes_.end() ? nullptr : found->second.get();
}

HTREEITEM TreeItems::HandleOf(const TreeNode* node) {
  return node ? reinterpret_cast<HTREEITEM>(node->id) : nullptr;
}

int TreeItems::ChildCount(const TreeNode* node) const {
  return static_cast<int>(node->children.size() - node->head);
}

TreeNode* TreeItems::ChildAt(const TreeNode* node, int row) const {
  if (row < 0 || row >= ChildCount(node)) return nullptr;
  return node->children[node->head + static_cast<std::size_t>(row)];
}

int TreeItems::RowOf(const TreeNode* node) const {
  if (node->parent == nullptr) return 0;
  if (node->parent->slotsStale) Renumber(node->parent);
  return static_cast<int>(node->slot - node->parent->head);
}

void TreeItems::Renumber(const TreeNode* parent) const {
  for (std::size_t i = parent->head; i < parent->children.size(); ++i) {
    parent->children[i]->slot = i;
  }
  parent->slotsStale = false;
}

int TreeItems::InsertionRow(const TreeNode* parent, HTREEITEM insertAfter,
                            const std::u16string& text) const {
  const int count = ChildCount(parent);
  if (insertAfter == TVI_FIRST) return 0;
  if (insertAfter == TVI_SORT) {
    // Children usually arrive in order: appending needs one comparison.
    if (count == 0 || CompareTexts(text, ChildAt(parent, count - 1)->text) >= 0) return count;
    const auto first = parent->children.begin() + static_cast<std::ptrdiff_t>(parent->head);
    const auto at = std::upper_bound(first, parent->children.end(), text,
                                     [](const std::u16string& t, const TreeNode* sibling) {
                                       return CompareTexts(t, sibling->text) < 0;
                                     });
    return static_cast<int>(at - first);
  }
  const TreeNode* sibling = Find(insertAfter);
  if (sibling != nullptr && sibling->parent == parent) return RowOf(sibling) + 1;
  return count;
}

TreeNode* TreeItems::Insert(TreeNode* parent, int row) {
  auto owned = std::make_unique<TreeNode>();
  TreeNode* node = owned.get();
  node->id = NextItemId();
  node->parent = parent;
  nodes_.emplace(node->id, std::move(owned));

  const int count = ChildCount(parent);
  row = std::clamp(row, 0, count);
  if (row == count) {
    parent->children.push_back(node);
    node->slot = parent->children.size() - 1;
  } else if (row == 0 && parent->head > 0) {
    --parent->head;
    parent->children[parent->head] = node;
    node->slot = parent->head;
  } else {
    parent->children.insert(
        parent->children.begin() + static_cast<std::ptrdiff_t>(parent->head + row), node);
    parent->slotsStale = true;
  }
  return node;
}

void TreeItems::Remove(TreeNode* node) {
  if (node == nullptr || IsRoot(node)) return;
  TreeNode* parent = node->parent;
  const std::size_t at = parent->head + static_cast<std::size_t>(RowOf(node));
  if (at == parent->head) {
    parent->children[at] = nullptr;
    ++parent->head;
    Compact(parent);
  } else if (at + 1 == parent->children.size()) {
    parent->children.pop_back();
  } else {
    parent->children.erase(parent->children.begin() + static_cast<std::ptrdiff_t>(at));
    parent->slotsStale = true;
  }
  Forget(node);
}

// Gives back the space of children removed from the front once it is most
// of the vector, keeping removal from the front amortised O(1).
void TreeItems::Compact(TreeNode* parent) {
  if (parent->head == parent->children.size()) {
    parent->children.clear();
    parent->head = 0;
    parent->slotsStale = false;
    return;
  }
  if (parent->head < 64 || parent->head * 2 < parent->children.size()) return;
  parent->children.erase(parent->children.begin(),
                         parent->children.begin() + static_cast<std::ptrdiff_t>(parent->head));
  parent->head = 0;
  parent->slotsStale = true;
}

void TreeItems::Forget(TreeNode* node) {
  // Depth-first without recursion: deep trees must not exhaust the stack.
  std::vector<TreeNode*> pending{node};
  while (!pending.empty()) {
    TreeNode* current = pending.back();
    pending.pop_back();
    for (std::size_t i = current->head; i < current->children.size(); ++i) {
      pending.push_back(current->children[i]);
    }
    nodes_.erase(current->id);
  }
}

void TreeItems::Clear() {
  nodes_.clear();
  root_.children.clear();
  root_.head = 0;
  root_.slotsStale = false;
}

TreeNode* TreeItems::Parent(const TreeNode* node) const {
  return (node->parent == nullptr || IsRoot(node->parent)) ? nullptr : node->parent;
}

TreeNode* TreeItems::Next(const TreeNode* node) const {
  return node->parent ? ChildAt(node->parent, RowOf(node) + 1) : nullptr;
}

TreeNode* TreeItems::Previous(const TreeNode* node) const {
  return node->parent ? ChildAt(node->parent, RowOf(node) - 1) : nullptr;
}

bool TreeItems::IsAncestor(const TreeNode* ancestor, const TreeNode* node) const {
  for (const TreeNode* up = node ? node->parent : nullptr; up != nullptr; up = up->parent) {
    if (up == ancestor) return true;
  }
  return false;
}

}  // namespace shell
