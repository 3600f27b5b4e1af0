// Shows the wait cursor while a long operation runs, and clears it on every
// way out.
#pragma once

#include "platform/window_api.h"

class WaitCursor {
 public:
  WaitCursor() { SetCursor(LoadCursorW(nullptr, IDC_WAIT)); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  ~WaitCursor() { SetCursor(nullptr); }
};
