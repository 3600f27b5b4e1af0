// hivepad-reg: reads and changes the device's registry from scripts.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "cli/interruption.h"

namespace {

// The handlers are installed before any other static initializer of the
// program runs, so that a signal sent while it starts ends it with its
// message, not by the signal itself.
__attribute__((constructor(101))) void CatchInterruptionsAtStart() {
  CatchInterruptions();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const char* registry = std::getenv("HIVEPAD_REGISTRY");
  const int code = RunHivepadReg(args, std::cout, std::cerr, registry != nullptr ? registry : "");
  return CloseStandardOutput(code, std::cerr);
}
