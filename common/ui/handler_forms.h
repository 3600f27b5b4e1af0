// The three forms of the main window's handlers and the rows of the tables
// that dispatch to them. Tables are searched from the first row; the first
// row whose key matches wins, and a row without a handler does nothing.
#pragma once

#include "platform/controls.h"
#include "platform/win_types.h"
#include "platform/window_api.h"

// Window messages: (window, message, wParam, lParam).
using MessageHandler = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Menu commands: (window, command id, the WM_COMMAND's lParam, notification
// code); they return 0.
using CommandHandler = LRESULT (*)(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
// Control notifications: (window, control id, notifying control, record);
// the result matters at the end of an in-place label edit only.
using NotifyHandler = LRESULT (*)(HWND window, UINT_PTR controlId, HWND from, NMHDR* record);

struct MessageRow {
  UINT message;
  MessageHandler handler;
};

struct CommandRow {
  UINT commandId;
  CommandHandler handler;
};

struct NotifyRow {
  UINT_PTR controlId;
  NotifyHandler handler;
};
