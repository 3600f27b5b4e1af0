/*
 * Ends the program on a signal: by a posted message outside modal windows, otherwise at once,
 * rolling back the open group before closing the store.
 */
#include "app/end_on_signal.h"

#include "common/ui/app_state.h"
#include "platform/registry_store.h"
#include "platform/shell_api.h"
#include "platform/window_api.h"

void EndOnSignal(int, bool modalOpen) {
  if (!modalOpen) {
    if (AppState.MainWindow != nullptr && IsWindow(AppState.MainWindow)) {
      PostMessageW(AppState.MainWindow, WM_CLOSE, 0, 0);
    } else {
      PostQuitMessage(0);
    }
    return;
  }
  RegistryStoreRollbackGroup();
  RegistryStoreClose();
  ShellEndNow(0);
}
