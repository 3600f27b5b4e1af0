/*
 * Keeps one log of the messages that windows of the test class receive and leaves the answers to
 * the default handling. RecordingProc appends to the log, and RegisterRecordingClass empties it
 * and has to run before MakeMainWindow can create a window. The two filters read the log back for
 * one window, in order of arrival.
 */
#include "tests/shell/recording_window.h"

namespace recording {
namespace {

std::vector<Seen> seen;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Recorded before the default handling, so messages which that sends in turn come later in the
  // log.
  seen.push_back({window, message, wParam, lParam});
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

ATOM RegisterRecordingClass() {
  seen.clear();
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = RecordingProc;
  windowClass.lpszClassName = kClass;
  return RegisterClassW(&windowClass);
}

std::vector<Seen>& Log() { return seen; }

HWND MakeMainWindow(const char16_t* title) {
  return CreateWindowExW(0, kClass, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
}

std::vector<int> CommandsTo(HWND window) {
  std::vector<int> commands;
  for (const Seen& s : seen) {
    if (s.window == window && s.message == WM_COMMAND) commands.push_back(LOWORD(s.wParam));
  }
  return commands;
}

std::vector<UINT> MessagesTo(HWND window) {
  std::vector<UINT> messages;
  for (const Seen& s : seen) {
    if (s.window == window) messages.push_back(s.message);
  }
  return messages;
}

}  // namespace recording
