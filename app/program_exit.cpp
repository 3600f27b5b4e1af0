#include "app/main_window.h"
#include "app/start_key.h"
#include "common/ui/app_state.h"

LRESULT OnDestroy(HWND window, UINT, WPARAM, LPARAM) {
  // Only a main window that was made whole had a selection to remember.
  if (window == AppState.MainWindow) RememberLastKey();
  PostQuitMessage(0);
  return 0;
}

// WM_CLOSE is left to DefWindowProcW, which destroys the window.
LRESULT ExitProgram(HWND window, UINT, LPARAM, UINT) {
  SendMessageW(window, WM_CLOSE, 0, 0);
  return 0;
}
