// Internal to the shell: what the file chooser shows of a folder, read from
// the directory alone. Files are never opened: names come from the
// directory, sizes and dates from stat, so listing a folder cannot disturb
// another part of the program that holds locks on a file in it.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace shell {

struct FolderEntry {
  QString name;
  bool folder = false;
  std::int64_t size = 0;      // bytes, files only
  std::int64_t modified = 0;  // seconds since 1970 (UTC)
};

struct FolderListing {
  bool readable = false;
  int error = 0;  // errno when the folder could not be read
  // Subfolders first, then the files that match; each group by name,
  // ignoring case. Hidden entries (a leading dot), entries that are
  // neither files nor folders, and names that do not convert to UTF-16
  // and back unchanged are left out.
  std::vector<FolderEntry> entries;
};

// Lists folder; a file is listed when it matches one of the patterns
// (every file when there is none).
FolderListing ListFolder(const QString& folder, const QStringList& patterns);

// Whether name matches a file pattern: * stands for any run of characters,
// ? for one, letters match ignoring case, and *.* matches every name.
bool MatchesFilePattern(const QString& name, const QString& pattern);

}  // namespace shell
