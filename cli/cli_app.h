// The command line of hivepad-reg, parsed and run in-process: the program's
// main and the tests call the same function.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// args: the arguments after the program's name. registryFromEnvironment:
// the value of HIVEPAD_REGISTRY ("" when unset). Returns the exit code.
int RunHivepadReg(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const std::string& registryFromEnvironment);
