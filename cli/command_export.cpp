// export KEY|--all FILE [--format device|desktop]: writes a key with
// everything below it, or the whole registry, to a registry file.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/command_table.h"
#include "cli/json_text.h"
#include "cli/key_argument.h"
#include "cli/registry_files.h"
#include "common/engine/root_keys.h"
#include "common/engine/scoped_registry_key.h"
#include "platform/registry.h"
#include "platform/text/utf_text.h"
#include "regfile/engine/desktop_format.h"
#include "regfile/engine/export_target.h"

namespace {

// Turns the command line into a list of starting keys and hands it to the writer for the chosen
// format. RunExport checks the argument count, then the target file, then that the key exists, so
// a refusal at those steps comes before either writer is called. The writer reports back through a
// RegistryFileOutcome, which supplies the exit code and message on failure and the counts for JSON
// on success. SetupExportCommand fills the options and defers RunExport through *chosen.
struct ExportOptions {
  std::vector<std::string> arguments;  // KEY FILE, or FILE with --all
  bool all = false;
  std::string format = "device";
};

int RunExport(const ExportOptions& options, CliContext& context) {
  // The parser accepts one or two arguments because it cannot tie the number to --all; the exact
  // number is enforced here. This also makes back() and arguments[0] below valid.
  if (options.arguments.size() != (options.all ? 1u : 2u)) {
    return Fail(context, kExitUsage,
                options.all ? "export --all takes only FILE" : "export takes KEY and FILE");
  }
  const std::string& fileName = options.arguments.back();
  // Either format: the registry's own files are never written, and a file
  // that may not be written is not replaced.
  switch (CheckExportTarget(fileName)) {
    case ExportTarget::RegistryFile:
      return Fail(context, kExitUsage,
                  fileName + " belongs to the registry being edited; choose another file");
    case ExportTarget::ReadOnly:
      return Fail(context, kExitStoreFailed, "the file " + fileName + " cannot be written");
    case ExportTarget::Writable:
      break;
  }
  std::vector<DesktopExportStart> starts;
  if (options.all) {
    // An empty path starts the export at the root key itself, so the whole registry is one start
    // for each entry of RootKeys.
    for (const RootKey& root : RootKeys) starts.push_back({root.handle, u""});
  } else {
    KeyArgument key;
    if (!ParseKeyArgument(context, options.arguments[0], &key)) return kExitUsage;
    // Opened just to prove that the key exists; the handle closes at the end of this block, and
    // the writer gets root and path instead.
    ScopedRegistryKey open;
    if (RegOpenKeyExW(key.root, key.path.c_str(), 0, KEY_READ, open.Out()) != 0) {
      return Fail(context, kExitNotFound,
                  "the key " + Utf16ToUtf8(key.fullPath) + " does not exist");
    }
    starts.push_back({key.root, key.path});
  }
  // The option's IsMember check lets through just the two names, so anything other than "desktop"
  // here is "device".
  const RegistryFileOutcome outcome = options.format == "desktop"
                                          ? ExportDesktopFile(fileName, starts)
                                          : ExportDeviceFile(fileName, starts);
  if (!outcome.ok) return Fail(context, outcome.exitCode, outcome.message);
  if (context.json) {
    context.out << "{\"file\": " << JsonString(fileName) << ", \"format\": "
                << JsonString(options.format) << ", \"keys\": " << outcome.keys
                << ", \"values\": " << outcome.values << "}\n";
  }
  return kExitSuccess;
}

}  // namespace

void SetupExportCommand(CLI::App& app, CommandAction* chosen) {
  auto options = std::make_shared<ExportOptions>();
  CLI::App* command = app.add_subcommand(
      "export", "Write a key with everything below it (or --all) to a registry file");
  // One vector takes both positionals: "HKLM\Comm out.reg" gives two entries, "--all out.reg"
  // gives one, and the file is the last in both cases.
  command->add_option("KEY FILE", options->arguments,
                      "the key to export, e.g. HKLM\\Comm, and the file to write")
      ->expected(1, 2)
      ->required();
  command->add_flag("--all", options->all, "export the whole registry (give only FILE)");
  command->add_option("--format", options->format,
                      "device: the editor's own text files (default); desktop: the desktop's "
                      "registry files, which keep every type and character exactly")
      ->type_name("FORMAT")
      ->check(CLI::IsMember({"device", "desktop"}));
  command->callback([options, chosen] {
    *chosen = [options](CliContext& context) { return RunExport(*options, context); };
  });
}
