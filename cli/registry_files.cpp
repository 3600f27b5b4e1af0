#include "cli/registry_files.h"

#include <cstdio>

#include "cli/cli_context.h"

namespace {

RegistryFileOutcome FromDesktop(const DesktopFileResult& result, int failureCode) {
  RegistryFileOutcome outcome;
  outcome.ok = result.ok;
  outcome.format = "desktop";
  outcome.keys = result.keys;
  outcome.values = result.values;
  if (!result.ok) {
    outcome.exitCode = result.storeFailed ? kExitStoreFailed : failureCode;
    outcome.message = result.message;
  }
  return outcome;
}

bool FileExists(const std::string& fileName) {
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

}  // namespace

RegistryFileOutcome ExportDesktopFile(const std::string& fileName,
                                      const std::vector<DesktopExportStart>& starts) {
  return FromDesktop(ExportDesktopRegistryFile(fileName, starts), kExitStoreFailed);
}

RegistryFileOutcome ExportDeviceFile(const std::string&, const std::vector<DesktopExportStart>&) {
  RegistryFileOutcome outcome;
  outcome.exitCode = kExitUsage;
  outcome.message = "the device format's writer is not part of this build";
  return outcome;
}

RegistryFileOutcome ImportAnyRegistryFile(const std::string& fileName) {
  if (!FileExists(fileName)) {
    RegistryFileOutcome outcome;
    outcome.exitCode = kExitNotFound;
    outcome.message = "the file " + fileName + " cannot be opened";
    return outcome;
  }
  if (IsDesktopRegistryFile(fileName)) {
    RegistryFileOutcome outcome =
        FromDesktop(ImportDesktopRegistryFile(fileName), kExitUsage);
    if (!outcome.ok) outcome.message = fileName + ", " + outcome.message;
    return outcome;
  }
  RegistryFileOutcome outcome;
  outcome.exitCode = kExitUsage;
  outcome.message = "the device format's reader is not part of this build";
  return outcome;
}
