// Edit > New: a key below the selected key, and values of four types in it.
#pragma once

#include "common/ui/handler_forms.h"
#include "platform/dialogs.h"

// Commands 40013 to 40017: each runs its dialog in the template that fits
// the screen. New Key then tells every top-level window that settings
// changed, whatever the dialog's outcome.
LRESULT NewKeyCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
LRESULT NewStringValueCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
LRESULT NewMultiLineValueCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
LRESULT NewBinaryValueCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
LRESULT NewDwordValueCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);

// The dialogs' procedures: they make the change on Done or OK, stay open
// with a message where the input is wanting, and end on Cancel.
INT_PTR NewKeyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR NewStringDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR NewMultiLineDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR NewBinaryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR NewDwordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
