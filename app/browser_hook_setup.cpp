// The editing commands answer the browser's hooks: the value list's double
// tap and the ends of in-place label edits.
#include "app/main_window.h"
#include "browser/browser_hooks.h"

void InstallBrowserHooks() {
  BrowserHooks.OpenModifyDialog = nullptr;
  BrowserHooks.RenameKey = nullptr;
  BrowserHooks.RenameValue = nullptr;
}
