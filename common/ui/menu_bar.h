// Soft-key menu bars of the main window and of the dialogs.
#pragma once

#include "platform/win_types.h"

// Creates the menu bar resource barId for window; the bar, or null.
HWND CreateMenuBar(HWND window, int barId);
