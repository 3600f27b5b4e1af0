/*
 * Stores the nodes of one tree in numbered slots and turns handles into nodes and back. Insert
 * takes a slot and links the node into its parent's list; Remove unlinks it and then frees it with
 * everything below it, which makes their handles stale. A parent's list may begin with unused
 * entries, which head skips, so work at either end is cheap. Each node remembers its position in
 * that list; a shift marks the parent's positions stale, and RowOf renumbers them when next asked.
 */
#include "platform/shell/tree_view_items.h"

#include <algorithm>

#include "platform/text/case_fold.h"

namespace shell {
namespace {

// Handle layout: a tag naming the tree (bits 48-62), the slot plus one
// (bits 20-47) and the slot's generation (bits 0-19). Bit 63 stays clear,
// so no handle meets the TVI_* values.
constexpr int kSlotShift = 20;
constexpr int kTagShift = 48;
constexpr std::uintptr_t kGenerationMask = (std::uintptr_t{1} << kSlotShift) - 1;
constexpr std::uintptr_t kSlotMask = (std::uintptr_t{1} << (kTagShift - kSlotShift)) - 1;
constexpr std::uintptr_t kTagMask = 0x7FFF;

std::uintptr_t NextTreeTag() {
  static std::uintptr_t next = 0;
  // Tags run from 1 to 32767 and then start again at 1. Tag 0 is never given, so a null handle
  // matches no tree.
  next = next % kTagMask + 1;
  return next;
}

int CompareTexts(const std::u16string& a, const std::u16string& b) {
  return CompareFolded(a.data(), a.size(), b.data(), b.size());
}

}  // namespace

TreeItems::TreeItems() : tag_(NextTreeTag()) {}

TreeItems::~TreeItems() = default;

// The slot plus one must fit its 28 bits. Insert does not check this itself, so its caller has to
// ask first.
bool TreeItems::Full() const { return freeSlots_.empty() && slotCount_ >= kSlotMask - 1; }

TreeNode& TreeItems::NodeInSlot(std::size_t slot) const {
  // Slot 2050, for example, is entry 2 of chunk 2.
  return chunks_[slot / kChunkSize][slot % kChunkSize];
}

TreeNode* TreeItems::Find(HTREEITEM item) const {
  const auto value = reinterpret_cast<std::uintptr_t>(item);
  if ((value >> kTagShift) != tag_) return nullptr;
  const std::uintptr_t slotPlusOne = (value >> kSlotShift) & kSlotMask;
  // The range is checked before the slot is used, as a made-up handle may carry this tree's tag.
  if (slotPlusOne == 0 || slotPlusOne > slotCount_) return nullptr;
  TreeNode& node = NodeInSlot(slotPlusOne - 1);
  // The whole handle is compared, which rejects older generations of the slot as well as free
  // nodes, whose handle is 0.
  return node.handle == value ? &node : nullptr;
}

HTREEITEM TreeItems::HandleOf(const TreeNode* node) {
  return node ? reinterpret_cast<HTREEITEM>(node->handle) : nullptr;
}

TreeNode* TreeItems::Allocate() {
  std::size_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    // Growing the vector moves only the pointers to the chunks, so node addresses hold.
    if (slotCount_ % kChunkSize == 0) chunks_.push_back(std::make_unique<TreeNode[]>(kChunkSize));
    slot = slotCount_++;
    generations_.push_back(0);
  }
  TreeNode& node = NodeInSlot(slot);
  // In a tree with tag 1 the first item gets 0x0001000000100000; once it is deleted, the next item
  // in that slot gets 0x0001000000100001.
  node.handle = (tag_ << kTagShift) | ((slot + 1) << kSlotShift) |
                (generations_[slot] & kGenerationMask);
  ++count_;
  return &node;
}

