// A window class for the shell's tests that records every message it gets.
#pragma once

#include <vector>

#include "platform/window_api.h"

namespace recording {

struct Seen {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

inline const char16_t kClass[] = u"Recording Window";

// Registers the class (after every shell reset) and empties the log.
ATOM RegisterRecordingClass();
std::vector<Seen>& Log();

// A top-level window of the class filling the screen (CW_USEDEFAULT).
HWND MakeMainWindow(const char16_t* title);
// The command ids (low words) of the WM_COMMANDs the window received.
std::vector<int> CommandsTo(HWND window);
// The messages the window received.
std::vector<UINT> MessagesTo(HWND window);

}  // namespace recording
