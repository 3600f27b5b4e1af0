// Whether a path names one of the open registry's own files. Only stat is
// used: opening and closing a descriptor of the registry would drop locks
// of the process where the system's record locks are in use.
#include <sys/stat.h>

#include <string>

#include "platform/registry_store.h"
#include "platform/store/store.h"

namespace {

bool SameFile(const struct stat& a, const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && info.st_dev == a.st_dev && info.st_ino == a.st_ino;
}

}  // namespace

bool RegistryStoreOwnsFile(const std::string& path) {
  Store* store = ActiveStore();
  if (store == nullptr || !store->db.IsOpen() || path.empty()) return false;
  const char* name = sqlite3_db_filename(store->db.Raw(), "main");
  if (name == nullptr || *name == '\0') return false;  // in memory
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) return false;
  const std::string database = name;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    if (SameFile(target, database + suffix)) return true;
  }
  return false;
}
