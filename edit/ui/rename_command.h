// Edit > Rename.
#pragma once

#include "common/ui/handler_forms.h"
#include "platform/win_types.h"

// Starts editing the label of the selected row of the value list or, with
// no row selected, of the selected key.
LRESULT RenameCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
