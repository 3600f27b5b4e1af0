// Shell services: opening documents, file dialogs, string helpers, and the
// start and configuration of the emulated device screen.
#pragma once

#include <string>

#include "platform/strings.h"
#include "platform/win_types.h"
#include "platform/window_api.h"

// ---- Opening a document ------------------------------------------------------------
struct SHELLEXECUTEINFO {
  DWORD cbSize;  // 60
  DWORD fMask;
  HWND hwnd;
  const WCHAR* lpVerb;
  const WCHAR* lpFile;
  const WCHAR* lpParameters;
  const WCHAR* lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
};
// Device paths such as \Windows\Hivepad\Contents.htm map to files installed
// with the program. The file is opened as a document, never through a
// command line. Pages (.htm, .html, or any file with \Windows\zvbrowse.exe
// in lpParameters) open in the device's own browser on the device screen,
// which returns when the user closes it; other documents go to the
// desktop's handler. FALSE when the file is missing or nobody can open it.
BOOL ShellExecuteEx(SHELLEXECUTEINFO* info);

// ---- File dialogs ---------------------------------------------------------------------
constexpr DWORD OFN_READONLY = 0x0001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x0002;
constexpr DWORD OFN_HIDEREADONLY = 0x0004;
constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;

struct OPENFILENAMEW {
  DWORD lStructSize;  // 76
  HWND hwndOwner;
  HINSTANCE hInstance;
  const WCHAR* lpstrFilter;  // pairs of description and pattern, each zero-terminated
  WCHAR* lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // in: the type shown first, from 1 (0: the one chosen last
                       // when there are several); out: the type shown at the choice
  WCHAR* lpstrFile;  // in: initial name; out: the chosen path
  DWORD nMaxFile;    // capacity of lpstrFile in units
  WCHAR* lpstrFileTitle;
  DWORD nMaxFileTitle;
  const WCHAR* lpstrInitialDir;
  const WCHAR* lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  const WCHAR* lpstrDefExt;  // added, after a dot, to a chosen name without an extension
};
// Nonzero when a file was picked and its path fits lpstrFile.
BOOL GetOpenFileNameW(OPENFILENAMEW* dialog);
BOOL GetSaveFileNameW(OPENFILENAMEW* dialog);


// ---- The device screen ------------------------------------------------------------------
struct ShellOptions {
  int screenWidth = 0;   // 0: the default landscape screen
  int screenHeight = 0;
  bool visible = true;   // false: no window is shown (headless tests)
};

// Starts the windowing shell (before any window is made). argc and argv are
// the program's own; the shell takes what it needs from them.
bool ShellStartup(int& argc, char** argv, const ShellOptions& options);
void ShellShutdown();

// Parses a screen size such as "240x320"; false when it is no size the
// device screen can take.
bool ParseScreenSize(const std::string& text, int* width, int* height);

// Changes the screen's size as a rotation of the device would; the active
// windows receive WM_SIZE.
void SetScreenSize(int width, int height);

// Called when the program's outermost message loop is about to wait for
// input; never while a modal window (dialog, message box, file dialog,
// popup menu) is open.
using IdleHandler = void (*)();
void SetIdleHandler(IdleHandler handler);

// ---- Ending on a signal -----------------------------------------------------------------
// SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C). The
// signal handler only writes the signal's number into a pipe; the message
// loop reads it and calls the handler on the program's thread, between two
// events, telling whether a modal window (dialog, message box, file dialog,
// popup menu) is open. Signals that arrive before the loop runs wait for it.
// Without a handler the signals keep their default action.
using TerminationHandler = void (*)(int signal, bool modalOpen);
void SetTerminationHandler(TerminationHandler handler);

// Ends the program at once with status, without unwinding the windows or
// their modal loops: for a signal that arrives while a modal window is
// open, once the registry is closed.
[[noreturn]] void ShellEndNow(int status);
