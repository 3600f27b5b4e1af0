// The editing commands answer the browser's hooks: the value list's double
// tap and the ends of in-place label edits.
#include "app/main_window.h"
#include "browser/ui/browser_hooks.h"
#include "edit/ui/modify_delete.h"
#include "edit/ui/rename_key.h"
#include "edit/ui/rename_value.h"

void InstallBrowserHooks() {
  BrowserHooks.OpenModifyDialog = OpenModifyDialog;
  BrowserHooks.RenameKey = RenameKey;
  BrowserHooks.RenameValue = RenameValue;
}
