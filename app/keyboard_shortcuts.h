// The main window's keyboard shortcuts: one table, searched from the first
// row. A shortcut does what its menu command does, and nothing while that
// command is grayed or a text field has the focus.
#pragma once

#include "platform/accelerators.h"

// A new shortcut is one more row of the table; the count follows.
extern const ACCEL KeyboardShortcuts[];
extern const int KeyboardShortcutCount;

// Attaches the table to the main window.
void AttachKeyboardShortcuts(HWND mainWindow);
