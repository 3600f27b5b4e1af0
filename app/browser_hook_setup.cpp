// The editing commands answer the browser's hooks: the value list's double
// tap and the ends of in-place label edits. While the registry is open for
// reading only, each is refused before it starts.
#include "app/main_window.h"
#include "app/registry_access.h"
#include "browser/ui/browser_hooks.h"
#include "common/ui/app_state.h"
#include "edit/ui/modify_delete.h"
#include "edit/ui/rename_key.h"
#include "edit/ui/rename_value.h"

namespace {

void ModifyUnlessReadOnly(HWND mainWindow) {
  if (!RefuseChangeWhileReadOnly(mainWindow)) OpenModifyDialog(mainWindow);
}

// A cancelled edit (no text) changes nothing and needs no check; a refused
// one keeps the old text.
LRESULT RenameKeyUnlessReadOnly(NMTVDISPINFOW* record) {
  if (record != nullptr && record->item.pszText != nullptr &&
      RefuseChangeWhileReadOnly(AppState.MainWindow)) {
    return 0;
  }
  return RenameKey(record);
}

LRESULT RenameValueUnlessReadOnly(NMLVDISPINFOW* record) {
  if (record != nullptr && record->item.pszText != nullptr &&
      RefuseChangeWhileReadOnly(AppState.MainWindow)) {
    return 0;
  }
  return RenameValue(record);
}

}  // namespace

void InstallBrowserHooks() {
  BrowserHooks.OpenModifyDialog = ModifyUnlessReadOnly;
  BrowserHooks.RenameKey = RenameKeyUnlessReadOnly;
  BrowserHooks.RenameValue = RenameValueUnlessReadOnly;
}
