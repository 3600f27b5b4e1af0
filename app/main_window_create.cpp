#include "app/main_window.h"
#include "browser/ui/key_tree.h"
#include "browser/ui/selection.h"
#include "browser/ui/value_list.h"
#include "common/engine/root_keys.h"
#include "common/ui/app_state.h"
#include "common/ui/control_ids.h"
#include "common/ui/menu_bar.h"
#include "edit/ui/undo_commands.h"
#include "platform/menus.h"
#include "resources/resource_ids.h"

// Kept as the device does it: docs/device-behaviours.md, "The tree rebuilt by re-sending WM_CREATE".
// WM_CREATE comes again from Refresh and from the New Key dialog: the tree,
// the list, the menu bar and the context menu made the first time are
// reused, and the selection is forgotten, since its tree item is gone.
LRESULT OnCreate(HWND window, UINT, WPARAM, LPARAM) {
  HWND tree = GetDlgItem(window, kKeyTreeId);
  HWND list = GetDlgItem(window, kValueListId);
  const bool rebuilding = tree != nullptr;

  if (!rebuilding || AppState.ContextMenu == nullptr) {
    AppState.ContextMenu = GetSubMenu(LoadMenuW(AppState.Instance, MAKEINTRESOURCEW(IDM_CONTEXT_MENU)), 0);
  }
  if (!rebuilding || !IsWindow(AppState.MainMenuBar)) {
    AppState.MainMenuBar = CreateMenuBar(window, IDM_MAIN_MENU);
  }
  AppState.LastMenuBar = AppState.MainMenuBar;

  RECT initial = {};
  SetRect(&initial, 0, 0, 10, 10);
  if (tree == nullptr) {
    if (!IsWindow(CreateKeyTree(window, &initial))) {
      DestroyWindow(window);
      return 0;
    }
  } else {
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  }
  if (list == nullptr) {
    if (!IsWindow(CreateValueList(window, &initial))) {
      DestroyWindow(window);
      return 0;
    }
  }
  ClearSelection(window);

  HMENU mainMenu =
      reinterpret_cast<HMENU>(SendMessageW(AppState.MainMenuBar, SHCMBM_GETMENU, 0, 0));
  if (mainMenu != nullptr) {
    EnableMenuItem(mainMenu, IDC_COPY, MF_GRAYED);
    EnableMenuItem(mainMenu, IDC_PASTE, MF_GRAYED);
    UpdateUndoMenuItems(mainMenu, true);
  }

  for (const RootKey& root : RootKeys) {
    InsertKeyItem(window, nullptr, root.name, reinterpret_cast<LPARAM>(root.handle), 1);
  }
  return 0;
}
