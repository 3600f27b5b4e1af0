/*
 * Answers the key tree's notifications. Children are read just before an item opens and deleted
 * after it closes, so each expansion shows the registry as it is then, without doubled items. A
 * selection change is turned into the current key in AppState, which the commands work on, and a
 * newly filled value list.
 */
#include <cstring>

#include "browser/ui/browser_hooks.h"
#include "browser/ui/key_tree.h"
#include "browser/ui/selection.h"
#include "browser/ui/value_list.h"
#include "common/engine/root_keys.h"
#include "common/engine/text.h"
#include "common/ui/app_state.h"
#include "resources/resource_ids.h"

namespace {

void ExpandItem(HWND window, const NMTREEVIEWW* change) {
  if (change->action != TVE_EXPAND) return;
  HKEY root = nullptr;
  WCHAR path[kPathUnits] = {};
  // When the item names no key, root stays or becomes null, and FillSubkeys then adds nothing.
  GetItemKey(window, change->itemNew.hItem, &root, path);
  FillSubkeys(window, change->itemNew.hItem, root, path);
}

void DropChildren(HWND tree, const NMTREEVIEWW* change) {
  if (change->action != TVE_COLLAPSE) return;
  HTREEITEM child = reinterpret_cast<HTREEITEM>(SendMessageW(
      tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(change->itemNew.hItem)));
  while (child != nullptr) {
    // The next sibling is fetched first, as a deleted item can no longer be asked for it.
    HTREEITEM next = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child)));
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(child));
    child = next;
  }
}

void SelectItem(HWND window, const NMTREEVIEWW* change) {
  HTREEITEM item = change->itemNew.hItem;
  HKEY root = nullptr;
  WCHAR path[kPathUnits] = {};
  if (item != nullptr) GetItemKey(window, item, &root, path);
  // No item, or one that names no key: nothing is selected, so no command
  // can work on a root it was never given.
  if (root == nullptr) {
    ClearSelection(window);
    return;
  }

  CopyText(AppState.CurrentKeyPath, kPathUnits, path);
  AppState.CurrentTreeItem = item;
  // Emptied first, so that a root without a known name does not keep the name of the previous one.
  AppState.CurrentRootName[0] = 0;
  if (const WCHAR* name = RootKeyName(root)) {
    CopyText(AppState.CurrentRootName, kPathUnits, name);
  }
  AppState.CurrentRoot = root;
  // The previous key's rows are wiped before the listing, so none of them outlast it when the new
  // key has fewer values.
  std::memset(static_cast<void*>(AppState.ValueRows), 0, sizeof AppState.ValueRows);
  ListValues(window, root, path);
  EnableMainMenuCommand(IDC_COPY, true);
  EnableDeleteAndRename();
}

}  // namespace

LRESULT OnKeyTreeNotify(HWND window, UINT_PTR, HWND from, NMHDR* record) {
  AppState.TreeFromNotify = from;
  switch (record->code) {
    case TVN_ENDLABELEDITW:
      if (BrowserHooks.RenameKey == nullptr) return 0;
      return BrowserHooks.RenameKey(reinterpret_cast<NMTVDISPINFOW*>(record));
    case TVN_ITEMEXPANDINGW:
      ExpandItem(window, reinterpret_cast<NMTREEVIEWW*>(record));
      return 0;
    case TVN_ITEMEXPANDEDW:
      DropChildren(from, reinterpret_cast<NMTREEVIEWW*>(record));
      return 0;
    case TVN_SELCHANGEDW:
      SelectItem(window, reinterpret_cast<NMTREEVIEWW*>(record));
      return 0;
    default:
      return 0;
  }
}
