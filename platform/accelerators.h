// Keyboard shortcuts of a window: a table of (key, modifiers, command).
//
// The shell reads the keyboard itself, so a window's table is attached to
// it once instead of being translated in the program's loop: a key pressed
// in the window (or any of its controls) while no modal window is open, and
// while no text field has the focus (a field keeps every key: Delete,
// Ctrl+C, F2 and the others mean something there), becomes WM_COMMAND with
// the entry's command in the low word and 1 in the high word, sent to the
// window. The first entry that matches the key and exactly its modifiers
// wins. A key whose command is grayed in the window's menu bar does
// nothing.
#pragma once

#include "platform/win_types.h"

struct ACCEL {
  BYTE fVirt;  // FVIRTKEY and the modifiers
  WORD key;    // a virtual key code
  WORD cmd;
};
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

// Virtual key codes: letters and digits are their upper-case ASCII codes.
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_INSERT = 0x2D;
constexpr WORD VK_DELETE = 0x2E;
constexpr WORD VK_F1 = 0x70;  // VK_F1 + n - 1 is Fn, up to F12
constexpr WORD VK_F2 = 0x71;
constexpr WORD VK_F3 = 0x72;
constexpr WORD VK_F5 = 0x74;

struct HACCEL__;
using HACCEL = HACCEL__*;

// A table holding a copy of the entries; null for none or a bad count.
HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Attaches the table to the window (null: detaches); a destroyed window
// loses its table. FALSE for an unknown window or table.
BOOL SetWindowAccelerators(HWND window, HACCEL table);
