/*
 * Looks up the history name of the subcommand that was parsed, using a fixed table of the commands
 * that have one.
 */
#include "cli/step_names.h"

#include <string_view>

namespace {

// An empty option means that the command has one name only; nameWithOption is then null and is not
// returned.
struct StepName {
  std::string_view command;
  const char16_t* name;
  // With this option given the step has the second name.
  std::string_view option;
  const char16_t* nameWithOption;
};

const StepName kStepNames[] = {
    {"set", u"Set Value", "", nullptr},
    {"add", u"New Key", "", nullptr},
    {"delete", u"Delete Key", "--value", u"Delete Value"},
    {"copy", u"Copy Key", "", nullptr},
    {"rename", u"Rename Key", "--value", u"Rename Value"},
    {"import", u"Import", "", nullptr},
};

}  // namespace

std::u16string StepNameOf(const CLI::App& app) {
  for (const CLI::App* command : app.get_subcommands()) {
    for (const StepName& step : kStepNames) {
      if (command->get_name() != step.command) continue;
      // The option is looked up without throwing before its uses are counted. With it, delete
      // --value gives u"Delete Value", and without it u"Delete Key".
      if (!step.option.empty() && command->get_option_no_throw(std::string(step.option)) != nullptr &&
          command->count(std::string(step.option)) > 0) {
        return step.nameWithOption;
      }
      return step.name;
    }
  }
  // Reached when no subcommand was parsed or the table does not list it, as with "query".
  return {};
}
