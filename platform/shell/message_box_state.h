// Internal to the shell: acting on an open message box.
#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"

namespace shell {

// Presses the box's button with the id, as a tap would; false when the
// window is no message box or has no such button.
bool PressMessageBoxButton(HWND box, int id);

// The box's text as laid out on the screen, a line each; empty when the
// window is no message box.
std::vector<std::u16string> MessageBoxShownLines(HWND box);

}  // namespace shell
