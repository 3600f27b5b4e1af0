// Whether an export may write to the file a user named, known before
// anything is opened, created or renamed.
#pragma once

#include <string>

enum class ExportTarget {
  Writable,      // missing (to be created) or writable
  ReadOnly,      // exists and may not be written
  RegistryFile,  // the open registry's database or one of its journals
};

// fileName in the file system's bytes (UTF-8).
ExportTarget CheckExportTarget(const std::string& fileName);

// An existing file that this user may not write (the access check), or
// that nobody may write (no write permission bit: root, whom the access
// check lets write anything, keeps off such a file too). False for a file
// that does not exist.
bool IsReadOnlyFile(const std::string& fileName);
