// The items of a tree view: stable handles, sibling order and navigation.
// Plain data, no Qt: the model and the control build on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace shell {

struct TreeNode {
  std::uintptr_t handle = 0;   // what HTREEITEM carries; 0 while the node is free
  TreeNode* parent = nullptr;  // the invisible root for top-level items
  std::u16string text;
  int image = 0;
  int selectedImage = 0;
  bool childrenFlag = false;  // shows an expand button before there are children
  LPARAM param = 0;
  UINT otherState = 0;        // state bits beyond selection and expansion
  bool expanded = false;      // only ever true while the item has children

  // Children live in children[head, size()). Removing the first child only
  // moves head, so emptying a long list from the front stays linear.
  std::vector<TreeNode*> children;
  std::size_t head = 0;
  // Position in parent->children; renumbered lazily after a middle change.
  mutable std::size_t slot = 0;
  mutable bool slotsStale = false;  // about this node's children
};

// Nodes live in chunks that never move, so pointers to them stay valid
// (the Qt model keeps them in its indexes). A handle names this tree, a
// slot and the slot's generation: a handle of another tree, or of an item
// deleted since, finds nothing.
class TreeItems {
 public:
  TreeItems();
  ~TreeItems();
  TreeItems(const TreeItems&) = delete;
  TreeItems& operator=(const TreeItems&) = delete;

  TreeNode* Root() { return &root_; }
  const TreeNode* Root() const { return &root_; }
  bool IsRoot(const TreeNode* node) const { return node == &root_; }

  // The node behind a handle; null for unknown, deleted, foreign and
  // sentinel handles.
  TreeNode* Find(HTREEITEM item) const;
  static HTREEITEM HandleOf(const TreeNode* node);

  std::size_t Count() const { return count_; }
  // No handle is left for another item.
  bool Full() const;
  int ChildCount(const TreeNode* node) const;
  TreeNode* ChildAt(const TreeNode* node, int row) const;  // null when out of range
  int RowOf(const TreeNode* node) const;

  // The row a new child of parent takes for TVI_FIRST, TVI_LAST, TVI_SORT or
  // a sibling to follow; anything else appends.
  int InsertionRow(const TreeNode* parent, HTREEITEM insertAfter,
                   const std::u16string& text) const;
  TreeNode* Insert(TreeNode* parent, int row);
  // Removes node with everything below it.
  void Remove(TreeNode* node);
  void Clear();

  TreeNode* Parent(const TreeNode* node) const;  // null for top-level items
  TreeNode* Next(const TreeNode* node) const;
  TreeNode* Previous(const TreeNode* node) const;
  TreeNode* FirstChild(const TreeNode* node) const { return ChildAt(node, 0); }
  bool IsAncestor(const TreeNode* ancestor, const TreeNode* node) const;
  bool HasButton(const TreeNode* node) const {
    return node->childrenFlag || ChildCount(node) > 0;
  }

 private:
  static constexpr std::size_t kChunkSize = 1024;

  TreeNode& NodeInSlot(std::size_t slot) const;
  TreeNode* Allocate();
  void Release(TreeNode& node);
  void Forget(TreeNode* node);
  void Renumber(const TreeNode* parent) const;
  void Compact(TreeNode* parent);

  TreeNode root_;
  std::uintptr_t tag_;
  std::vector<std::unique_ptr<TreeNode[]>> chunks_;
  std::vector<std::uint32_t> generations_;  // by slot; a slot's next handle
  std::vector<std::uint32_t> freeSlots_;
  std::size_t slotCount_ = 0;
  std::size_t count_ = 0;
};

}  // namespace shell
