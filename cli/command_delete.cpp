// delete KEY [--value NAME]: removes a key with everything below it, or one
// value. A root is never deleted.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/command_table.h"
#include "cli/json_text.h"
#include "cli/key_argument.h"
#include "common/engine/scoped_registry_key.h"
#include "platform/registry.h"
#include "platform/text/utf_text.h"

namespace {

// Deletes either one value or a whole key, depending on whether --value appeared on the command
// line. SetupDeleteCommand's callback records that in valueGiven and leaves a closure in *chosen,
// and RunDelete does the work when the closure runs. RunDelete checks its input first, then opens
// the key to tell a missing key (exit 1) from a refused deletion (exit 3).
struct DeleteOptions {
  std::string key;
  std::string value;
  bool valueGiven = false;
};

int RunDelete(const DeleteOptions& options, CliContext& context) {
  KeyArgument key;
  if (!ParseKeyArgument(context, options.key, &key)) return kExitUsage;
  const std::string shownKey = Utf16ToUtf8(key.fullPath);
  std::u16string name;
  if (!Utf8ToUtf16(options.value, &name)) {
    return Fail(context, kExitUsage, "the value's name is not valid UTF-8");
  }
  // An empty path means the root itself. With --value the command goes on, since a value directly
  // under a root may be deleted.
  if (!options.valueGiven && key.path.empty()) {
    return Fail(context, kExitUsage, "the root " + shownKey + " cannot be deleted");
  }
  ScopedRegistryKey open;
  if (RegOpenKeyExW(key.root, key.path.c_str(), 0, KEY_READ, open.Out()) != 0) {
    return Fail(context, kExitNotFound, "the key " + shownKey + " does not exist");
  }
  LONG status = 0;
  if (options.valueGiven) {
    status = RegDeleteValueW(open.Get(), name.c_str());
    if (status == ERROR_FILE_NOT_FOUND) {
      return Fail(context, kExitNotFound,
                  "the key " + shownKey + " has no value \"" + options.value + "\"");
    }
  } else {
    // The open has served its purpose, proving that the key exists. The handle is released first
    // because the deletion goes by root and path, and no handle of this command should still be on
    // the key then.
    open.Reset();
    status = RegDeleteKeyW(key.root, key.path.c_str());
  }
  if (status != 0) return Fail(context, kExitStoreFailed, "the registry refused the deletion");
  if (context.json) {
    context.out << "{\"key\": " << JsonString(key.fullPath);
    if (options.valueGiven) context.out << ", \"name\": " << JsonString(name);
    context.out << ", \"deleted\": true}\n";
  }
  return kExitSuccess;
}

}  // namespace

void SetupDeleteCommand(CLI::App& app, CommandAction* chosen) {
  auto options = std::make_shared<DeleteOptions>();
  CLI::App* command =
      app.add_subcommand("delete", "Delete a key with everything below it, or one value");
  command->add_option("KEY", options->key, "the key, e.g. HKLM\\Comm\\Tcpip")->required();
  CLI::Option* value =
      command->add_option("--value", options->value, "delete only the value of this name")
          ->type_name("NAME");
  command->callback([options, value, chosen] {
    // The count, not the text, decides: --value with an empty name means the key's default value,
    // while leaving the option out means the whole key.
    options->valueGiven = value->count() > 0;
    *chosen = [options](CliContext& context) { return RunDelete(*options, context); };
  });
}
