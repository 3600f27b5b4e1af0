// Where the editor opens: the key given with --key, else the key selected
// when it last ended; and a key handed over by a later start while this
// copy runs. None of it writes the registry.
#pragma once

#include <string>

#include "platform/window_api.h"

// What WM_COPYDATA carries when a start hands its --key over: the path's
// UTF-16 units, little-endian, at most kMaxHandedOverKeyUnits of them.
constexpr UINT_PTR kKeyHandOverTag = 0x4B455950;  // "KEYP"
// Longer than any path that can name a key and a value in it.
constexpr std::size_t kMaxHandedOverKeyUnits = 160 * 1024;

// Once the main window is up: goes to AppState.StartKeyPath (a message
// box says why when it names nothing), or, without one, quietly to the
// last key when it still exists.
void OpenAtStartKey(HWND mainWindow);

// Keeps the selected key (none: forgets the last key) in the settings.
void RememberLastKey();

// With a start key and another copy running: hands the key to it and asks
// it to the front. True when it took the key.
bool HandStartKeyToRunningCopy();

// WM_COPYDATA of the main window: a key handed over by a later start.
// Anything else it carries, or a key too long or holding a zero unit, is
// ignored. Returns TRUE when it went to the key.
LRESULT OnCopyData(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
