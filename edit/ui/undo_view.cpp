// Showing the registry after an undo or a redo: any key may have come or
// gone, so the tree reads again every key it shows, keeping what was
// expanded and the selection.
#include <string>
#include <vector>

#include "common/ui/app_state.h"
#include "edit/ui/undo_commands.h"
#include "platform/controls.h"
#include "platform/strings.h"

namespace {

using KeyNames = std::vector<std::u16string>;  // a root's name, then the path's components

HTREEITEM NextItem(HWND tree, WPARAM relation, HTREEITEM item) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

std::u16string ItemText(HWND tree, HTREEITEM item) {
  WCHAR text[kPathUnits] = {};
  TVITEMW read = {};
  read.mask = TVIF_TEXT;
  read.hItem = item;
  read.pszText = text;
  read.cchTextMax = kPathUnits;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
  return text;
}

bool IsExpanded(HWND tree, HTREEITEM item) {
  TVITEMW read = {};
  read.mask = TVIF_STATE;
  read.hItem = item;
  read.stateMask = TVIS_EXPANDED;
  return SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read)) != 0 &&
         (read.state & TVIS_EXPANDED) != 0;
}

// The expanded items below parent (null: the top level), each before the
// items below it, by their names from the root down.
void CollectExpanded(HWND tree, HTREEITEM parent, KeyNames* names, std::vector<KeyNames>* found) {
  for (HTREEITEM item = NextItem(tree, parent == nullptr ? TVGN_ROOT : TVGN_CHILD, parent);
       item != nullptr; item = NextItem(tree, TVGN_NEXT, item)) {
    if (!IsExpanded(tree, item)) continue;
    names->push_back(ItemText(tree, item));
    found->push_back(*names);
    CollectExpanded(tree, item, names, found);
    names->pop_back();
  }
}

// The item of names, walked down from the top level: each item on the way
// is expanded when expand is true. With partial true the deepest item found
// is given when a key on the way is gone; null otherwise.
HTREEITEM FindItem(HWND tree, const KeyNames& names, bool expand, bool partial) {
  HTREEITEM item = nullptr;
  for (const std::u16string& name : names) {
    if (item != nullptr && expand) {
      SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    }
    HTREEITEM child = NextItem(tree, item == nullptr ? TVGN_ROOT : TVGN_CHILD, item);
    // The registry does not tell names apart by letter case.
    while (child != nullptr && lstrcmpiW(ItemText(tree, child).c_str(), name.c_str()) != 0) {
      child = NextItem(tree, TVGN_NEXT, child);
    }
    if (child == nullptr) return partial ? item : nullptr;
    item = child;
  }
  return item;
}

// The selected key's names: its root's, then its path's components.
KeyNames SelectedKeyNames() {
  KeyNames names;
  if (AppState.CurrentRoot == nullptr || AppState.CurrentRootName[0] == 0) return names;
  names.emplace_back(AppState.CurrentRootName);
  const std::u16string path = AppState.CurrentKeyPath;
  std::size_t at = 0;
  while (at < path.size()) {
    const std::size_t start = path[at] == u'\\' ? at + 1 : at;
    std::size_t end = path.find(u'\\', start);
    if (end == std::u16string::npos) end = path.size();
    names.push_back(path.substr(start, end - start));
    at = end;
  }
  return names;
}

}  // namespace

void ShowUndoResult() {
  HWND tree = AppState.KeyTree;
  if (tree == nullptr) return;
  std::vector<KeyNames> expanded;
  KeyNames walk;
  CollectExpanded(tree, nullptr, &walk, &expanded);
  const KeyNames selected = SelectedKeyNames();

  // Nothing selected while the items go, so the list is not filled for
  // each key the selection would pass through.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, 0);
  // A collapse drops an item's children, an expansion reads them afresh;
  // parents come before their children, so each is found again.
  for (HTREEITEM root = NextItem(tree, TVGN_ROOT, nullptr); root != nullptr;
       root = NextItem(tree, TVGN_NEXT, root)) {
    SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(root));
  }
  for (const KeyNames& names : expanded) {
    HTREEITEM item = FindItem(tree, names, false, false);
    if (item != nullptr) SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
  }

  // The key that was selected, or the nearest key above it that is left.
  HTREEITEM target = selected.empty() ? nullptr : FindItem(tree, selected, true, true);
  if (target != nullptr) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(target));
  }
}
