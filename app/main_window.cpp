/*
 * Creates the main window and passes its messages to their handlers. CreateMainWindow first looks
 * for a running copy, and makes a window only when there is none. The shortcuts, the favorites
 * menu and the final size follow once the window and its menu bar exist. MainWindowProc serves the
 * window from its first message on, including those sent during creation.
 */
#include "app/main_window.h"

#include "app/dispatch_tables.h"
#include "app/favorites.h"
#include "app/keyboard_shortcuts.h"
#include "common/ui/app_state.h"

namespace {

// Another running copy comes to the front instead.
bool ActivateRunningCopy() {
  HWND running = FindWindowW(kMainWindowClass, nullptr);
  if (running == nullptr) return false;
  // Setting the lowest bit of the handle is the Windows CE way to bring forward the windows the
  // main window owns, such as an open dialog, along with it.
  SetForegroundWindow(
      reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(running) | std::uintptr_t{1}));
  return true;
}

// The window ends above its menu bar.
void FitAboveMenuBar(HWND window, HWND menuBar) {
  RECT windowRect = {};
  RECT barRect = {};
  GetWindowRect(window, &windowRect);
  GetWindowRect(menuBar, &barRect);
  // For a window from 26 to 320 and a bar 26 high, bottom is 294 and the new height 268.
  const LONG bottom = windowRect.bottom - (barRect.bottom - barRect.top);
  MoveWindow(window, windowRect.left, windowRect.top, windowRect.right - windowRect.left,
             bottom - windowRect.top, FALSE);
}

}  // namespace

HWND CreateMainWindow(HINSTANCE instance, int showCommand) {
  // Null stands for a handover to the running copy as well as for a failure.
  if (ActivateRunningCopy()) return nullptr;

  WNDCLASSW windowClass = {};
  windowClass.style = 0;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = instance;
  windowClass.hIcon = nullptr;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetStockObject(WHITE_BRUSH);
  windowClass.lpszMenuName = nullptr;
  windowClass.lpszClassName = kMainWindowClass;
  if (RegisterClassW(&windowClass) == 0) return nullptr;

  HWND window = CreateWindowExW(0, kMainWindowClass, kMainWindowTitle, WS_VISIBLE, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                instance, nullptr);
  if (!IsWindow(window)) return nullptr;
  // WM_CREATE is handled inside CreateWindowExW, before this assignment, so OnCreate must use the
  // handle it is given.
  AppState.MainWindow = window;
  AttachKeyboardShortcuts(window);
  RebuildFavoritesMenu();

  if (AppState.LastMenuBar != nullptr) FitAboveMenuBar(window, AppState.LastMenuBar);
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  return window;
}

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages sent while a handler runs overwrite these, so they hold the latest message's
  // parameters, not necessarily the handler's own.
  AppState.LastWParam = wParam;
  AppState.LastLParam = lParam;
  for (const MessageRow& row : MessageTable) {
    // The handler's result is final: DefWindowProcW does not see a message that has a row.
    if (row.message == message) return row.handler(window, message, wParam, lParam);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
