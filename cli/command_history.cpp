// undo [--steps N], redo [--steps N] and history [--clear] [--max-mb N]
// [--max-steps N]: the registry's history, shared with the editor.
#include <CLI/CLI.hpp>
#include <ctime>
#include <memory>

#include "cli/command_table.h"
#include "cli/json_text.h"
#include "platform/text/utf_text.h"
#include "platform/registry_store.h"

namespace {

// "2026-12-18 08:30:01 UTC", or for JSON "2026-12-18T08:30:01Z".
std::string When(std::int64_t seconds, bool json) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // gmtime_r returns null when the year does not fit its int field; a damaged or extreme time then
  // shows as "?" instead of failing the whole listing.
  if (gmtime_r(&time, &parts) == nullptr) return "?";
  char text[32];
  const char* format = json ? "%Y-%m-%dT%H:%M:%SZ" : "%Y-%m-%d %H:%M:%S UTC";
  // strftime returns 0 when the text does not fit. With a four-digit year the longer form takes 23
  // characters and the terminator, 24 of the 32.
  if (std::strftime(text, sizeof text, format, &parts) == 0) return "?";
  return text;
}

// One step as a JSON object. The texts go through JsonString for quoting and escaping; the id, the
// size and the undone flag are written bare, as JSON numbers and a boolean.
std::string StepJson(const RegistryHistoryStep& step) {
  return "{\"id\": " + std::to_string(step.id) + ", \"when\": " +
         JsonString(std::string_view(When(step.madeAt, true))) +
         ", \"program\": " + JsonString(step.program) + ", \"what\": " + JsonString(step.what) +
         ", \"undone\": " + (step.undone ? "true" : "false") +
         ", \"bytes\": " + std::to_string(step.bytes) + "}";
}

std::string StepText(const RegistryHistoryStep& step) {
  return Utf16ToUtf8(step.what) + " (" + Utf16ToUtf8(step.program) + ", " +
         When(step.madeAt, false) + ")";
}

struct StepsOptions {
  int steps = 1;
};

// Serves both commands, with undo choosing the store call and the wording. The store fills done
// with the steps it changed, and the report is built from that list rather than from the number
// asked for.
int RunUndoOrRedo(bool undo, const StepsOptions& options, CliContext& context) {
  if (options.steps < 1) return Fail(context, kExitUsage, "--steps must be 1 or more");
  std::vector<RegistryHistoryStep> done;
  const LONG status =
      undo ? RegistryStoreUndo(options.steps, &done) : RegistryStoreRedo(options.steps, &done);
  // Having nothing to undo or redo is an ordinary answer with exit code 1, kept apart from a store
  // failure, which gives 3.
  if (status == ERROR_NO_MORE_ITEMS) {
    return Fail(context, kExitNotFound, undo ? "nothing to undo" : "nothing to redo");
  }
  if (status != ERROR_SUCCESS) {
    // The store's own explanation is fetched right after the failing call and added after a colon
    // when there is one.
    const std::string why = RegistryStoreLastFailure();
    return Fail(context, kExitStoreFailed,
                std::string(undo ? "the undo" : "the redo") + " failed" +
                    (why.empty() ? std::string() : ": " + why));
  }
  const char* verb = undo ? "undone" : "redone";
  if (context.json) {
    context.out << "{\"" << verb << "\": [";
    for (std::size_t i = 0; i < done.size(); ++i) {
      context.out << (i == 0 ? "" : ", ") << StepJson(done[i]);
    }
    context.out << "]}\n";
    return kExitSuccess;
  }
  for (const RegistryHistoryStep& step : done) {
    context.out << (undo ? "Undone: " : "Redone: ") << StepText(step) << "\n";
  }
  return kExitSuccess;
}

struct HistoryOptions {
  bool clear = false;
  std::uint64_t maxMb = 0;
  std::uint32_t maxSteps = 0;
};

