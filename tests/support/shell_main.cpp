// The main of every test program that uses the shell: a headless device
// screen driven by the scripted user.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/shell_api.h"
#include "platform/testing.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);

  // A runtime folder of its own: programs running side by side never find
  // each other's single-instance servers.
  char runtimeTemplate[] = "/tmp/hivepad-test-XXXXXX";
  const char* runtimeDir = mkdtemp(runtimeTemplate);
  if (runtimeDir == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  setenv("XDG_RUNTIME_DIR", runtimeDir, 1);
  // The program's settings (the file chooser's last folder) stay there too.
  setenv("XDG_CONFIG_HOME", (std::string(runtimeDir) + "/config").c_str(), 1);

  ShellOptions options;
  options.visible = true;
  if (!ShellStartup(argc, argv, options)) {
    std::fprintf(stderr, "the shell did not start\n");
    return 1;
  }
  scripted::InstallScriptedUser();
  const int result = RUN_ALL_TESTS();
  ShellShutdown();

  std::error_code ignored;
  std::filesystem::remove_all(runtimeDir, ignored);
  return result;
}
