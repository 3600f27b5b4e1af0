// Edit > Copy remembers the current key; Edit > Paste copies its subkeys
// and values into the key that is current then.
#include "edit/ui/copy_paste_commands.h"

#include "browser/ui/selection.h"
#include "common/engine/text.h"
#include "common/ui/app_state.h"
#include "edit/engine/copy_key.h"
#include "edit/ui/rename_copy_internal.h"
#include "platform/dialogs.h"
#include "platform/registry_store.h"
#include "platform/shell_api.h"
#include "resources/resource_ids.h"

LRESULT CopyCommand(HWND, UINT, LPARAM, UINT) {
  // With nothing selected there is nothing to remember.
  if (AppState.CurrentRoot == nullptr) return 0;
  CopyText(AppState.CopiedKeyPath, kPathUnits, AppState.CurrentKeyPath);
  AppState.CopiedRoot = AppState.CurrentRoot;
  EnableMainMenuCommand(IDC_PASTE, true);
  return 0;
}

LRESULT PasteCommand(HWND window, UINT, LPARAM, UINT) {
  if (AppState.CopiedRoot == nullptr || AppState.CurrentRoot == nullptr) return 0;
  // The selection changes while the tree is brought up to date.
  const HKEY root = AppState.CurrentRoot;
  WCHAR path[kPathUnits] = {};
  CopyText(path, kPathUnits, AppState.CurrentKeyPath);
  const HTREEITEM target = AppState.CurrentTreeItem;

  if (root == AppState.CopiedRoot) {
    if (lstrcmpiW(path, AppState.CopiedKeyPath) == 0) {
      MessageBoxW(window, u"Exist", u"Exist", MB_OK);
      return 0;
    }
    // A copy into its own subtree would meet its own output without end.
    if (IsSameKeyOrBelow(path, AppState.CopiedKeyPath)) {
      MessageBoxW(window, u"A key cannot be pasted into one of its own subkeys.", u"Sorry!",
                  MB_OK | MB_ICONERROR);
      return 0;
    }
  }

  {
    RegistryStoreAction action(u"Paste");
    CopyUndoSession undo(root);
    // A target deleted meanwhile is made again with every missing key above
    // it; undoing the paste removes them all from the first one down.
    NoteKeyCreatedAt(FirstMissingKey(root, path));
    if (CopyKey(AppState.CopiedRoot, AppState.CopiedKeyPath, root, path) == 0) {
      ReportUndoneFailure(u"The key could not be pasted.", undo.Undo());
      return 0;
    }
  }

  // The target's parent reads its children afresh (a root reads its own),
  // and the target's item as listed now becomes the selection.
  HTREEITEM parent = reinterpret_cast<HTREEITEM>(SendMessageW(
      AppState.KeyTree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(target)));
  if (target == nullptr) return 0;
  ShowKeyAfterChange(parent != nullptr ? parent : target, path);
  // The pasted keys show at once, below the target.
  const LPARAM shown = SendMessageW(AppState.KeyTree, TVM_GETNEXTITEM, TVGN_CARET, 0);
  SendMessageW(AppState.KeyTree, TVM_EXPAND, TVE_EXPAND, shown);
  return 0;
}
