// add KEY: creates the key and whatever is missing above it.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/command_table.h"
#include "cli/json_text.h"
#include "cli/key_argument.h"
#include "common/engine/scoped_registry_key.h"
#include "platform/registry.h"
#include "platform/text/utf_text.h"

namespace {

// Registering and running are two phases. SetupAddCommand binds the argument to an AddOptions and,
// once the parser matches the subcommand, its callback stores a closure in *chosen; RunAdd touches
// the registry when that closure is run later. The options sit in a shared_ptr because both the
// parser and the closure use them after the setup function has returned.
struct AddOptions {
  std::string key;
};

int RunAdd(const AddOptions& options, CliContext& context) {
  KeyArgument key;
  if (!ParseKeyArgument(context, options.key, &key)) return kExitUsage;
  ScopedRegistryKey open;
  DWORD disposition = 0;
  // RegCreateKeyExW opens a key that already exists instead of failing, so adding twice succeeds
  // twice; disposition alone tells the cases apart.
  if (RegCreateKeyExW(key.root, key.path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, open.Out(),
                      &disposition) != 0) {
    return Fail(context, kExitStoreFailed,
                "the key " + Utf16ToUtf8(key.fullPath) + " cannot be created");
  }
  if (context.json) {
    context.out << "{\"key\": " << JsonString(key.fullPath) << ", \"created\": "
                << (disposition == REG_CREATED_NEW_KEY ? "true" : "false") << "}\n";
  }
  return kExitSuccess;
}

}  // namespace

void SetupAddCommand(CLI::App& app, CommandAction* chosen) {
  auto options = std::make_shared<AddOptions>();
  CLI::App* command = app.add_subcommand("add", "Create a key (an existing one is kept)");
  command->add_option("KEY", options->key, "the key, e.g. HKLM\\Comm\\Tcpip")->required();
  command->callback([options, chosen] {
    *chosen = [options](CliContext& context) { return RunAdd(*options, context); };
  });
}
