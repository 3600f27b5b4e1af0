// Hooks of the browser that the editing commands fill: the value list's
// double tap and the ends of in-place label edits. An empty hook does
// nothing (a label edit then keeps the old text).
#pragma once

#include "platform/controls.h"

struct BrowserHookTable {
  void (*OpenModifyDialog)(HWND mainWindow);
  LRESULT (*RenameKey)(NMTVDISPINFOW* record);
  LRESULT (*RenameValue)(NMLVDISPINFOW* record);
};

extern BrowserHookTable BrowserHooks;
