// A second program for the single-instance tests, on the same runtime
// folder as the test (inherited XDG_RUNTIME_DIR).
//   single_instance_helper serve CLASS  makes a window of CLASS, prints
//       "ready", and ends with 0 after another start asked it to come to
//       the front (printing "raised").
//   single_instance_helper find CLASS   starts as the program does: ends
//       with 16 when a running instance was found and asked forward, else 0.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/shell_api.h"
#include "platform/testing.h"
#include "platform/window_api.h"

namespace {

constexpr unsigned kGiveUpSeconds = 30;

std::u16string Widen(const char* text) {
  std::u16string wide;
  for (; *text != 0; ++text) wide += static_cast<char16_t>(static_cast<unsigned char>(*text));
  return wide;
}

LRESULT HelperWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

void QuitOnceRaised() {
  if (scripted::TimesBroughtToFront() > 0) PostQuitMessage(0);
}

int Serve(const std::u16string& className) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = HelperWindowProc;
  windowClass.lpszClassName = className.c_str();
  if (RegisterClassW(&windowClass) == 0) return 3;
  HWND window = CreateWindowExW(0, className.c_str(), u"helper", WS_VISIBLE, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                nullptr, nullptr);
  if (window == nullptr) return 4;
  std::puts("ready");
  std::fflush(stdout);
  SetIdleHandler(QuitOnceRaised);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0)) DispatchMessageW(&message);
  std::puts("raised");
  std::fflush(stdout);
  return 0;
}

int Find(const std::u16string& className) {
  HWND running = FindWindowW(className.c_str(), nullptr);
  if (running == nullptr) return 0;
  SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(running) | 1));
  return 16;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  alarm(kGiveUpSeconds);  // never outlive a test that went wrong
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qtArgc = 1;
  ShellOptions options;
  options.visible = false;
  if (!ShellStartup(qtArgc, argv, options)) return 5;
  // Counts the requests to come to the front.
  scripted::InstallScriptedUser();
  const std::u16string className = Widen(argv[2]);
  int result = 2;
  if (std::strcmp(argv[1], "serve") == 0) result = Serve(className);
  if (std::strcmp(argv[1], "find") == 0) result = Find(className);
  ShellShutdown();
  return result;
}
