#include "app/main_window.h"
#include "app/registry_access.h"
#include "app/start_key.h"
#include "common/ui/app_state.h"

int WinMain(HINSTANCE instance, HINSTANCE, WCHAR*, int showCommand) {
  AppState.Instance = instance;
  InstallBrowserHooks();
  // A start with a key hands it to the copy that runs, and is done.
  if (HandStartKeyToRunningCopy()) return 0;
  if (CreateMainWindow(instance, showCommand) == nullptr) return kExitNoWindow;
  ShowReadOnlyNotice(AppState.MainWindow);
  OpenAtStartKey(AppState.MainWindow);

  MSG message = {};
  while (GetMessageW(&message, nullptr, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
