/*
 * Looks the folder up on each call; an empty variable counts as unset.
 */
#include "tests/support/test_paths.h"

#include <cstdlib>

std::string TestOutputDir() {
  const char* dir = std::getenv("HIVEPAD_TEST_BINARY_DIR");
  return (dir != nullptr && *dir != 0) ? std::string(dir) : std::string(".");
}
