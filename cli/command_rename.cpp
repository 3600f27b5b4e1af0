// rename KEY NEWNAME: gives the key another name beside it. The registry
// has no rename: the key is copied to the new name and then deleted, all in
// the command's one transaction.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/command_table.h"
#include "cli/json_text.h"
#include "cli/key_argument.h"
#include "common/engine/full_key_path.h"
#include "common/engine/scoped_registry_key.h"
#include "edit/engine/copy_journal.h"
#include "edit/engine/copy_key.h"
#include "platform/registry.h"
#include "platform/text/utf_text.h"

namespace {

// RunRename builds the new path beside the old one and refuses a root, a bad name, a missing key,
// an unchanged name or a name already taken, all before the first write. Then it copies and
// deletes, in that order, so the source is removed only after CopyKey has reported success.
// SetupRenameCommand binds the two arguments and defers RunRename through *chosen.
struct RenameOptions {
  std::string key;
  std::string newName;
};

int RunRename(const RenameOptions& options, CliContext& context) {
  KeyArgument key;
  if (!ParseKeyArgument(context, options.key, &key)) return kExitUsage;
  const std::string shownKey = Utf16ToUtf8(key.fullPath);
  if (key.path.empty()) return Fail(context, kExitUsage, "the root " + shownKey + " cannot be renamed");
  std::u16string newName;
  // A backslash would turn the name into a path and move the key elsewhere. The length is counted
  // in UTF-16 units, after the conversion.
  if (!Utf8ToUtf16(options.newName, &newName) || newName.empty() ||
      newName.find(u'\\') != std::u16string::npos || newName.size() > kMaxKeyNameUnits) {
    return Fail(context, kExitUsage,
                "the new name must be 1 to 255 characters without a backslash");
  }
  ScopedRegistryKey open;
  if (RegOpenKeyExW(key.root, key.path.c_str(), 0, KEY_READ, open.Out()) != 0) {
    return Fail(context, kExitNotFound, "the key " + shownKey + " does not exist");
  }
  // The handle only proved that the key exists; it is closed so that it is not still open when the
  // key is deleted.
  open.Reset();
  // Keeps the parent with its backslash: "Comm\Tcpip" and "Ip" give "Comm\Ip". Directly under a
  // root there is no backslash, npos + 1 wraps to 0, and the new path is just the name.
  const std::u16string newPath = key.path.substr(0, key.path.rfind(u'\\') + 1) + newName;
  const std::u16string newFullPath = FullKeyPath(key.root, newPath);
  // Both paths have the same parent, so this can only match the same key. It must come before the
  // sibling test, where the key would find itself and be reported as another one.
  if (IsSameKeyOrBelow(newPath.c_str(), key.path.c_str())) {
    return Fail(context, kExitUsage,
                "the key is already named so (names do not tell letter case apart)");
  }
  // CopyKey would merge into an existing key, so a taken name has to be refused here.
  ScopedRegistryKey sibling;
  if (RegOpenKeyExW(key.root, newPath.c_str(), 0, KEY_READ, sibling.Out()) == 0) {
    return Fail(context, kExitUsage,
                "a key " + Utf16ToUtf8(newFullPath) + " already exists; nothing was changed");
  }
  // A failure halfway leaves nothing: the command's writes are not kept.
  if (CopyKey(key.root, key.path.c_str(), key.root, newPath.c_str()) == 0 ||
      RegDeleteKeyW(key.root, key.path.c_str()) != 0) {
    return Fail(context, kExitStoreFailed, "the registry refused the rename; nothing was changed");
  }
  if (context.json) {
    context.out << "{\"key\": " << JsonString(key.fullPath)
                << ", \"renamed_to\": " << JsonString(newFullPath) << "}\n";
  }
  return kExitSuccess;
}

}  // namespace

void SetupRenameCommand(CLI::App& app, CommandAction* chosen) {
  auto options = std::make_shared<RenameOptions>();
  CLI::App* command = app.add_subcommand(
      "rename", "Give a key a new name beside it (a key of that name must not exist)");
  command->add_option("KEY", options->key, "the key to rename")->required();
  command->add_option("NEWNAME", options->newName, "its new name, without a path")->required();
  command->callback([options, chosen] {
    *chosen = [options](CliContext& context) { return RunRename(*options, context); };
  });
}
