#include "browser/ui/selection.h"

#include <cstring>

#include "browser/ui/value_list.h"
#include "common/ui/app_state.h"
#include "common/ui/control_ids.h"
#include "platform/controls.h"
#include "platform/menus.h"
#include "resources/resource_ids.h"

void EnableMainMenuCommand(UINT commandId, bool enable) {
  HMENU menu = reinterpret_cast<HMENU>(SendMessageW(AppState.MainMenuBar, SHCMBM_GETMENU, 0, 0));
  if (menu != nullptr) EnableMenuItem(menu, commandId, enable ? MF_ENABLED : MF_GRAYED);
}

void EnableDeleteAndRename() {
  // A root cannot be deleted or renamed; its values can, once a row is chosen.
  const bool onRoot = AppState.CurrentRoot != nullptr && AppState.CurrentKeyPath[0] == 0;
  const bool enable = !onRoot || FirstSelectedRow(0) >= 0;
  EnableMainMenuCommand(IDC_DELETE, enable);
  EnableMainMenuCommand(IDC_RENAME, enable);
}

void ClearSelection(HWND window) {
  AppState.CurrentRoot = nullptr;
  AppState.CurrentRootName[0] = 0;
  AppState.CurrentKeyPath[0] = 0;
  AppState.CurrentTreeItem = nullptr;
  std::memset(static_cast<void*>(AppState.ValueRows), 0, sizeof AppState.ValueRows);
  // The list's items point into the rows just emptied.
  SendMessageW(GetDlgItem(window, kValueListId), LVM_DELETEALLITEMS, 0, 0);
  EnableMainMenuCommand(IDC_COPY, false);
  EnableDeleteAndRename();
}
