#include "cli/cli_app.h"

#include <CLI/CLI.hpp>
#include <stdio_ext.h>

#include <cerrno>
#include <cstdio>
#include <sstream>

#include "cli/command_table.h"
#include "cli/interruption.h"
#include "cli/step_names.h"
#include "platform/registry_store.h"
#include "platform/text/system_error_text.h"
#include "resources/resources.h"

namespace {

struct GlobalOptions {
  std::string registry;
  bool emptyRegistry = false;
  bool json = false;
};

const char kExitCodes[] =
    "Exit codes: 0 success, 1 not found, 2 bad usage or bad input, "
    "3 the registry refused or failed, or a file or standard output could not be "
    "read or written; 128 plus the signal's number when a signal interrupts it.";

// The registry stays open for one command, whose writes form one group:
// kept together when the command succeeds, none of them kept when it fails.
class OpenRegistry {
 public:
  OpenRegistry() = default;
  OpenRegistry(const OpenRegistry&) = delete;
  OpenRegistry& operator=(const OpenRegistry&) = delete;
  ~OpenRegistry() {
    if (!open_) return;
    RegistryStoreRollbackGroup();
    RegistryStoreClose();
    RegistryStoreStopWhen(nullptr);
  }
  // A command that only reads opens the registry for reading only, so that
  // a registry the user may only read can be read.
  StoreOpenResult Open(const std::string& path, bool emptyRegistry, bool onlyReads) {
    RegistryStoreStopWhen(&InterruptingSignal());
    const RegistrySeed* seed = emptyRegistry ? nullptr : DefaultRegistry;
    const std::size_t seedCount = emptyRegistry ? 0 : DefaultRegistrySize;
    StoreOpenResult result = onlyReads ? RegistryStoreOpenForReading(path, seed, seedCount)
                                       : RegistryStoreOpen(path, seed, seedCount);
    open_ = result.status == StoreOpenStatus::Ok;
    if (open_) {
      RegistryStoreBeginGroup();
    } else {
      RegistryStoreStopWhen(nullptr);
    }
    return result;
  }
  // False, with the reason, when the writes could not be saved. Once begun,
  // the commit is not stopped by a signal: it ends as it ends, and the
  // command reports that.
  bool Commit(std::string* reason) {
    RegistryStoreStopWhen(nullptr);
    const GroupCommit commit = RegistryStoreCommitGroup();
    *reason = commit.reason;
    return commit.saved;
  }

 private:
  bool open_ = false;
};

// What a failed command leaves of the registry: nothing of its own, but
// a registry file it had to make stays, with its first content.
std::string WhatWasLeft(const StoreOpenResult& opened, const std::string& path,
                        bool emptyRegistry) {
  if (!opened.created) return "the registry was left unchanged";
  return "the new registry \"" + path + "\" was created " +
         (emptyRegistry ? "empty" : "with its default content") + ", and nothing else was changed";
}

// The command's group is rolled back (by OpenRegistry) and nothing is
// written to stdout.
int Interrupted(CliContext& context, const std::string& left = "the registry was left unchanged") {
  const int number = InterruptingSignal();
  Fail(context, 128 + number, "interrupted by " + SignalName(number) + "; " + left);
  return 128 + number;
}

bool OnlyReads(const CLI::App& app) {
  for (const CLI::App* command : app.get_subcommands()) {
    for (const char* name : kReadingCommands) {
      if (command->get_name() == name) return true;
    }
  }
  return false;
}

}  // namespace

int Fail(CliContext& context, int code, const std::string& message) {
  context.err << "hivepad-reg: " << message << "\n";
  return code;
}

