// Entry point: reads the command line, opens the device's registry and
// starts the windowing shell, then hands over to WinMain.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/end_on_signal.h"
#include "app/idle_commit.h"
#include "app/main_window.h"
#include "app/registry_access.h"
#include "app/start_key.h"
#include "common/ui/app_state.h"
#include "platform/registry_store.h"
#include "platform/shell_api.h"
#include "platform/text/utf_text.h"
#include "resources/resources.h"

namespace {

const char kUsage[] =
    "Usage: hivepad [options]\n"
    "\n"
    "  --registry FILE    use FILE as the device's registry (default:\n"
    "                     $HIVEPAD_REGISTRY, or $XDG_DATA_HOME/hivepad/registry.db)\n"
    "  --empty-registry   give a new registry file no default content\n"
    "  --screen WxH       size of the device screen, e.g. 240x320 or 640x480\n"
    "  --key PATH         open at the key PATH, e.g. 'HKLM\\Comm\\Tcpip' (a value's\n"
    "                     name may end it); when Hivepad already runs, that copy\n"
    "                     goes there and comes to the front\n"
    "  --help             show this text\n"
    "  --version          show the version\n";

// What the command line asks for. After ParseOptions returns -1, registry has been filled in even
// when no option named it.
struct Options {
  std::string registry;
  std::u16string startKey;
  bool emptyRegistry = false;
  ShellOptions shell;
};

// Returns -1 to go on, or the exit code to stop with.
int ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the following argument as the option's value and moves i past it, so the loop does not
    // read it as an option. A value that starts with a dash is taken too. At the end of the line
    // it prints the usage and returns null, which callers turn into exit code 2.
    auto next = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "hivepad: %s needs a value\n%s", name, kUsage);
        return nullptr;
      }
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      // Help and version stop the parsing at once; arguments after them are not looked at.
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::puts("Hivepad " HIVEPAD_VERSION);
      return 0;
    }
    if (arg == "--empty-registry") {
      options->emptyRegistry = true;
    } else if (arg == "--registry") {
      const char* value = next("--registry");
      if (value == nullptr) return 2;
      options->registry = value;
    } else if (arg == "--key") {
      const char* value = next("--key");
      if (value == nullptr) return 2;
      if (!Utf8ToUtf16(value, &options->startKey) || options->startKey.empty()) {
        std::fprintf(stderr, "hivepad: --key takes a key path in UTF-8, such as HKLM\\Comm\n");
        return 2;
      }
      // Checked here so that the path fits when it is handed over to a copy that already runs.
      if (options->startKey.size() > kMaxHandedOverKeyUnits) {
        std::fprintf(stderr, "hivepad: the path given with --key is too long for any key\n");
        return 2;
      }
    } else if (arg == "--screen") {
      const char* value = next("--screen");
      if (value == nullptr) return 2;
      if (!ParseScreenSize(value, &options->shell.screenWidth, &options->shell.screenHeight)) {
        std::fprintf(stderr, "hivepad: --screen takes a size such as 240x320, not \"%s\"\n",
                     value);
        return 2;
      }
    } else if (arg.rfind("-", 0) == 0 && arg.rfind("-platform", 0) != 0) {
      // Reached by arguments that start with a dash, except those that start with -platform.
      // These, and words without a dash, are skipped here; ShellStartup receives the whole command
      // line.
      std::fprintf(stderr, "hivepad: unknown option %s\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  if (options->registry.empty()) {
    // --registry comes first, then the environment variable, then the default path. A variable
    // that is set but empty counts as not set.
    const char* fromEnvironment = std::getenv("HIVEPAD_REGISTRY");
    options->registry = (fromEnvironment && *fromEnvironment) ? fromEnvironment
                                                              : RegistryStoreDefaultPath();
  }
  return -1;
}

}  // namespace

// Exit codes: 2 for a bad command line, 1 when the registry or the screen cannot be opened,
// otherwise what WinMain returns.
int main(int argc, char** argv) {
  Options options;
  const int stop = ParseOptions(argc, argv, &options);
  // Help and version stop with 0, so the test must include 0; only -1 goes on.
  if (stop >= 0) return stop;

  // The registry is opened before the shell, so a failure can be reported on stderr even without a
  // display.
  const StoreOpenResult opened =
      OpenEditorRegistry(options.registry, options.emptyRegistry ? nullptr : DefaultRegistry,
                         options.emptyRegistry ? 0 : DefaultRegistrySize);
  if (opened.status != StoreOpenStatus::Ok) {
    std::fprintf(stderr, "hivepad: %s\n", opened.message.c_str());
    // Started from the desktop, nobody reads stderr: show it too.
    if (ShellStartup(argc, argv, options.shell)) {
      // The shell was started just for this message, so it is shut down again before leaving.
      ShowStartupFailure(opened.message);
      ShellShutdown();
    }
    return 1;
  }

  if (!ShellStartup(argc, argv, options.shell)) {
    std::fprintf(stderr, "hivepad: the screen cannot be opened (is a display available?)\n");
    // The store is already open here and has to be closed on this way out as well.
    RegistryStoreClose();
    return 1;
  }
  AppState.StartKeyPath = options.startKey;
  SetIdleHandler(CommitOnIdle);
  SetTerminationHandler(EndOnSignal);
  // Opens the group for the first action. From then on CommitOnIdle commits the current group and
  // opens the next, so one is open whenever a handler writes.
  RegistryStoreBeginGroup();

  const int exitCode = WinMain(&HivepadResources, nullptr, nullptr, SW_SHOW);

  // Saves what was written since the last idle moment, such as by the action that ended the
  // program. It must come before the store is closed. A failure goes to stderr and leaves the exit
  // code as it is.
  const GroupCommit last = RegistryStoreCommitGroup();
  if (!last.saved) {
    std::fprintf(stderr, "hivepad: the last change could not be saved: %s\n",
                 last.reason.c_str());
  }
  RegistryStoreClose();
  ShellShutdown();
  return exitCode;
}
