#include "common/ui/app_state.h"
#include "common/engine/text.h"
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
  if (target != nullptr) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(target));
  }
}
