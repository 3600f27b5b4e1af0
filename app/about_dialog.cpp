#include "app/help_menu.h"

#include "common/ui/dialog_frame.h"
#include "resources/resource_ids.h"

LRESULT ShowAbout(HWND window, UINT, LPARAM, UINT) {
  RunOrientedDialog(window, IDD_ABOUT_PORTRAIT, IDD_ABOUT_LANDSCAPE, IDD_ABOUT_SQUARE,
                    AboutDialogProc);
  return 0;
}

// The title bar's OK and the menu bar's OK both close it, and so do Enter
// (IDOK) and Escape (IDCANCEL) on the keyboard.
INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    InitDialogFrame(dialog, IDM_ABOUT_MENU);
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return FALSE;
}
