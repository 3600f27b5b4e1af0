// Help > About and Help > How to Use.
#pragma once

#include "platform/dialogs.h"
#include "platform/win_types.h"

LRESULT ShowAbout(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ShowHelp(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
