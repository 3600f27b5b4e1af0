// Export and import for the commands: the desktop format's module and the
// device format's writer and reader of regfile/, with their outcomes turned
// into messages and exit codes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "regfile/engine/desktop_format.h"

struct RegistryFileOutcome {
  bool ok = false;
  int exitCode = 0;
  std::string message;
  std::string format;  // "device" or "desktop"
  std::size_t keys = 0;
  std::size_t values = 0;
  // The device format's import only: values left as they were because they
  // exist, and entries it could not take (with the line of the first).
  // Skipped also counts the lines a desktop file's import skipped.
  std::size_t kept = 0;
  std::size_t skipped = 0;
  long firstSkippedLine = 0;
  std::size_t invalidDigits = 0;  // values whose hexadecimal digits were refused
};

RegistryFileOutcome ExportDesktopFile(const std::string& fileName,
                                      const std::vector<DesktopExportStart>& starts);
RegistryFileOutcome ExportDeviceFile(const std::string& fileName,
                                     const std::vector<DesktopExportStart>& starts);
// Reads the file once, tells its format from its lines, and imports it;
// "-" reads standard input. The options apply to desktop files.
RegistryFileOutcome ImportAnyRegistryFile(const std::string& fileName,
                                          const DesktopReadOptions& options);
