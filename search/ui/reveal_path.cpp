#include "common/engine/text.h"
#include "common/ui/app_state.h"
#include "platform/controls.h"
#include "search/ui/find_command.h"

namespace {

HTREEITEM NextItem(HWND tree, WPARAM relation, HTREEITEM item) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

void Expand(HWND tree, WPARAM action, HTREEITEM item) {
  SendMessageW(tree, TVM_EXPAND, action, reinterpret_cast<LPARAM>(item));
}

// The top-level item of root, or null.
HTREEITEM RootItem(HWND tree, HKEY root) {
  for (HTREEITEM item = NextItem(tree, TVGN_ROOT, nullptr); item != nullptr;
       item = NextItem(tree, TVGN_NEXT, item)) {
    TVITEMW read = {};
    read.mask = TVIF_PARAM;
    read.hItem = item;
    if (SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read)) != 0 &&
        reinterpret_cast<HKEY>(read.lParam) == root) {
      return item;
    }
  }
  return nullptr;
}

bool TextIs(HWND tree, HTREEITEM item, const std::u16string& text) {
  WCHAR buffer[kPathUnits] = {};
  TVITEMW read = {};
  read.mask = TVIF_TEXT;
  read.hItem = item;
  read.pszText = buffer;
  read.cchTextMax = kPathUnits;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
  return text == buffer;
}

// The item of the key at path below start's key, walked down from start
// with each item on the way expanded; stops at the deepest item found, so
// that a key gone meanwhile gives the nearest key above it.
HTREEITEM WalkTo(HWND tree, HTREEITEM start, const std::vector<std::u16string>& parts) {
  HTREEITEM item = start;
  for (const std::u16string& part : parts) {
    Expand(tree, TVE_EXPAND, item);
    HTREEITEM child = NextItem(tree, TVGN_CHILD, item);
    while (child != nullptr && !TextIs(tree, child, part)) child = NextItem(tree, TVGN_NEXT, child);
    if (child == nullptr) break;
    item = child;
  }
  return item;
}

}  // namespace

int SplitPath(const std::u16string& path, std::vector<std::u16string>* parts) {
  int count = 0;
  for (const char16_t unit : path) count += unit == u'\\' ? 1 : 0;
  parts->assign(static_cast<std::size_t>(count), std::u16string());
  std::size_t at = !path.empty() && path[0] == u'\\' ? 1 : 0;
  for (std::u16string& part : *parts) {
    while (at < path.size() && path[at] != u'\\') part += path[at++];
    if (at < path.size()) ++at;  // the backslash that ends the component
  }
  return count;
}

void RevealPath(const std::u16string& path) {
  // The search ran below the root, so the walk starts at the root's item,
  // whichever item is selected.
  HWND tree = AppState.KeyTree;
  HTREEITEM start = RootItem(tree, AppState.CurrentRoot);
  if (start == nullptr) return;
  const int count = SplitPath(path, &AppState.PathParts);
  // The selected key, found again when the hit cannot be reached: the
  // collapse below discards its item if it lies under the root's.
  std::vector<std::u16string> selected;
  const bool hadSelection = AppState.CurrentTreeItem != nullptr;
  SplitPath(AppState.CurrentKeyPath, &selected);

  // Collapsed and expanded again, the children are read afresh.
  Expand(tree, TVE_COLLAPSE, start);
  Expand(tree, TVE_EXPAND, start);

  HTREEITEM target = count == 0 ? start : nullptr;
  int level = 0;
  for (HTREEITEM item = count == 0 ? nullptr : NextItem(tree, TVGN_CHILD, start);
       item != nullptr;) {
    if (!TextIs(tree, item, AppState.PathParts[static_cast<std::size_t>(level)])) {
      item = NextItem(tree, TVGN_NEXT, item);
      continue;
    }
    Expand(tree, TVE_EXPAND, item);
    if (++level == count) {
      target = item;
      break;
    }
    item = NextItem(tree, TVGN_CHILD, item);
  }
  if (target == nullptr) {
    // The selection stays where it was.
    if (!hadSelection) return;
    target = WalkTo(tree, start, selected);
  }
  if (NextItem(tree, TVGN_CARET, nullptr) != target) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(target));
  }
}
