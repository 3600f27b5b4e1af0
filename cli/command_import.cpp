// import FILE: applies a registry file, the desktop's format when the file
// starts like one and the device's own format otherwise.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/command_table.h"
#include "cli/json_text.h"
#include "cli/registry_files.h"

namespace {

struct ImportOptions {
  std::string fileName;
};

int RunImport(const ImportOptions& options, CliContext& context) {
  const RegistryFileOutcome outcome = ImportAnyRegistryFile(options.fileName);
  if (!outcome.ok) return Fail(context, outcome.exitCode, outcome.message);
  if (outcome.skipped > 0) {
    context.err << "hivepad-reg: " << outcome.skipped
                << " entries of the file were skipped, the first in line "
                << outcome.firstSkippedLine << "\n";
  }
  if (outcome.invalidDigits > 0) {
    context.err << "hivepad-reg: " << outcome.invalidDigits
                << " values had invalid hexadecimal digits: a new number was set to 0, "
                   "bytes were left out\n";
  }
  if (context.json) {
    context.out << "{\"file\": " << JsonString(options.fileName) << ", \"format\": "
                << JsonString(outcome.format) << ", \"keys\": " << outcome.keys
                << ", \"values\": " << outcome.values << ", \"kept\": " << outcome.kept
                << ", \"skipped\": " << outcome.skipped
                << ", \"invalid_digits\": " << outcome.invalidDigits << "}\n";
  }
  return kExitSuccess;
}

}  // namespace

void SetupImportCommand(CLI::App& app, CommandAction* chosen) {
  auto options = std::make_shared<ImportOptions>();
  CLI::App* command = app.add_subcommand(
      "import", "Apply a registry file (the device's format or the desktop's)");
  command->add_option("FILE", options->fileName, "the registry file to read")->required();
  command->callback([options, chosen] {
    *chosen = [options](CliContext& context) { return RunImport(*options, context); };
  });
}
