// set KEY [NAME] --type TYPE --data DATA: creates the key if missing and
// sets the value. Everything is checked before the registry is touched.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/command_table.h"
#include "cli/json_text.h"
#include "cli/key_argument.h"
#include "cli/value_text.h"
#include "common/engine/scoped_registry_key.h"
#include "platform/registry.h"
#include "platform/text/utf_text.h"

namespace {

// Filled while the command line is parsed and read later by RunSet; type and data stay plain text
// until RunSet converts them.
struct SetOptions {
  std::string key;
  std::string name;
  std::string type;
  std::vector<std::string> data;
};

// Converts key, name, type and data in that order and stops at the first that fails, so a usage
// error leaves the registry as it was. ParseKeyArgument and Fail report the problem; only the exit
// code goes back to the caller.
int RunSet(const SetOptions& options, CliContext& context) {
  KeyArgument key;
  if (!ParseKeyArgument(context, options.key, &key)) return kExitUsage;
  std::u16string name;
  if (!Utf8ToUtf16(options.name, &name)) {
    return Fail(context, kExitUsage, "the value's name is not valid UTF-8");
  }
  DWORD type = 0;
  if (!TypeFromName(options.type, &type)) {
    return Fail(context, kExitUsage, "unknown type \"" + options.type +
                                         "\" (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, "
                                         "REG_DWORD or REG_BINARY)");
  }
  std::vector<BYTE> bytes;
  std::string problem;
  if (!DataFromArguments(type, options.data, &bytes, &problem)) {
    return Fail(context, kExitUsage, problem);
  }
  ScopedRegistryKey open;
  // An existing key is simply opened by this call, so set works the same on old and new keys.
  if (RegCreateKeyExW(key.root, key.path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, open.Out(),
                      nullptr) != 0) {
    return Fail(context, kExitStoreFailed,
                "the key " + Utf16ToUtf8(key.fullPath) + " cannot be created");
  }
  // An empty name addresses the key's unnamed value.
  if (RegSetValueExW(open.Get(), name.c_str(), 0, type, bytes.data(),
                     static_cast<DWORD>(bytes.size())) != 0) {
    return Fail(context, kExitStoreFailed, "the registry refused the value");
  }
  if (context.json) {
    context.out << "{\"key\": " << JsonString(key.fullPath) << ", \"name\": " << JsonString(name)
                << ", \"type\": " << JsonString(TypeName(type)) << "}\n";
  }
  return kExitSuccess;
}

}  // namespace

void SetupSetCommand(CLI::App& app, CommandAction* chosen) {
  // The options are bound by reference and read after this function has returned, so the callback
  // and the action each hold a share of the record.
  auto options = std::make_shared<SetOptions>();
  CLI::App* command = app.add_subcommand(
      "set", "Set a value, creating the key if it is missing");
  command->add_option("KEY", options->key, "the key, e.g. HKLM\\Comm\\Tcpip")->required();
  command->add_option("NAME", options->name, "the value's name (none or empty: the unnamed value)");
  command->add_option("--type", options->type,
                      "REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_DWORD or REG_BINARY")
      ->type_name("TYPE")
      ->required();
  // One text per --data: without allow_extra_args(false) a vector option would also swallow the
  // words after it, such as KEY. Two strings are given as --data a --data b.
  command->add_option("--data", options->data,
                      "the data: text; REG_MULTI_SZ: once per string; REG_DWORD: decimal or "
                      "0x hexadecimal; REG_BINARY: two hexadecimal digits per byte")
      ->type_name("DATA")
      ->allow_extra_args(false);
  // Parsing only stores the action; the registry work waits until the caller runs it.
  command->callback([options, chosen] {
    *chosen = [options](CliContext& context) { return RunSet(*options, context); };
  });
}