namespace {

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const std::string& registryFromEnvironment) {
  CLI::App app("Reads and changes the device's registry, as the Hivepad editor does.",
               "hivepad-reg");
  app.footer(kExitCodes);
  // Set before the subcommands are added, so that the options below also
  // work after the subcommand's name.
  app.fallthrough();
  app.require_subcommand(1);
  GlobalOptions global;
  app.add_option("--registry", global.registry,
                 "the registry file (default: $HIVEPAD_REGISTRY, or the editor's default)")
      ->type_name("FILE");
  app.add_flag("--empty-registry", global.emptyRegistry,
               "give a new registry file no default content");
  app.add_flag("--json", global.json, "write one JSON document instead of text");
  app.set_version_flag("--version", "hivepad-reg " HIVEPAD_VERSION, "show the version and exit");

  CommandAction chosen;
  for (CommandSetup setup : kCommandSetups) setup(app, &chosen);

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  CliContext context{out, err};
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp& help) {
    errno = 0;
    return app.exit(help, out, err);
  } catch (const CLI::CallForAllHelp& help) {
    errno = 0;
    return app.exit(help, out, err);
  } catch (const CLI::CallForVersion& version) {
    errno = 0;
    return app.exit(version, out, err);
  } catch (const CLI::ParseError& error) {
    return Fail(context, kExitUsage,
                std::string(error.what()) + " (see hivepad-reg --help)");
  }
  if (!chosen) return Fail(context, kExitUsage, "no command given (see hivepad-reg --help)");

  std::string path = global.registry;
  if (path.empty()) path = registryFromEnvironment;
  if (path.empty()) path = RegistryStoreDefaultPath();
  OpenRegistry registry;
  const StoreOpenResult opened = registry.Open(path, global.emptyRegistry, OnlyReads(app));
  if (opened.status != StoreOpenStatus::Ok) {
    if (InterruptingSignal() != 0) return Interrupted(context);
    return Fail(context, kExitStoreFailed, opened.message);
  }
  const std::string left = WhatWasLeft(opened, path, global.emptyRegistry);
  // The data waits until the writes are saved, so that a failed command
  // leaves stdout empty; the messages wait too, as an interrupted command's
  // failures are not its own.
  std::ostringstream data;
  std::ostringstream messages;
  CliContext commandContext{data, messages, global.json};
  // The command's writes are one step of the registry's history.
  RegistryStoreSetProgramName(u"hivepad-reg");
  int code = kExitSuccess;
  {
    RegistryStoreAction step(StepNameOf(app));
    code = chosen(commandContext);
  }
  // Meanwhile a signal does not end the program: it either comes before the
  // last look, and nothing is committed, or the commit has begun and is
  // finished and reported as it ended. (Only this: a write to a blocked
  // output afterwards must stay open to a second signal.)
  bool interrupted = false;
  bool saved = false;
  std::string reason;
  {
    InterruptionsDeferred deferred;
    interrupted = InterruptingSignal() != 0;
    if (!interrupted && code == kExitSuccess) saved = registry.Commit(&reason);
  }
  if (interrupted) return Interrupted(context, left);
  err << messages.str();
  if (code != kExitSuccess) {
    if (opened.created) Fail(context, code, left);
    return code;
  }
  if (!saved) {
    Fail(context, kExitStoreFailed, "the change could not be saved: " + reason);
    if (opened.created) Fail(context, kExitStoreFailed, left);
    return kExitStoreFailed;
  }
  errno = 0;
  out << data.str();
  return kExitSuccess;
}

}  // namespace

int RunHivepadReg(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const std::string& registryFromEnvironment) {
  const int code = RunCommandLine(args, out, err, registryFromEnvironment);
  // Output that was not written is no success: a full disk, a closed pipe.
  out.flush();
  if (out) return code;
  const int cause = errno != 0 ? errno : EIO;
  CliContext context{out, err};
  return Fail(context, kExitStoreFailed,
              "standard output cannot be written: " + SystemErrorText(cause));
}

int CloseStandardOutput(int code, std::ostream& err) {
  // A failure that RunHivepadReg saw is reported already.
  const bool reported = std::ferror(stdout) != 0;
  const bool pending = __fpending(stdout) != 0;
  errno = 0;
  if (std::fclose(stdout) == 0 || reported) return code;
  // A standard output that was closed before the start holds no output.
  if (errno == EBADF && !pending) return code;
  const int cause = errno != 0 ? errno : EIO;
  err << "hivepad-reg: standard output cannot be written: " << SystemErrorText(cause) << "\n";
  return code == kExitSuccess ? kExitStoreFailed : code;
}
