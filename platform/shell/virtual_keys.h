// Internal to the shell: virtual key codes and the toolkit's keys.
#pragma once

#include "platform/win_types.h"

namespace shell {

// The virtual key code of a toolkit key, or 0 for one without a code.
WORD VirtualKeyOf(int toolkitKey);
// The toolkit key of a virtual key code, or 0.
int ToolkitKeyOf(WORD virtualKey);

// Forgets the keyboard shortcuts of a window (it is being destroyed).
void ForgetAccelerators(HWND window);

}  // namespace shell
