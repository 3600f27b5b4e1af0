// What every command of hivepad-reg gets: the output streams and the output
// form, and the documented exit codes.
#pragma once

#include <functional>
#include <ostream>
#include <string>

constexpr int kExitSuccess = 0;
constexpr int kExitNotFound = 1;
constexpr int kExitUsage = 2;
constexpr int kExitStoreFailed = 3;

struct CliContext {
  std::ostream& out;  // data only, so that pipes work
  std::ostream& err;  // messages, each prefixed with the program's name
  bool json = false;  // one JSON document on out instead of text for people
};

// Writes "hivepad-reg: message" on err and returns the code.
int Fail(CliContext& context, int code, const std::string& message);

// A command chosen on the command line, run once the registry is open.
using CommandAction = std::function<int(CliContext&)>;
