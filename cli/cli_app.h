// The command line of hivepad-reg, parsed and run in-process: the program's
// main and the tests call the same function.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// args: the arguments after the program's name. registryFromEnvironment:
// the value of HIVEPAD_REGISTRY ("" when unset). Returns the exit code; out
// is flushed, and output that could not be written makes it 3.
int RunHivepadReg(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const std::string& registryFromEnvironment);

// The program's last step: closes the C standard output, where a file's
// delayed write error shows only now. Returns code, or 3 (said on err) when
// that close failed and nothing reported it yet.
int CloseStandardOutput(int code, std::ostream& err);
