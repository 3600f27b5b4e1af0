// Opening, closing and grouping the registry store.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/registry_store.h"
#include "platform/store/registry_file.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_seed.h"
#include "platform/store/write_scope.h"
#include "platform/text/system_error_text.h"

namespace {

StoreOpenResult Failure(StoreOpenStatus status, std::string message) {
  StoreOpenResult result;
  result.status = status;
  result.message = std::move(message);
  return result;
}

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

StoreOpenResult NotARegistry(const std::string& path, const std::string& what) {
  return Failure(StoreOpenStatus::NotARegistry, Quoted(path) + " is not a Hivepad registry (" +
                                                    what + "); it was left unchanged.");
}

StoreOpenResult ReadOnly(const std::string& path) {
  return Failure(
      StoreOpenStatus::ReadOnly,
      "The registry " + Quoted(path) + " cannot be written: the file or its folder is read-only.");
}

StoreOpenResult CannotOpen(const std::string& path, const std::string& why) {
  return Failure(StoreOpenStatus::CannotOpen,
                 "The registry " + Quoted(path) + " cannot be opened: " + why + ".");
}

// Why SQLite failed, with the cause the system gave where it gave one.
std::string Cause(const Database& db, int rc) {
  const int error = db.SystemError();
  if (error != 0) return SystemErrorText(error);
  if ((rc & 0xFF) == SQLITE_FULL) return SystemErrorText(ENOSPC);
  return db.IsOpen() ? db.LastErrorText() : std::string(sqlite3_errstr(rc));
}

bool IsPermissionError(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

// Creates the folders of path that are missing, like mkdir -p, private to
// the user as the XDG base directory rules ask.
bool MakeFolders(const std::string& folder, int* error) {
  std::string partial;
  std::size_t position = 0;
  while (position != std::string::npos) {
    position = folder.find('/', position + 1);
    partial = folder.substr(0, position);
    if (partial.empty()) continue;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      *error = errno;
      return false;
    }
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    *error = ENOTDIR;
    return false;
  }
  return true;
}

void RemoveDatabaseFiles(const std::string& path) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) ::unlink((path + suffix).c_str());
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::unique_ptr<Store> NewStore() {
  return std::make_unique<Store>();
}

// Gives the file its real name unless that name is taken. Returns 0,
// EEXIST when another program made the file first, or another errno.
int MoveIntoPlace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // Where the file system cannot rename without replacing, a hard link is
  // as safe.
  if (::link(from.c_str(), to.c_str()) == 0) return 0;
  return errno;
}

