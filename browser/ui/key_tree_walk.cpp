/*
 * Turns a registry root and key path into a tree item by asking the tree control itself, with no
 * index kept beside it. RevealKey finds the top-level item and hands it to WalkDown, which
 * alternates between expanding an item and searching its children by text. That order matters,
 * because a child can be found only once the expansion has put it in the tree. Every call works on
 * the one control in AppState.KeyTree.
 */
#include "browser/ui/key_tree_walk.h"

#include <string>

#include "common/ui/app_state.h"
#include "platform/strings.h"

namespace {

LRESULT SendToTree(UINT message, WPARAM wParam, HTREEITEM item) {
  return SendMessageW(AppState.KeyTree, message, wParam, reinterpret_cast<LPARAM>(item));
}

HTREEITEM NextItem(WPARAM relation, HTREEITEM item) {
  return reinterpret_cast<HTREEITEM>(SendToTree(TVM_GETNEXTITEM, relation, item));
}

void Expand(HTREEITEM item) { SendToTree(TVM_EXPAND, TVE_EXPAND, item); }

}  // namespace

HTREEITEM RootItem(HKEY root) {
  for (HTREEITEM item = NextItem(TVGN_ROOT, nullptr); item != nullptr;
       item = NextItem(TVGN_NEXT, item)) {
    TVITEMW read = {};
    read.mask = TVIF_PARAM;
    read.hItem = item;
    // A root is matched by the handle value in its item's lParam, not by its label.
    if (SendMessageW(AppState.KeyTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read)) != 0 &&
        reinterpret_cast<HKEY>(read.lParam) == root) {
      return item;
    }
  }
  return nullptr;
}

HTREEITEM ChildItem(HTREEITEM parent, const WCHAR* name) {
  HTREEITEM child = parent == nullptr ? NextItem(TVGN_ROOT, nullptr) : NextItem(TVGN_CHILD, parent);
  for (; child != nullptr; child = NextItem(TVGN_NEXT, child)) {
    WCHAR text[kPathUnits] = {};
    TVITEMW read = {};
    read.mask = TVIF_TEXT;
    read.hItem = child;
    read.pszText = text;
    read.cchTextMax = kPathUnits;
    // An item whose text cannot be read is passed over, so its empty buffer is never compared with
    // name.
    if (SendMessageW(AppState.KeyTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read)) != 0 &&
        lstrcmpiW(text, name) == 0) {
      return child;
    }
  }
  return nullptr;
}

void RereadChildren(HTREEITEM item) {
  SendToTree(TVM_EXPAND, TVE_COLLAPSE, item);
  // The key may have had no subkeys before the change: without its button
  // the item would not expand.
  TVITEMW button = {};
  button.mask = TVIF_CHILDREN;
  button.hItem = item;
  button.cChildren = 1;
  SendMessageW(AppState.KeyTree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&button));
  Expand(item);
}

HTREEITEM WalkDown(HTREEITEM from, const WCHAR* below, bool expandLast, bool* complete) {
  HTREEITEM item = from;
  *complete = true;
  const WCHAR* rest = below;
  // Each pass takes one backslash and the name after it: for \A\B the first pass takes A and
  // leaves rest at \B, the second takes B and leaves rest at the final zero. A path that is empty
  // or lacks the leading backslash makes no pass, so from comes back with *complete true.
  while (*rest == u'\\') {
    const WCHAR* end = rest + 1;
    while (*end != 0 && *end != u'\\') ++end;
    // In below the name runs on into the rest of the path; the copy gives it the terminating zero
    // that ChildItem's comparison needs.
    const std::u16string name(rest + 1, end);
    rest = end;
    Expand(item);
    HTREEITEM child = ChildItem(item, name.c_str());
    if (child == nullptr) {
      *complete = false;
      return item;
    }
    item = child;
  }
  if (expandLast) Expand(item);
  return item;
}

bool RevealKey(HKEY root, const WCHAR* path, HTREEITEM* item) {
  *item = RootItem(root);
  if (*item == nullptr) return false;
  bool complete = false;
  *item = WalkDown(*item, path, false, &complete);
  return complete;
}

void SelectKeyItem(HTREEITEM item, bool listAnew) {
  if (NextItem(TVGN_CARET, nullptr) == item) {
    if (!listAnew) return;
    SendToTree(TVM_SELECTITEM, TVGN_CARET, nullptr);
  }
  SendToTree(TVM_SELECTITEM, TVGN_CARET, item);
}
