// The editor's start, cut down for the tests of signals: opens the registry
// given, starts the shell and the editor's handling of signals, writes a
// value in the group of the action in progress, and then either runs the
// editor's main window ("idle") or waits in a modal message box ("modal")
// until a signal ends it.
#include <cstdio>
#include <string>

#include "app/end_on_signal.h"
#include "app/idle_commit.h"
#include "app/main_window.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/registry_store.h"
#include "platform/shell_api.h"
#include "resources/resources.h"

namespace {

bool WritePendingValue() {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"\\Signal", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      &disposition) != ERROR_SUCCESS) {
    return false;
  }
  const DWORD one = 1;
  const LONG result = RegSetValueExW(key, u"Pending", 0, REG_DWORD,
                                     reinterpret_cast<const BYTE*>(&one), sizeof one);
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string mode = argv[2];
  if (RegistryStoreOpen(argv[1], nullptr, 0).status != StoreOpenStatus::Ok) return 3;
  ShellOptions options;
  options.screenWidth = 240;
  options.screenHeight = 320;
  options.visible = false;
  if (!ShellStartup(argc, argv, options)) return 4;
  SetIdleHandler(CommitOnIdle);
  SetTerminationHandler(EndOnSignal);
  RegistryStoreBeginGroup();
  if (!WritePendingValue()) return 5;
  if (mode == "modal") {
    MessageBoxW(nullptr, u"Waiting for a signal", u"Signal", MB_OK);
    return 6;  // only a signal may end the box
  }
  const int code = WinMain(&HivepadResources, nullptr, nullptr, SW_SHOW);
  if (!RegistryStoreCommitGroup().saved) return 7;
  RegistryStoreClose();
  ShellShutdown();
  return code;
}
