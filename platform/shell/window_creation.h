// Internal to the shell: making a window record with its widget, shared by
// CreateWindowExW, the dialog manager and the message boxes.
#pragma once

#include <QRect>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/shell/window_record.h"

namespace shell {

struct WindowRequest {
  DWORD exStyle = 0;
  std::u16string className;
  std::u16string text;
  DWORD style = 0;
  QRect rect;           // in the parent's client area; top-level: in the screen
  HWND parent = nullptr;  // parent (WS_CHILD) or owner
  int id = 0;
  HINSTANCE instance = nullptr;
  WNDPROC proc = nullptr;
  const ControlClass* controlClass = nullptr;  // builds the widget, else a ClassWindow
  bool isDialog = false;
  bool fillsScreen = false;
};

// Makes the record and its (hidden) widget; null when the parent is no
// window or the control cannot be made. No message is sent.
WindowRecord* MakeWindow(const WindowRequest& request);

// Sends WM_CREATE and WM_SIZE and shows the window as its style says.
// Returns false when WM_CREATE refused (the window is then destroyed);
// true otherwise, even when the window destroyed itself meanwhile.
bool FinishCreation(HWND window, void* createParam);

}  // namespace shell
