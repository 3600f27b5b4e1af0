// What a change made by hivepad-reg is called in the registry's history.
#pragma once

#include <string>

#include <CLI/App.hpp>

// The step name of the chosen subcommand, e.g. u"Set Value"; empty for a
// command that changes nothing of its own.
std::u16string StepNameOf(const CLI::App& app);
