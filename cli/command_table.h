// The subcommands of hivepad-reg. Each setup function declares one
// subcommand on the app, binds its options to a small record of its own and,
// when the subcommand is chosen, stores the action that runs it.
#pragma once

#include <CLI/App.hpp>

#include "cli/cli_context.h"

using CommandSetup = void (*)(CLI::App& app, CommandAction* chosen);

void SetupQueryCommand(CLI::App& app, CommandAction* chosen);
void SetupSetCommand(CLI::App& app, CommandAction* chosen);
void SetupAddCommand(CLI::App& app, CommandAction* chosen);
void SetupDeleteCommand(CLI::App& app, CommandAction* chosen);
void SetupExportCommand(CLI::App& app, CommandAction* chosen);
void SetupImportCommand(CLI::App& app, CommandAction* chosen);
void SetupCopyCommand(CLI::App& app, CommandAction* chosen);
void SetupRenameCommand(CLI::App& app, CommandAction* chosen);
void SetupFindCommand(CLI::App& app, CommandAction* chosen);
void SetupUndoCommand(CLI::App& app, CommandAction* chosen);
void SetupRedoCommand(CLI::App& app, CommandAction* chosen);
void SetupHistoryCommand(CLI::App& app, CommandAction* chosen);

// In the order the help lists them.
inline constexpr CommandSetup kCommandSetups[] = {
    SetupQueryCommand,  SetupSetCommand,  SetupAddCommand,    SetupDeleteCommand,
    SetupCopyCommand,   SetupRenameCommand, SetupFindCommand, SetupExportCommand,
    SetupImportCommand, SetupUndoCommand, SetupRedoCommand,   SetupHistoryCommand,
};

// The commands that only read the registry: they open it for reading only,
// so that they work on a registry the user may not write.
inline constexpr const char* kReadingCommands[] = {"query", "find", "export"};
