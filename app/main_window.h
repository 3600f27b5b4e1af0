// The program's entry and its main window: creation, layout, the window
// procedure and the handlers of its message table.
#pragma once

#include "platform/window_api.h"

inline const WCHAR* const kMainWindowClass = u"Zenvek Registry Editor";
inline const WCHAR* const kMainWindowTitle = u"Zenvek Hivepad";

// Exit codes.
constexpr int kExitNoWindow = 16;

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, WCHAR* commandLine, int showCommand);
// The main window, or null when it was not made (another copy runs, or the
// window or its controls could not be created).
HWND CreateMainWindow(HINSTANCE instance, int showCommand);
// Points the browser's hooks at the editing commands (before the main
// window is made).
void InstallBrowserHooks();
LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Handlers of the message table.
LRESULT OnCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnSize(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnNotify(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnRightButtonDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A popup of the menu bar is about to open: its items are brought up to date.
LRESULT OnInitMenuPopup(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// File > Exit.
LRESULT ExitProgram(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
