// Internal to the shell: the state of a modal dialog built from a template.
#pragma once

#include <vector>

#include "platform/dialogs.h"
#include "platform/shell/window_record.h"

namespace shell {

// Lives on the stack of DialogBoxIndirectParamW, so the result survives
// the dialog's window.
struct DialogOutcome {
  bool ended = false;
  INT_PTR result = 0;
};

struct DialogData : ControlData {
  DLGPROC proc = nullptr;        // set once the controls exist
  DialogOutcome* outcome = nullptr;
};

// The dialog's state; null when window is no dialog of the dialog manager.
DialogData* FindDialog(HWND window);

// The window procedure of every dialog: the dialog procedure first, then
// the defaults.
LRESULT DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace shell
