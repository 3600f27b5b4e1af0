// Edit > New > Key: a key below the selected one, shown by reading the
// parent's children anew (or, below a root, by rebuilding the tree), with
// the user's place kept.
#include "browser/ui/key_reveal.h"
#include "browser/ui/key_tree_walk.h"
#include "common/engine/root_keys.h"
#include "common/engine/text.h"
#include "common/ui/app_state.h"
#include "common/ui/control_ids.h"
#include "common/ui/dialog_frame.h"
#include "edit/ui/new_commands.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/registry_store.h"
#include "platform/window_api.h"
#include "resources/resource_ids.h"

namespace {

// The parent reads its children afresh (keeping what was expanded below
// it), and the selection passes through it so that the key is listed again;
// the key's item, made anew, is expanded so that the new key shows.
void ShowNewChild(HTREEITEM parent, const WCHAR* keyName) {
  RereadKeepingExpansion(parent);
  HTREEITEM item = ChildItem(parent, keyName);
  if (item == nullptr) return;
  SelectKeyItem(item, true);
  SendMessageW(AppState.KeyTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
}

// Below a root the tree is rebuilt, keeping the user's place; the root
// shows its new key.
void ShowNewChildOfRoot(HKEY root) {
  RefreshKeyTreeKeepingPlace();
  HTREEITEM item = RootItem(root);
  if (item != nullptr) {
    SendMessageW(AppState.KeyTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
  }
}

LONG CreateKey(const WCHAR* path) {
  HKEY created = nullptr;
  const LONG result =
      RegCreateKeyExW(AppState.CurrentRoot, path, 0, u"", 0, 0, nullptr, &created, nullptr);
  if (result == ERROR_SUCCESS) RegCloseKey(created);
  return result;
}

INT_PTR ConfirmNewKey(HWND dialog, WORD command) {
  WCHAR name[kPathUnits] = {};
  GetDlgItemTextW(dialog, IDE_KEY_NAME, name, kPathUnits);
  if (name[0] == 0) {
    MessageBoxW(dialog, u"The key can't be vacant!", u"Notice", MB_OK);
    return TRUE;
  }

  WCHAR path[kPathUnits] = {};
  const bool fits = CopyText(path, kPathUnits, AppState.CurrentKeyPath) &&
                    AppendText(path, kPathUnits, u"\\") && AppendText(path, kPathUnits, name);
  HTREEITEM item = AppState.CurrentTreeItem;
  auto* parent = reinterpret_cast<HTREEITEM>(SendMessageW(
      AppState.KeyTree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));

  LONG result = ERROR_BAD_PATHNAME;
  if (fits) {
    RegistryStoreAction action(u"New Key");
    result = CreateKey(path);
  }
  // Left open so that the user can mend the name.
  if (result == ERROR_BAD_PATHNAME) {
    MessageBoxW(dialog,
                u"The key could not be created. No part of its name may be empty "
                u"(two backslashes in a row, or one at the start or end), and its "
                u"path must stay under 256 characters.",
                u"Notice", MB_OK);
    return TRUE;
  }
  // The name is not at fault: say so, and show the tree as it is.
  if (result != ERROR_SUCCESS) {
    MessageBoxW(dialog, u"The key could not be created: the registry refused the change.",
                u"Notice", MB_OK);
  }

  if (parent != nullptr) {
    WCHAR keyName[kPathUnits] = {};
    TVITEMW read = {};
    read.mask = TVIF_TEXT;
    read.hItem = item;
    read.pszText = keyName;
    read.cchTextMax = kPathUnits;
    SendMessageW(AppState.KeyTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
    ShowNewChild(parent, keyName);
  } else {
    ShowNewChildOfRoot(AppState.CurrentRoot);
  }
  EndDialog(dialog, command);
  return TRUE;
}

}  // namespace

INT_PTR NewKeyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    InitDialogFrame(dialog, IDM_DIALOG_MENU);
    // The name is read into a path buffer: typing stops where it ends.
    SendDlgItemMessageW(dialog, IDE_KEY_NAME, EM_LIMITTEXT, kPathUnits - 1, 0);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const WORD command = LOWORD(wParam);
  if (command == IDOK || command == IDC_DONE) return ConfirmNewKey(dialog, command);
  // Cancel, or Escape on the keyboard (IDCANCEL).
  if (command == IDC_CANCEL || command == IDCANCEL) {
    EndDialog(dialog, IDC_CANCEL);
    return TRUE;
  }
  return FALSE;
}

LRESULT NewKeyCommand(HWND window, UINT, LPARAM, UINT) {
  // A new key is made below the selected one; before the first selection
  // (and after a refresh) there is none.
  if (RootKeyName(AppState.CurrentRoot) == nullptr) {
    MessageBoxW(window, u"Select a key first: the new key is made below the selected key.",
                u"Notice", MB_OK);
    return 0;
  }
  RunOrientedDialog(window, IDD_NEW_KEY_PORTRAIT, IDD_NEW_KEY_LANDSCAPE, IDD_NEW_KEY_SQUARE,
                    NewKeyDialogProc);
  SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0);
  return 0;
}
