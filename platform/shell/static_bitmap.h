// Internal to the shell: the picture of a static bitmap control.
#pragma once

#include "platform/win_types.h"

namespace shell {

// Shows the bitmap in a "STATIC" window; false when either is not there.
bool ShowStaticBitmap(HWND window, HBITMAP bitmap);

}  // namespace shell
