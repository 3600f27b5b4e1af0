// Export and import for the commands: the desktop format's module and the
// device format's writer and reader of regfile/, with their outcomes turned
// into messages and exit codes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "regfile/desktop_format.h"

struct RegistryFileOutcome {
  bool ok = false;
  int exitCode = 0;
  std::string message;
  std::string format;  // "device" or "desktop"
  std::size_t keys = 0;
  std::size_t values = 0;
};

RegistryFileOutcome ExportDesktopFile(const std::string& fileName,
                                      const std::vector<DesktopExportStart>& starts);
RegistryFileOutcome ExportDeviceFile(const std::string& fileName,
                                     const std::vector<DesktopExportStart>& starts);
RegistryFileOutcome ImportAnyRegistryFile(const std::string& fileName);
