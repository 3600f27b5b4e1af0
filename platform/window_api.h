// Windows, messages and the message loop of the device's windowing shell.
//
// A window is a record behind an HWND: class, procedure, parent, control id,
// style, text and rectangle. SendMessageW runs the receiver's procedure, and
// every notification that causes, before it returns. Posted messages wait in
// the thread's queue until GetMessageW takes them.
#pragma once

#include "platform/win_types.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Window messages (our numbering).
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_COPYDATA = 0x004A;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
// Sent to a menu bar's owner just before one of its popups opens (wParam
// the popup's HMENU, lParam its index): the owner may change its items.
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_USER = 0x0400;

// Window styles (our numbering).
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// Show commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;

// System metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// Stock objects and cursors.
constexpr int WHITE_BRUSH = 0;
inline const WCHAR* const IDC_ARROW = reinterpret_cast<const WCHAR*>(std::uintptr_t{32512});
inline const WCHAR* const IDC_WAIT = reinterpret_cast<const WCHAR*>(std::uintptr_t{32514});

// Broadcast target of SendMessageW.
inline HWND const HWND_BROADCAST = reinterpret_cast<HWND>(std::uintptr_t{0xFFFF});

// WM_COPYDATA: lParam points to the record; the bytes are the receiver's
// to read only while it handles the message. SendMessageW with it to the
// handle FindWindowW gives for another running copy of the program hands
// the bytes over to that copy's window, which gets them, as its own
// WM_COPYDATA, once no modal window is open there. The result is TRUE when
// the other copy took the bytes. At most kMaxCopyDataBytes travel.
struct COPYDATASTRUCT {
  UINT_PTR dwData;  // what the bytes are, by the program's own numbering
  DWORD cbData;
  const void* lpData;
};
constexpr DWORD kMaxCopyDataBytes = 1u << 20;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  const WCHAR* lpszMenuName;
  const WCHAR* lpszClassName;
};

// WM_CREATE's lParam points to this record.
struct CREATESTRUCTW {
  void* lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  const WCHAR* lpszName;
  const WCHAR* lpszClass;
  DWORD dwExStyle;
};

// Classes and windows.
ATOM RegisterClassW(const WNDCLASSW* windowClass);
// hMenu is the control id for a child window.
HWND CreateWindowExW(DWORD exStyle, const WCHAR* className, const WCHAR* windowName,
                     DWORD style, int x, int y, int width, int height, HWND parent,
                     HMENU menuOrId, HINSTANCE instance, void* param);
// Sends WM_DESTROY to the window, then destroys its children and the
// windows it owns (menu bars, dialogs); the handle is never used again.
// Safe inside the window's own WM_CREATE: CreateWindowExW then returns a
// handle that fails IsWindow.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Finds a window of this program, or the main window of another running
// instance of the same user (a stand-in handle that only SetForegroundWindow
// and IsWindow accept).
HWND FindWindowW(const WCHAR* className, const WCHAR* windowName);
// The lowest bit of the handle may be set, as callers do to ask for the
// window's owned windows to come along.
BOOL SetForegroundWindow(HWND window);

BOOL ShowWindow(HWND window, int showCommand);
// TRUE when the window and every parent have WS_VISIBLE.
BOOL IsWindowVisible(HWND window);
// Paints the window now (a long operation keeps the screen drawn with it).
BOOL UpdateWindow(HWND window);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);  // screen coordinates
BOOL ClientToScreen(HWND window, POINT* point);
// When several children share the id (static labels with -1), the one
// created last.
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND window);
HWND GetParent(HWND window);
HWND SetFocus(HWND window);
HWND GetFocus();
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL SetWindowTextW(HWND window, const WCHAR* text);
int GetWindowTextW(HWND window, WCHAR* text, int capacity);
int GetSystemMetrics(int index);
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
HGDIOBJ GetStockObject(int object);
BOOL DeleteObject(HGDIOBJ object);
HCURSOR LoadCursorW(HINSTANCE instance, const WCHAR* name);
HCURSOR SetCursor(HCURSOR cursor);

// Messages.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Processes the shell's input until a posted message is queued; 0 for WM_QUIT.
BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageW(const MSG* message);
