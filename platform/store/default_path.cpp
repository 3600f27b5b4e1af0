/*
 * Builds the registry file's path from environment variables alone, without touching the disk.
 */
#include <cstdlib>
#include <string>

#include "platform/registry_store.h"

std::string RegistryStoreDefaultPath() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // An empty or relative XDG_DATA_HOME is ignored, as the XDG rules ask.
  if (dataHome != nullptr && dataHome[0] == '/')
    return std::string(dataHome) + "/hivepad/registry.db";
  const char* home = std::getenv("HOME");
  // Unset HOME gives a path relative to the working directory.
  return std::string(home ? home : ".") + "/.local/share/hivepad/registry.db";
}