// The order matters: clear, then change the limits, then list. The listing therefore shows what is
// left after the options have taken effect, and with --clear and --max-steps together the history
// is emptied before the new bound is set.
int RunHistory(const HistoryOptions& options, CliContext& context) {
  if (options.clear && RegistryStoreClearHistory() != ERROR_SUCCESS) {
    return Fail(context, kExitStoreFailed, "the history could not be emptied");
  }
  // The current limits are read first so that setting one of them writes the other back unchanged;
  // they are also what the JSON output reports.
  RegistryHistoryLimits limits;
  if (RegistryStoreHistoryLimits(&limits) != ERROR_SUCCESS) {
    return Fail(context, kExitStoreFailed, "the history could not be read");
  }
  // 0 stands for "not given". The PositiveNumber checks on both options keep a typed 0 from
  // reaching this point.
  if (options.maxMb != 0 || options.maxSteps != 0) {
    constexpr std::uint64_t kMb = 1024u * 1024u;
    // Keeps the multiplication below within 64 bits: the largest accepted value, 2^40 megabytes,
    // becomes 2^60 bytes, whereas 2^44 would wrap round to 0.
    if (options.maxMb > (std::uint64_t{1} << 40)) {
      return Fail(context, kExitUsage, "--max-mb is too large");
    }
    if (options.maxMb != 0) limits.maxBytes = options.maxMb * kMb;
    if (options.maxSteps != 0) limits.maxSteps = options.maxSteps;
    if (RegistryStoreSetHistoryLimits(limits) != ERROR_SUCCESS) {
      return Fail(context, kExitStoreFailed, "the history's bound could not be set");
    }
  }
  std::vector<RegistryHistoryStep> steps;
  if (RegistryStoreHistory(&steps) != ERROR_SUCCESS) {
    return Fail(context, kExitStoreFailed, "the history could not be read");
  }
  if (context.json) {
    context.out << "{\"maxBytes\": " << limits.maxBytes << ", \"maxSteps\": " << limits.maxSteps
                << ", \"steps\": [";
    for (std::size_t i = 0; i < steps.size(); ++i) {
      context.out << (i == 0 ? "" : ", ") << StepJson(steps[i]);
    }
    context.out << "]}\n";
    return kExitSuccess;
  }
  // Latest first; undone steps are the ones redo makes again.
  for (const RegistryHistoryStep& step : steps) {
    context.out << When(step.madeAt, false) << "  " << Utf16ToUtf8(step.program) << "  "
                << Utf16ToUtf8(step.what) << (step.undone ? "  (undone; can be redone)" : "")
                << "\n";
  }
  return kExitSuccess;
}

// Registers undo or redo with the same option. The flag is captured by value in both lambdas,
// since the action runs after this function has returned.
void SetupStepsCommand(CLI::App& app, CommandAction* chosen, bool undo) {
  auto options = std::make_shared<StepsOptions>();
  CLI::App* command = app.add_subcommand(
      undo ? "undo" : "redo",
      undo ? "Undo the latest change not undone, whichever program made it"
           : "Redo the change undone last");
  command->add_option("--steps", options->steps, "how many changes (default 1)")
      ->type_name("N");
  command->callback([options, chosen, undo] {
    *chosen = [options, undo](CliContext& context) {
      return RunUndoOrRedo(undo, *options, context);
    };
  });
}

}  // namespace

void SetupUndoCommand(CLI::App& app, CommandAction* chosen) {
  SetupStepsCommand(app, chosen, true);
}

void SetupRedoCommand(CLI::App& app, CommandAction* chosen) {
  SetupStepsCommand(app, chosen, false);
}

void SetupHistoryCommand(CLI::App& app, CommandAction* chosen) {
  auto options = std::make_shared<HistoryOptions>();
  CLI::App* command = app.add_subcommand(
      "history", "List the changes that can be undone and redone, latest first");
  command->add_flag("--clear", options->clear, "forget every change first");
  command->add_option("--max-mb", options->maxMb,
                      "keep at most this many megabytes of history (default 64)")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
  command->add_option("--max-steps", options->maxSteps,
                      "keep at most this many changes (default 1000)")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
  command->callback([options, chosen] {
    *chosen = [options](CliContext& context) { return RunHistory(*options, context); };
  });
}
