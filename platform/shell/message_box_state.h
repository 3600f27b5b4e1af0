// Internal to the shell: acting on an open message box.
#pragma once

#include "platform/win_types.h"

namespace shell {

// Presses the box's button with the id, as a tap would; false when the
// window is no message box or has no such button.
bool PressMessageBoxButton(HWND box, int id);

}  // namespace shell