void TreeItems::Release(TreeNode& node) {
  // The slot is known only from the handle, so it is read before the node is reset.
  const std::size_t slot = ((node.handle >> kSlotShift) & kSlotMask) - 1;
  ++generations_[slot];
  node = TreeNode{};  // frees the text and the children's list; handle 0: free
  freeSlots_.push_back(static_cast<std::uint32_t>(slot));
  --count_;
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
  // One pass renumbers all siblings, so a run of row queries after a change pays for it once.
  if (node->parent->slotsStale) Renumber(node->parent);
  // With head at 16, a node in position 18 is row 2.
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
    // The search must skip the unused entries in front, which are null.
    const auto first = parent->children.begin() + static_cast<std::ptrdiff_t>(parent->head);
    // Finds the first sibling that sorts after the text, so a new item follows those with an equal
    // text. The siblings must already be in order.
    const auto at = std::upper_bound(first, parent->children.end(), text,
                                     [](const std::u16string& t, const TreeNode* sibling) {
                                       return CompareTexts(t, sibling->text) < 0;
                                     });
    return static_cast<int>(at - first);
  }
  // TVI_LAST finds no node here and so appends, as does a sibling under another parent.
  const TreeNode* sibling = Find(insertAfter);
  if (sibling != nullptr && sibling->parent == parent) return RowOf(sibling) + 1;
  return count;
}

TreeNode* TreeItems::Insert(TreeNode* parent, int row) {
  TreeNode* node = Allocate();
  node->parent = parent;

  const int count = ChildCount(parent);
  row = std::clamp(row, 0, count);
  if (row == count) {
    parent->children.push_back(node);
    node->slot = parent->children.size() - 1;
  } else if (row == 0) {
    if (parent->head == 0) {
      // Room in front, so children arriving in reverse order stay linear.
      const std::size_t room = std::max<std::size_t>(16, parent->children.size());
      // With 100 children this opens 100 places: one is used now, and the next 99 insertions in
      // front move nothing.
      parent->children.insert(parent->children.begin(), room, nullptr);
      parent->head = room;
      parent->slotsStale = true;
    }
    --parent->head;
    parent->children[parent->head] = node;
    node->slot = parent->head;
  } else {
    // Later siblings shift by one, so their stored positions no longer hold.
    parent->children.insert(
        parent->children.begin() + static_cast<std::ptrdiff_t>(parent->head + row), node);
    parent->slotsStale = true;
  }
  return node;
}

void TreeItems::Remove(TreeNode* node) {
  if (node == nullptr || IsRoot(node)) return;
  TreeNode* parent = node->parent;
  // The position in the vector, unused entries included; RowOf makes sure that it is current.
  const std::size_t at = parent->head + static_cast<std::size_t>(RowOf(node));
  if (at == parent->head) {
    parent->children[at] = nullptr;
    ++parent->head;
    Compact(parent);
  } else if (at + 1 == parent->children.size()) {
    // No other child moves, so the stored positions stay good.
    parent->children.pop_back();
  } else {
    parent->children.erase(parent->children.begin() + static_cast<std::ptrdiff_t>(at));
    parent->slotsStale = true;
  }
  // Comes last, because it resets the node and with it the parent pointer used above.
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
  // With 64 unused entries, a vector of 85 is compacted, as 256 reaches 255; one of 86 waits, as
  // 258 is more. Short gaps are left alone.
  if (parent->head < 64 || parent->head * 4 < parent->children.size() * 3) return;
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
    // The children are queued before Release empties the list that names them.
    for (std::size_t i = current->head; i < current->children.size(); ++i) {
      pending.push_back(current->children[i]);
    }
    Release(*current);
  }
}

void TreeItems::Clear() {
  // The root sits outside the slots, so only its children are released and its own list is reset
  // by hand.
  for (std::size_t i = root_.head; i < root_.children.size(); ++i) Forget(root_.children[i]);
  root_.children.clear();
  root_.head = 0;
  root_.slotsStale = false;
}

TreeNode* TreeItems::Parent(const TreeNode* node) const {
  return (node->parent == nullptr || IsRoot(node->parent)) ? nullptr : node->parent;
}

TreeNode* TreeItems::Next(const TreeNode* node) const {
  // The last sibling asks for a row past the end, for which ChildAt gives null; Previous relies on
  // the same for row -1.
  return node->parent ? ChildAt(node->parent, RowOf(node) + 1) : nullptr;
}

TreeNode* TreeItems::Previous(const TreeNode* node) const {
  return node->parent ? ChildAt(node->parent, RowOf(node) - 1) : nullptr;
}

bool TreeItems::IsAncestor(const TreeNode* ancestor, const TreeNode* node) const {
  // Starts at the parent, so a node is not its own ancestor, and goes on to the invisible root,
  // which counts as one.
  for (const TreeNode* up = node ? node->parent : nullptr; up != nullptr; up = up->parent) {
    if (up == ancestor) return true;
  }
  return false;
}

}  // namespace shell
