/*
 * Reads one folder into a sorted list of its subfolders and regular files, leaving out hidden
 * names and files that match none of the patterns. ListFolder walks the directory, does the cheap
 * name checks before asking for a file's status, and sorts at the end with ByName. Patterns apply
 * to files only, so subfolders stay reachable under any file type.
 */
#include "platform/services/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <cerrno>

namespace shell {
namespace {

// Closes the directory on every path.
class OpenDirectory {
 public:
  explicit OpenDirectory(const QByteArray& path) : dir_(opendir(path.constData())) {}
  ~OpenDirectory() {
    if (dir_ != nullptr) closedir(dir_);
  }
  // A copy would close the same DIR twice.
  OpenDirectory(const OpenDirectory&) = delete;
  OpenDirectory& operator=(const OpenDirectory&) = delete;
  DIR* get() const { return dir_; }

 private:
  DIR* dir_;
};

bool MatchesAny(const QString& name, const QStringList& patterns) {
  if (patterns.isEmpty()) return true;
  return std::any_of(patterns.begin(), patterns.end(),
                     [&name](const QString& pattern) { return MatchesFilePattern(name, pattern); });
}

// Folders come first, then names without regard to case. The exact comparison settles ties, so
// "README" and "Readme" keep a fixed order.
bool ByName(const FolderEntry& a, const FolderEntry& b) {
  if (a.folder != b.folder) return a.folder;
  const int folded = a.name.compare(b.name, Qt::CaseInsensitive);
  return folded != 0 ? folded < 0 : a.name < b.name;
}

}  // namespace

// Ignores case, and "*.*" also matches names without a dot. For "a.reg.reg" and "*.reg" the first
// ".reg" uses up the pattern too early, so the star takes in more characters until the last ".reg"
// fits.
bool MatchesFilePattern(const QString& name, const QString& pattern) {
  if (pattern == QStringLiteral("*.*") || pattern == QStringLiteral("*")) return true;
  // Greedy matching with one backtrack point for the last star: linear in
  // practice, never exponential.
  qsizetype n = 0;
  qsizetype p = 0;
  qsizetype starP = -1;
  qsizetype starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == QChar('*')) {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == QChar('?') ||
                pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
      ++p;
      ++n;
    } else if (starP >= 0) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == QChar('*')) ++p;
  // Pattern left over means the name ended too soon: "a?" does not match "a".
  return p == pattern.size();
}

FolderListing ListFolder(const QString& folder, const QStringList& patterns) {
  FolderListing listing;
  const OpenDirectory directory(QFile::encodeName(folder));
  if (directory.get() == nullptr) {
    // Read at once, before another call can overwrite errno.
    listing.error = errno;
    return listing;
  }
  listing.readable = true;
  // The descriptor belongs to the DIR and is closed with it.
  const int dirFd = dirfd(directory.get());
  while (const dirent* item = readdir(directory.get())) {
    const QByteArray raw(item->d_name);
    // This drops "." and ".." too.
    if (raw.isEmpty() || raw.startsWith('.')) continue;
    const QString name = QFile::decodeName(raw);
    // A name the program could not give back exactly would name another file.
    if (QFile::encodeName(name) != raw) continue;
    // False for links and where the file system reports no type; those are matched after the stat
    // instead.
    const bool knownFile = item->d_type == DT_REG;
    // A file that no pattern matches needs no stat at all.
    if (knownFile && !MatchesAny(name, patterns)) continue;
    // A link that leads nowhere, or a file deleted meanwhile, fails here and is skipped.
    struct stat status {};
    // stat, never open: follows links to learn what they lead to.
    if (fstatat(dirFd, raw.constData(), &status, 0) != 0) continue;
    FolderEntry entry;
    entry.name = name;
    entry.folder = S_ISDIR(status.st_mode);
    // Devices, pipes and sockets are not listed.
    if (!entry.folder && !S_ISREG(status.st_mode)) continue;
    if (!entry.folder && !knownFile && !MatchesAny(name, patterns)) continue;
    entry.size = entry.folder ? 0 : static_cast<std::int64_t>(status.st_size);
    entry.modified = static_cast<std::int64_t>(status.st_mtime);
    listing.entries.push_back(std::move(entry));
  }
  std::sort(listing.entries.begin(), listing.entries.end(), ByName);
  return listing;
}

}  // namespace shell
