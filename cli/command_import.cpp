// import FILE [--strict]: applies a registry file, the desktop's format
// when its lines are the desktop's and the device's own format otherwise;
// "-" reads standard input.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/command_table.h"
#include "cli/json_text.h"
#include "cli/registry_files.h"

namespace {

// Hands the file to ImportAnyRegistryFile and turns its outcome into messages, JSON and an exit
// code. Remarks about skipped or damaged entries go to err and leave the exit code at 0; an
// outcome that is not ok ends the command with the importer's own code and message.
// SetupImportCommand binds the options and defers RunImport through *chosen.
struct ImportOptions {
  std::string fileName;
  bool strict = false;
};

int RunImport(const ImportOptions& options, CliContext& context) {
  DesktopReadOptions read;
  read.strict = options.strict;
  const std::string shown = options.fileName == "-" ? "standard input" : options.fileName;
  // The callback captures shown and context by reference, which holds because the import runs to
  // its end inside this function. Do not let read outlive it.
  read.onSkipped = [&](long line, const std::string& why) {
    context.err << "hivepad-reg: " << shown << ", line " << line << " skipped: " << why << "\n";
  };
  const RegistryFileOutcome outcome = ImportAnyRegistryFile(options.fileName, read);
  if (!outcome.ok) return Fail(context, outcome.exitCode, outcome.message);
  // A desktop file's skipped lines were reported one by one.
  if (outcome.skipped > 0 && outcome.format == "device") {
    // The device format gets one summary with the count and the first line skipped, since its
    // entries are not reported through onSkipped.
    context.err << "hivepad-reg: " << outcome.skipped
                << " entries of the file were skipped, the first in line "
                << outcome.firstSkippedLine << "\n";
  }
  // These values are counted apart from the skipped ones, and the import still succeeds.
  if (outcome.invalidDigits > 0) {
    context.err << "hivepad-reg: " << outcome.invalidDigits
                << " values had invalid hexadecimal digits: a new number was set to 0, "
                   "bytes were left out\n";
  }
  if (context.json) {
    // The JSON gives the file name as typed, so standard input appears as "-", unlike in the
    // messages.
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
  command->add_option("FILE", options->fileName, "the registry file to read (- for standard input)")
      ->required();
  command->add_flag("--strict", options->strict,
                    "refuse a desktop registry file whole at its first line that cannot be "
                    "applied, instead of skipping such lines");
  command->callback([options, chosen] {
    *chosen = [options](CliContext& context) { return RunImport(*options, context); };
  });
}
