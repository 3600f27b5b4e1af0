// View > Go To Key: a dialog that takes a key's path as people write it and
// moves the key tree there, offering the paths gone to lately again.
#pragma once

#include "common/ui/handler_forms.h"
#include "platform/win_types.h"

LRESULT GoToKeyCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
INT_PTR GoToKeyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The settings entry that keeps the paths gone to lately.
inline constexpr char kGoToRecentSetting[] = "GoToRecent";
