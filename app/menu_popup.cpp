// A popup of the main window's menu bar is about to open.
#include "app/main_window.h"
#include "edit/ui/undo_commands.h"

LRESULT OnInitMenuPopup(HWND, UINT, WPARAM wParam, LPARAM) {
  // Undo and Redo name the step they would take now, whoever made it.
  UpdateUndoMenuItems(reinterpret_cast<HMENU>(wParam));
  return 0;
}
