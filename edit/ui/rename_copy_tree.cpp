// Bringing the tree up to date after a rename or a paste, and telling the
// user about a failed one.
#include "browser/ui/key_tree.h"
#include "common/engine/text.h"
#include "common/ui/app_state.h"
#include "edit/ui/rename_copy_internal.h"
#include "platform/dialogs.h"
#include "platform/shell_api.h"

namespace {

LRESULT SendToTree(UINT message, WPARAM wParam, HTREEITEM item) {
  return SendMessageW(AppState.KeyTree, message, wParam, reinterpret_cast<LPARAM>(item));
}

HTREEITEM NextItem(WPARAM relation, HTREEITEM item) {
  return reinterpret_cast<HTREEITEM>(SendToTree(TVM_GETNEXTITEM, relation, item));
}

// The child of parent whose text names the key `name` (ignoring case, as
// the registry does), or null.
HTREEITEM FindChild(HTREEITEM parent, const std::u16string& name) {
  for (HTREEITEM child = NextItem(TVGN_CHILD, parent); child != nullptr;
       child = NextItem(TVGN_NEXT, child)) {
    WCHAR text[kPathUnits] = {};
    TVITEMW read = {};
    read.mask = TVIF_TEXT;
    read.hItem = child;
    read.pszText = text;
    read.cchTextMax = kPathUnits;
    SendMessageW(AppState.KeyTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
    if (lstrcmpiW(text, name.c_str()) == 0) return child;
  }
  return nullptr;
}

}  // namespace

void ShowKeyAfterChange(HTREEITEM refreshItem, const WCHAR* path) {
  HKEY root = nullptr;
  WCHAR refreshPath[kPathUnits] = {};
  GetItemKey(AppState.MainWindow, refreshItem, &root, refreshPath);
  if (root == nullptr) return;

  // Its children are read afresh: collapsing drops them, expanding reads
  // them again. It may have had none before the change.
  SendToTree(TVM_EXPAND, TVE_COLLAPSE, refreshItem);
  SendToTree(TVM_SELECTITEM, TVGN_CARET, refreshItem);
  TVITEMW button = {};
  button.mask = TVIF_CHILDREN;
  button.hItem = refreshItem;
  button.cChildren = 1;
  SendMessageW(AppState.KeyTree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&button));
  SendToTree(TVM_EXPAND, TVE_EXPAND, refreshItem);

  // Walk down from there to the key's item, as it is listed now.
  HTREEITEM item = refreshItem;
  const WCHAR* rest = IsSameKeyOrBelow(path, refreshPath) ? path + TextLength(refreshPath) : u"";
  while (*rest == u'\\') {
    const WCHAR* end = rest + 1;
    while (*end != 0 && *end != u'\\') ++end;
    const std::u16string name(rest + 1, end);
    rest = end;
    if (item != refreshItem) SendToTree(TVM_EXPAND, TVE_EXPAND, item);
    HTREEITEM child = FindChild(item, name);
    if (child == nullptr) break;
    item = child;
  }

  // Selecting the selected item lists nothing: pass through no selection.
  if (NextItem(TVGN_CARET, nullptr) == item) SendToTree(TVM_SELECTITEM, TVGN_CARET, nullptr);
  SendToTree(TVM_SELECTITEM, TVGN_CARET, item);
}

void ReportUndoneFailure(const WCHAR* what, bool restored) {
  std::u16string text = what;
  text += restored ? u" Nothing was changed." : u" Some of the changes could not be undone.";
  MessageBoxW(AppState.MainWindow, text.c_str(), u"Sorry!", MB_OK | MB_ICONERROR);
}