// Builds a new registry in a file of its own beside path, then moves it
// into place only if path is still free, so that a half-made registry never
// carries the real name and a concurrent start cannot be overwritten.
// Returns Ok with created false when another program made path first.
StoreOpenResult CreateRegistryFile(const std::string& path, const RegistrySeed* seed,
                                   std::size_t seedCount) {
  const std::string folder = FolderOf(path);
  int error = 0;
  if (!MakeFolders(folder, &error)) {
    if (IsPermissionError(error)) return ReadOnly(path);
    return CannotOpen(path, SystemErrorText(error));
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return ReadOnly(path);

  const std::string building = path + ".new-" + std::to_string(::getpid());
  RemoveDatabaseFiles(building);
  std::unique_ptr<Store> store = NewStore();
  int rc = store->db.Open(building, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (rc == SQLITE_OK) rc = ConfigureConnection(store->db, false);
  if (rc == SQLITE_OK) rc = store->db.Execute("BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) rc = CreateRegistrySchema(store->db);
  if (rc == SQLITE_OK && !SeedStore(*store, seed, seedCount)) rc = SQLITE_ABORT;
  if (rc == SQLITE_OK) rc = CommitTransaction(*store);
  const std::string why =
      rc == SQLITE_ABORT ? std::string("its default content is malformed") : Cause(store->db, rc);
  store.reset();
  if (rc != SQLITE_OK) {
    RemoveDatabaseFiles(building);
    return CannotOpen(path, why);
  }
  StoreOpenResult result;
  result.status = StoreOpenStatus::Ok;
  const int moved = MoveIntoPlace(building, path);
  RemoveDatabaseFiles(building);
  if (moved != 0 && moved != EEXIST) return CannotOpen(path, SystemErrorText(moved));
  result.created = moved == 0;
  SyncFolder(folder);
  return result;
}

// Whether reading the registry needs a file that cannot be made: a
// registry that keeps a write-ahead log is read through a shared-memory
// file beside it, which SQLite makes when it is missing.
bool ReadingNeedsMissingFile(const std::string& path) {
  const std::string header = [&path] {
    char bytes[20] = {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::string();
    const std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    return std::string(bytes, got);
  }();
  const bool writeAheadLog = header.size() == 20 && header[18] == 2 && header[19] == 2;
  struct stat info {};
  return writeAheadLog &&
         (::stat((path + "-shm").c_str(), &info) != 0 ||
          ::stat((path + "-wal").c_str(), &info) != 0) &&
         ::access(FolderOf(path).c_str(), W_OK | X_OK) != 0;
}

StoreOpenResult CannotReadWithoutWriting(const std::string& path) {
  return Failure(StoreOpenStatus::ReadOnly,
                 "The registry " + Quoted(path) +
                     " cannot be read: it keeps a write-ahead log, which is read through the "
                     "files " +
                     Quoted(path + "-wal") + " and " + Quoted(path + "-shm") +
                     ", and its folder is read-only, so they cannot be made.");
}

// Looks at the tables and the roots through db, opened here so that it
// cannot write.
StoreOpenResult CheckRegistry(const std::string& path, Database& db) {
  int rc = db.Open(path, SQLITE_OPEN_READONLY);
  if (rc == SQLITE_OK) rc = ConfigureConnection(db, false);
  if (rc != SQLITE_OK && ReadingNeedsMissingFile(path)) return CannotReadWithoutWriting(path);
  if (rc != SQLITE_OK) return CannotOpen(path, Cause(db, rc));
  int why = SQLITE_OK;
  if (HasRegistrySchema(db, &why)) {
    StoreOpenResult result;
    result.status = StoreOpenStatus::Ok;
    return result;
  }
  if (why != SQLITE_OK && ReadingNeedsMissingFile(path)) return CannotReadWithoutWriting(path);
  if (why == SQLITE_OK || (why & 0xFF) == SQLITE_CORRUPT || (why & 0xFF) == SQLITE_NOTADB ||
      (why & 0xFF) == SQLITE_ERROR) {
    return NotARegistry(path, "it is damaged");
  }
  return CannotOpen(path, Cause(db, why));
}

// Looks at the tables and the roots without any chance of writing.
StoreOpenResult CheckRegistryReadOnly(const std::string& path) {
  Database db;
  return CheckRegistry(path, db);
}

// Opens the registry through a connection that cannot write.
StoreOpenResult OpenRegistryFileForReading(const std::string& path) {
  if (::access(path.c_str(), R_OK) != 0) return CannotOpen(path, SystemErrorText(errno));
  std::unique_ptr<Store> store = NewStore();
  StoreOpenResult result = CheckRegistry(path, store->db);
  if (result.status != StoreOpenStatus::Ok) return result;
  store->readOnly = true;
  store->AcceptOwnChanges();
  RecordOwnFiles(*store, path);
  InstallStore(std::move(store));
  return result;
}

StoreOpenResult OpenRegistryFile(const std::string& path) {
  if (::access(path.c_str(), R_OK | W_OK) != 0) {
    if (IsPermissionError(errno)) return ReadOnly(path);
    return CannotOpen(path, SystemErrorText(errno));
  }
  // The journal files live beside the registry.
  if (::access(FolderOf(path).c_str(), W_OK | X_OK) != 0) return ReadOnly(path);

  // Everything is checked through a connection that cannot write: switching
  // to the WAL journal alone rewrites the file's header.
  const StoreOpenResult checked = CheckRegistryReadOnly(path);
  if (checked.status != StoreOpenStatus::Ok) return checked;

  std::unique_ptr<Store> store = NewStore();
  int rc = store->db.Open(path, SQLITE_OPEN_READWRITE);
  if (rc != SQLITE_OK) return CannotOpen(path, Cause(store->db, rc));
  if (sqlite3_db_readonly(store->db.Raw(), "main") == 1) return ReadOnly(path);
  rc = ConfigureConnection(store->db, true);
  if (rc != SQLITE_OK) {
    if ((rc & 0xFF) == SQLITE_READONLY) return ReadOnly(path);
    return CannotOpen(path, Cause(store->db, rc));
  }
  // Another program may have replaced the file in between.
  if (!HasRegistrySchema(store->db)) return CannotOpen(path, "it changed while it was opened");
  store->AcceptOwnChanges();
  RecordOwnFiles(*store, path);
  InstallStore(std::move(store));
  StoreOpenResult result;
  result.status = StoreOpenStatus::Ok;
  return result;
}

StoreOpenResult OpenInMemory(const RegistrySeed* seed, std::size_t seedCount) {
  std::unique_ptr<Store> store = NewStore();
  int rc = store->db.Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (rc == SQLITE_OK) rc = ConfigureConnection(store->db, false);
  if (rc == SQLITE_OK) rc = store->db.Execute("BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) rc = CreateRegistrySchema(store->db);
  if (rc == SQLITE_OK && !SeedStore(*store, seed, seedCount)) rc = SQLITE_ABORT;
  if (rc == SQLITE_OK) rc = CommitTransaction(*store);
  if (rc != SQLITE_OK) {
    return CannotOpen(":memory:", rc == SQLITE_ABORT ? std::string("the seed is malformed")
                                                     : store->db.LastErrorText());
  }
  store->AcceptOwnChanges();
  InstallStore(std::move(store));
  StoreOpenResult result;
  result.status = StoreOpenStatus::Ok;
  result.created = true;
  return result;
}

StoreOpenResult OpenOrCreate(const std::string& path, const RegistrySeed* seed,
                             std::size_t seedCount, bool forReading) {
  if (path.empty()) return CannotOpen(path, "no file name was given");
  if (path == ":memory:") return OpenInMemory(seed, seedCount);
  bool created = false;
  std::string detail;
  FileKind kind = InspectRegistryFile(path, &detail);
  if (kind == FileKind::Missing) {
    StoreOpenResult made = CreateRegistryFile(path, seed, seedCount);
    if (made.status != StoreOpenStatus::Ok) return made;
    created = made.created;
    kind = InspectRegistryFile(path, &detail);
  }
  switch (kind) {
    case FileKind::Registry: {
      StoreOpenResult result =
          forReading ? OpenRegistryFileForReading(path) : OpenRegistryFile(path);
      result.created = created && result.status == StoreOpenStatus::Ok;
      return result;
    }
    case FileKind::Missing:
      return CannotOpen(path, "it vanished while it was being created");
    case FileKind::Folder:
      return NotARegistry(path, "it is a folder");
    case FileKind::NotAFile:
      return NotARegistry(path, "it is a device or pipe");
    case FileKind::Empty:
      return NotARegistry(path, "it is an empty file");
    case FileKind::NotADatabase:
      return NotARegistry(path, "it is not a database file");
    case FileKind::OtherDatabase:
      return NotARegistry(path, "it is a database of another program");
    case FileKind::NewerRegistry:
      return NotARegistry(path, "it was written by a newer Hivepad");
    case FileKind::Truncated:
      return NotARegistry(path, "it is truncated");
    case FileKind::Unreadable:
      break;
  }
  return CannotOpen(path, detail);
}

}  // namespace

StoreOpenResult RegistryStoreOpen(const std::string& path, const RegistrySeed* seed,
                                  std::size_t seedCount) {
  try {
    RegistryStoreClose();
    return OpenOrCreate(path, seed, seedCount, false);
  } catch (...) {
    return CannotOpen(path, "out of memory");
  }
}

StoreOpenResult RegistryStoreOpenForReading(const std::string& path, const RegistrySeed* seed,
                                            std::size_t seedCount) {
  try {
    RegistryStoreClose();
    return OpenOrCreate(path, seed, seedCount, true);
  } catch (...) {
    return CannotOpen(path, "out of memory");
  }
}

bool RegistryStoreReadOnly() {
  const Store* store = ActiveStore();
  return store != nullptr && store->readOnly;
}

void RegistryStoreClose() {
  try {
    std::unique_ptr<Store> store = TakeStore();
    std::string reason;
    if (store != nullptr) CommitOpenTransaction(*store, &reason);
  } catch (...) {
    // Closing cannot fail further; the store is gone either way.
  }
}

void RegistryStoreBeginGroup() {
  if (Store* store = ActiveStore()) store->groupMode = true;
}

GroupCommit RegistryStoreCommitGroup() {
  GroupCommit result;
  Store* store = ActiveStore();
  if (store == nullptr) return result;
  store->groupMode = false;
  try {
    result.saved = CommitOpenTransaction(*store, &result.reason);
  } catch (...) {
    // Only texts allocate here; whatever is still pending is dropped.
    if (store->db.InTransaction()) store->db.Execute("ROLLBACK");
    store->ForgetEverything();
    result.saved = false;
  }
  return result;
}

void RegistryStoreRollbackGroup() {
  Store* store = ActiveStore();
  if (store == nullptr) return;
  store->groupMode = false;
  try {
    RollbackOpenTransaction(*store);
  } catch (...) {
    // Checking the handles afterwards is all that can fail; they are
    // checked again on their next use.
  }
}

bool RegistryStoreGroupOpen() {
  const Store* store = ActiveStore();
  return store != nullptr && store->groupMode;
}

void RegistryStoreFailNextCommit() {
  if (Store* store = ActiveStore()) store->failNextCommit = true;
}
