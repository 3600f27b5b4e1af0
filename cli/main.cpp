// hivepad-reg: reads and changes the device's registry from scripts.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "cli/interruption.h"

int main(int argc, char** argv) {
  CatchInterruptions();
  std::vector<std::string> args(argv + 1, argv + argc);
  const char* registry = std::getenv("HIVEPAD_REGISTRY");
  return RunHivepadReg(args, std::cout, std::cerr, registry != nullptr ? registry : "");
}
