// The value dialogs show their change by having the tree list the selected
// key again.
#include "edit/ui/relist.h"

#include "common/ui/app_state.h"
#include "common/ui/control_ids.h"
#include "platform/controls.h"
#include "platform/window_api.h"

void RelistSelectedKey() {
  SendMessageW(GetDlgItem(AppState.MainWindow, kValueListId), LVM_DELETEALLITEMS, 0, 0);
  // Remembered first: the selections below change CurrentTreeItem.
  HTREEITEM item = AppState.CurrentTreeItem;
  HWND tree = AppState.TreeFromNotify;
  auto parent = static_cast<LPARAM>(
      SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
  // Re-selecting the selected item lists nothing, so pass through the parent
  // (none for a root).
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, parent);
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}
