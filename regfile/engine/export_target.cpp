/*
 * Sorts an export's target by registry ownership, then by write permission.
 */
#include "regfile/engine/export_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/registry_store.h"

bool IsReadOnlyFile(const std::string& fileName) {
  struct stat status {};
  // Through a link: the file it names is the one replaced.
  if (::stat(fileName.c_str(), &status) != 0) return false;
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  // Also catches a read-only file system, where mode 0644 passes the bit test.
  return ::access(fileName.c_str(), W_OK) != 0;
}

ExportTarget CheckExportTarget(const std::string& fileName) {
  // Asked first, so a registry file with mode 0444 gives RegistryFile, not ReadOnly.
  if (RegistryStoreOwnsFile(fileName)) return ExportTarget::RegistryFile;
  if (IsReadOnlyFile(fileName)) return ExportTarget::ReadOnly;
  return ExportTarget::Writable;
}
