#include "app/main_window.h"

LRESULT OnDestroy(HWND, UINT, WPARAM, LPARAM) {
  PostQuitMessage(0);
  return 0;
}

// WM_CLOSE is left to DefWindowProcW, which destroys the window.
LRESULT ExitProgram(HWND window, UINT, LPARAM, UINT) {
  SendMessageW(window, WM_CLOSE, 0, 0);
  return 0;
}
