// Edit > Delete: the first selected value or, with no row selected, the
// selected key with everything below it.
#include <string>

#include "browser/ui/selection.h"
#include "browser/ui/value_list.h"
#include "common/engine/scoped_registry_key.h"
#include "common/ui/app_state.h"
#include "edit/ui/modify_delete.h"
#include "edit/ui/row_value_name.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/registry_store.h"

namespace {

void DeleteValue(HWND window, int row) {
  HWND list = AppState.ValueList;
  SetFocus(list);
  ScopedRegistryKey key(AppState.CurrentRoot, AppState.CurrentKeyPath);
  // The name comes from the row store, whole, before the row goes.
  std::u16string name;
  const bool named = RowValueName(list, row, key.Get(), &name);
  SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
  bool deleted = false;
  if (named && key.IsOpen()) {
    RegistryStoreAction action(u"Delete Value");
    deleted = RegDeleteValueW(key.Get(), name.c_str()) == ERROR_SUCCESS;
  }
  if (deleted) {
    MessageBoxW(window, u"The value has been deleted", u"Success!", MB_OK);
  } else {
    MessageBoxW(window, u"Value deleted faild", u"faild!", MB_OK);
  }
}

void DeleteKey(HWND window) {
  // The store refuses a root itself; that shows nothing.
  {
    RegistryStoreAction action(u"Delete Key");
    if (RegDeleteKeyW(AppState.CurrentRoot, AppState.CurrentKeyPath) != ERROR_SUCCESS) return;
  }
  HWND tree = AppState.TreeFromNotify;
  const auto parent = static_cast<LPARAM>(SendMessageW(
      tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(AppState.CurrentTreeItem)));
  MessageBoxW(window, u"The key has been deleted", u"Success!", MB_OK);
  SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(AppState.CurrentTreeItem));
  // The parent's children are read anew.
  SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, parent);
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, parent);
}

}  // namespace

LRESULT DeleteCommand(HWND window, UINT, LPARAM, UINT) {
  // The menu grays Delete on a root; a command that comes anyway is told why
  // instead of being asked about.
  const int chosenRow = FirstSelectedRow(0);
  if (chosenRow < 0 && AppState.CurrentRoot != nullptr && AppState.CurrentKeyPath[0] == 0) {
    MessageBoxW(window, u"A root key cannot be deleted. Select a key below it, or a value.",
                u"Delete", MB_OK);
    return 0;
  }
  if (MessageBoxW(window, u"Are you sure to delete the key/ value?", u"Confirmation!",
                  MB_OKCANCEL) != IDOK) {
    return 0;
  }
  const int row = FirstSelectedRow(0);
  if (row >= 0) {
    DeleteValue(window, row);
    EnableDeleteAndRename();
  } else {
    DeleteKey(window);
  }
  return 0;
}
