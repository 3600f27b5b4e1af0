// Whether a path names one of the open registry's own files. Only stat is
// used: opening and closing a descriptor of the registry would drop locks
// of the process where the system's record locks are in use.
#include <sys/stat.h>

#include <string>

#include "platform/registry_store.h"
#include "platform/store/registry_file.h"
#include "platform/store/store.h"

namespace {

constexpr const char* kSuffixes[] = {"", "-wal", "-shm", "-journal"};

bool SameFile(const struct stat& a, const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && info.st_dev == a.st_dev && info.st_ino == a.st_ino;
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A journal file may not exist yet: a path in the registry's folder with
// the name SQLite gives it is the registry's all the same.
bool NamesJournal(const std::string& path, const std::string& database) {
  struct stat folder {};
  if (::stat(FolderOf(path).c_str(), &folder) != 0 || !SameFile(folder, FolderOf(database))) {
    return false;
  }
  const std::string name = NameOf(path);
  for (const char* suffix : kSuffixes) {
    if (name == NameOf(database) + suffix) return true;
  }
  return false;
}

}  // namespace

void RecordOwnFiles(Store& store, const std::string& path) {
  store.ownFiles.clear();
  for (const char* suffix : kSuffixes) {
    struct stat info {};
    if (::stat((path + suffix).c_str(), &info) == 0) {
      store.ownFiles.push_back({info.st_dev, info.st_ino});
    }
  }
}

bool RegistryStoreOwnsFile(const std::string& path) {
  Store* store = ActiveStore();
  if (store == nullptr || !store->db.IsOpen() || path.empty()) return false;
  const char* name = sqlite3_db_filename(store->db.Raw(), "main");
  if (name == nullptr || *name == '\0') return false;  // in memory
  const std::string database = name;
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) return NamesJournal(path, database);
  // The files in use, whatever they are called now: the registry may have
  // been renamed while open.
  for (const Store::FileIdentity& own : store->ownFiles) {
    if (own.device == target.st_dev && own.inode == target.st_ino) return true;
  }
  // A journal made since the registry was opened carries the name SQLite
  // gives it.
  for (const char* suffix : kSuffixes) {
    if (SameFile(target, database + suffix)) return true;
  }
  return NamesJournal(path, database);
}
