// Where tests put what a person should look at (screenshots).
#pragma once

#include <string>

// The build folder (from HIVEPAD_TEST_BINARY_DIR, else the working folder).
std::string TestOutputDir();
