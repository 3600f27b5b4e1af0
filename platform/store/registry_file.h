// What lies at a registry path, found by reading the file's header only:
// nothing here opens the file with SQLite or writes to it.
#pragma once

#include <string>

enum class FileKind {
  Missing,
  Registry,  // a Hivepad registry of this or an older layout
  Folder,
  NotAFile,  // a device, pipe or socket
  Empty,     // zero bytes: maybe a registry cut to nothing, never reused
  NotADatabase,
  OtherDatabase,  // an SQLite database of another program
  NewerRegistry,  // written by a later Hivepad
  Truncated,      // a registry shorter than its header says
  Unreadable,
};

// detail receives the system's reason when the file cannot be examined.
FileKind InspectRegistryFile(const std::string& path, std::string* detail);

// The folder that holds path ("." for a bare name).
std::string FolderOf(const std::string& path);
