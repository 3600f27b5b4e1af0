// The main window's keyboard shortcuts: one table, searched from the first
// row. A shortcut does what its menu command does, and nothing while that
// command is grayed or a text field has the focus.
#pragma once

#include "platform/accelerators.h"

constexpr int kKeyboardShortcutCount = 10;
extern const ACCEL KeyboardShortcuts[kKeyboardShortcutCount];

// Attaches the table to the main window.
void AttachKeyboardShortcuts(HWND mainWindow);
