// Internal to the shell: moving and resizing windows the way every
// geometry function does it.
#pragma once

#include <QRect>

#include "platform/shell/window_record.h"

namespace shell {

// Gives the window a new rectangle (in its parent's client area; top-level
// windows: in the screen) and sends WM_SIZE when its size changed.
void PlaceWindow(WindowRecord& record, const QRect& rect);

// Shows or hides the window's widget as its WS_VISIBLE style says.
void ApplyVisibility(WindowRecord& record);

}  // namespace shell
