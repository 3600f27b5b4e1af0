// copy SRC DST: copies the key's values and subkeys, with everything below
// them, into DST (created when missing; values of the same name are
// overwritten), as the editor's Copy and Paste do.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/command_table.h"
#include "cli/json_text.h"
#include "cli/key_argument.h"
#include "common/engine/scoped_registry_key.h"
#include "edit/engine/copy_journal.h"
#include "edit/engine/copy_key.h"
#include "platform/registry.h"
#include "platform/text/utf_text.h"

namespace {

struct CopyOptions {
  std::string source;
  std::string destination;
};

int RunCopy(const CopyOptions& options, CliContext& context) {
  KeyArgument source;
  KeyArgument destination;
  if (!ParseKeyArgument(context, options.source, &source) ||
      !ParseKeyArgument(context, options.destination, &destination)) {
    return kExitUsage;
  }
  {
    ScopedRegistryKey open;
    if (RegOpenKeyExW(source.root, source.path.c_str(), 0, KEY_READ, open.Out()) != 0) {
      return Fail(context, kExitNotFound,
                  "the key " + Utf16ToUtf8(source.fullPath) + " does not exist");
    }
  }
  if (source.root == destination.root &&
      IsSameKeyOrBelow(destination.path.c_str(), source.path.c_str())) {
    return Fail(context, kExitUsage, "a key cannot be copied into itself or a key below it");
  }
  // A failure halfway leaves nothing: the command's writes are not kept.
  if (CopyKey(source.root, source.path.c_str(), destination.root, destination.path.c_str()) == 0) {
    return Fail(context, kExitStoreFailed, "the registry refused the copy; nothing was changed");
  }
  if (context.json) {
    context.out << "{\"source\": " << JsonString(source.fullPath)
                << ", \"destination\": " << JsonString(destination.fullPath) << "}\n";
  }
  return kExitSuccess;
}

}  // namespace

void SetupCopyCommand(CLI::App& app, CommandAction* chosen) {
  auto options = std::make_shared<CopyOptions>();
  CLI::App* command = app.add_subcommand(
      "copy", "Copy a key's values and subkeys into another key (created when missing)");
  command->add_option("SRC", options->source, "the key to copy")->required();
  command->add_option("DST", options->destination, "the key that receives the copy")->required();
  command->callback([options, chosen] {
    *chosen = [options](CliContext& context) { return RunCopy(*options, context); };
  });
}
