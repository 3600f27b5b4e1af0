// Modal dialogs built from templates, their controls, the full-screen
// set-up of the handheld shell, and message boxes.
//
// DialogBoxIndirectParamW builds the dialog's widgets from its template,
// sends WM_INITDIALOG, and runs a nested message loop until the dialog
// procedure calls EndDialog. Message boxes are small, centred on the screen,
// owned by the given window, and return the id of the button pressed.
#pragma once

#include "platform/resource_module.h"
#include "platform/win_types.h"
#include "platform/window_api.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Dialog results and button ids (fixed numbers).
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Dialog styles.
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_CENTER = 0x0800;
constexpr DWORD WS_EX_CAPTIONOKBTN = 0x80000000;  // an OK button in the title bar

// Resource types.
inline const WCHAR* const RT_DIALOG = reinterpret_cast<const WCHAR*>(std::uintptr_t{5});
inline const WCHAR* const RT_BITMAP = reinterpret_cast<const WCHAR*>(std::uintptr_t{2});
inline const WCHAR* const RT_MENU = reinterpret_cast<const WCHAR*>(std::uintptr_t{4});

// Control styles.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;

constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_TYPEMASK = 0x000F;

constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_BITMAP = 0x000E;
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_NOPREFIX = 0x0080;

// Button messages and states.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;
constexpr UINT BN_CLICKED = 0;

// Edit notifications (high word of WM_COMMAND's wParam).
constexpr UINT EN_CHANGE = 0x0300;

// Edit messages. EM_LIMITTEXT (EM_SETLIMITTEXT) sets how many units the
// field may hold (wParam; 0: the largest, 0x7FFFFFFE), a line break of a
// multi-line field counting as its two units CR LF: typing and pasting stop
// there. Text set with WM_SETTEXT is never cut; while the field holds more
// than the limit, what the user does can never make it longer.
// EM_GETLIMITTEXT returns the limit; a new field's is kDefaultEditLimit.
// EM_SETSEL selects units wParam to lParam (lParam -1: to the end; wParam
// -1: no selection); EM_GETSEL puts the selection's start and end into the
// DWORDs wParam and lParam point to (either may be null).
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr int kDefaultEditLimit = 0x7FFF;
constexpr int kLargestEditLimit = 0x7FFFFFFE;

HRSRC FindResourceW(HINSTANCE instance, const WCHAR* name, const WCHAR* type);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
// The template behind a loaded dialog resource.
const DialogTemplate* LockDialogResource(HGLOBAL resource);

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner,
                                DLGPROC dialogProc, LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);

UINT GetDlgItemTextW(HWND dialog, int id, WCHAR* text, int capacity);
BOOL SetDlgItemTextW(HWND dialog, int id, const WCHAR* text);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

// ---- The handheld shell's full-screen dialog set-up ------------------------------
constexpr DWORD SHIDIM_FLAGS = 0x0001;
constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;
constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
constexpr DWORD SHIDIF_SIPDOWN = 0x0008;

struct SHINITDLGINFO {
  DWORD dwMask;
  HWND hDlg;
  DWORD dwFlags;
};
BOOL SHInitDialog(SHINITDLGINFO* info);

// ---- Message boxes (flags and results are fixed numbers) ---------------------------
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONERROR = 0x0010;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONWARNING = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr UINT MB_ICONMASK = 0x00F0;

// A null caption shows the default caption "Error".
int MessageBoxW(HWND owner, const WCHAR* text, const WCHAR* caption, UINT type);
