// Changing and deleting what the browser shows: the Modify dialog of a
// double-tapped value, and Edit > Delete.
#pragma once

#include "common/ui/handler_forms.h"
#include "platform/dialogs.h"

// Opens the Modify dialog for the row of AppState.ActivatedRow, once the
// value's whole data has been read and found to fit the Data field; tells
// the user why otherwise.
void OpenModifyDialog(HWND mainWindow);
INT_PTR ModifyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Command 40020: after the user confirms, deletes the first selected value,
// or the selected key with everything below it when no row is selected.
LRESULT DeleteCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
