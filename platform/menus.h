// Menus, popup menus and the soft-key menu bar at the bottom of the screen.
//
// An HMENU is a menu record built from a menu resource. A menu bar is a
// window built from a menu bar resource; its buttons either send their
// command (WM_COMMAND to the bar's owner) or open a popup of the bar's menu.
// SHCMBM_GETMENU and EnableMenuItem reach the same records that the bar and
// its popups show, and a grayed item cannot be chosen.
//
// An item chosen in a popup is posted to the owner as WM_COMMAND (low word
// the id, high word 0, lParam 0): it runs from the message loop after the
// popup closed, so a command that opens a modal dialog never runs inside
// the popup. A bar button without a popup sends its command at once, as a
// push button does.
#pragma once

#include "platform/win_types.h"
#include "platform/window_api.h"

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_BYPOSITION = 0x0400;

HMENU LoadMenuW(HINSTANCE instance, const WCHAR* name);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
// Returns the item's previous state (MF_ENABLED or MF_GRAYED), or -1 when
// the menu holds no such item (popups are searched too, by command).
int EnableMenuItem(HMENU menu, UINT item, UINT enable);
// Reads an item's state; -1 when absent (by command, popups searched).
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Gives a command item (MF_BYCOMMAND, popups searched; or MF_BYPOSITION)
// a new id, text and state (MF_STRING with MF_GRAYED or MF_ENABLED); a
// popup or separator is left alone. FALSE when there is no such item.
// The change shows the next time the popup opens.
BOOL ModifyMenuW(HMENU menu, UINT item, UINT flags, UINT_PTR newId, const WCHAR* text);
BOOL DestroyMenu(HMENU menu);
// A new empty popup menu, to fill with AppendMenuW.
HMENU CreatePopupMenu();
// The command of the item at the position; 0 for a separator, -1 (as UINT)
// for a popup or no such item.
UINT GetMenuItemID(HMENU menu, int position);
// Copies an item's text (MF_BYPOSITION or by command, popups searched)
// into text, cut to fit max units with its terminator; the text's length,
// or 0 when there is no such item.
int GetMenuStringW(HMENU menu, UINT item, WCHAR* text, int max, UINT flags);
// Adds an item (MF_STRING with an id and text, or MF_SEPARATOR) at the end
// of the menu; a popup that shows it later shows the item.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, const WCHAR* text);
// Removes an item (MF_BYPOSITION: the position in this menu; otherwise the
// first item with the command, popups searched) and destroys its popup.
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_RETURNCMD = 0x0100;
struct TPMPARAMS;
// Shows a popup menu at the screen point; a chosen item is sent to the owner
// as WM_COMMAND with the item's id (or returned with TPM_RETURNCMD).
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, TPMPARAMS* params);

// ---- The soft-key menu bar ------------------------------------------------
struct SHMENUBARINFO {
  DWORD cbSize;  // 36
  HWND hwndParent;
  DWORD dwFlags;
  UINT nToolBarId;
  HINSTANCE hInstRes;
  int nBmpId;
  int cBmpImages;
  HWND hwndMB;  // out: the bar
  DWORD clrBk;
};
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

// Messages to a menu bar.
constexpr UINT SHCMBM_GETMENU = WM_USER + 403;     // 0, 0; the bar's HMENU
constexpr UINT SHCMBM_GETSUBMENU = WM_USER + 401;  // 0, button id; the popup

// Menu bar button states and styles, as the menu bar resources give them.
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTYLE_BUTTON = 0x00;
constexpr BYTE TBSTYLE_DROPDOWN = 0x08;
constexpr BYTE TBSTYLE_AUTOSIZE = 0x10;
