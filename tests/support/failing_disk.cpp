/*
 * Wraps SQLite's "unix" VFS in a layer that forwards each call to it, except that log writes, log
 * syncs and shared-memory mappings first ask a counter whether to fail. The Fail functions and
 * Heal set these process-wide counters, and Open marks which files are logs. Install has to run
 * before the connections that are to be affected are opened. HeldOpen and QueryAfterCrash open
 * through the default VFS, so they pass through the layer too once it is installed.
 */
#include "tests/support/failing_disk.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace failing_disk {
namespace {

// Failures still to come: a positive count runs down to 0, 0 lets calls through, and a negative
// one stays until it is set again.
std::atomic<int> syncsToFail{0};
std::atomic<int> writesToFail{0};
std::atomic<int> mapsToFail{0};
// Running totals that Heal leaves alone, so a test that heals and goes on should compare
// differences.
std::atomic<int> failedSyncs{0};
std::atomic<int> failedWrites{0};

// Null until Install has run, which also makes it the mark that the layer is in place.
sqlite3_vfs* lower = nullptr;
// Static because SQLite keeps the pointer after registration.
sqlite3_vfs layer;

// Our file record, followed in memory by the lower layer's own.
struct LayerFile {
  // Must stay the first member: SQLite passes a sqlite3_file pointer, and the methods cast it to
  // LayerFile.
  sqlite3_file base;
  // Allocated by Open with the size the lower VFS asks for, and freed by Close.
  sqlite3_file* lower;
  bool isLog;
};

sqlite3_file* Lower(sqlite3_file* file) {
  return reinterpret_cast<LayerFile*>(file)->lower;
}

// Takes one failure from the counter: true when this call is to fail.
bool TakeFailure(std::atomic<int>& counter) {
  int left = counter.load();
  while (left != 0) {
    if (left < 0) return true;
    // A failed exchange reloads left and the loop decides again, so two threads cannot take the
    // same failure. With a count of 2, the first two calls return true and the third false.
    if (counter.compare_exchange_weak(left, left - 1)) return true;
  }
  return false;
}

int Close(sqlite3_file* file) {
  sqlite3_file* inner = Lower(file);
  // The lower file is closed before its memory is freed, since xClose still works on that memory.
  const int rc = inner->pMethods != nullptr ? inner->pMethods->xClose(inner) : SQLITE_OK;
  sqlite3_free(inner);
  return rc;
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  return Lower(file)->pMethods->xRead(Lower(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  // isLog is tested first, so writes to other files do not use up a failure. The lower layer is
  // not called, which leaves the log as it was.
  if (reinterpret_cast<LayerFile*>(file)->isLog && TakeFailure(writesToFail)) {
    ++failedWrites;
    errno = ENOSPC;
    return SQLITE_FULL;
  }
  return Lower(file)->pMethods->xWrite(Lower(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  return Lower(file)->pMethods->xTruncate(Lower(file), size);
}
int Sync(sqlite3_file* file, int flags) {
  // Only the sync is refused: frames written before it remain in the log file and can still be
  // read.
  if (reinterpret_cast<LayerFile*>(file)->isLog && TakeFailure(syncsToFail)) {
    ++failedSyncs;
    errno = EIO;
    return SQLITE_IOERR_FSYNC;
  }
  return Lower(file)->pMethods->xSync(Lower(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
  return Lower(file)->pMethods->xFileSize(Lower(file), size);
}
int Lock(sqlite3_file* file, int level) {
  return Lower(file)->pMethods->xLock(Lower(file), level);
}
int Unlock(sqlite3_file* file, int level) {
  return Lower(file)->pMethods->xUnlock(Lower(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
  return Lower(file)->pMethods->xCheckReservedLock(Lower(file), out);
}
int FileControl(sqlite3_file* file, int op, void* argument) {
  return Lower(file)->pMethods->xFileControl(Lower(file), op, argument);
}
int SectorSize(sqlite3_file* file) {
  return Lower(file)->pMethods->xSectorSize(Lower(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
  return Lower(file)->pMethods->xDeviceCharacteristics(Lower(file));
}
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
  // No isLog test here, because SQLite maps shared memory through the database file, not the log.
  // Each call counts, including one that would map a region that already exists.
  if (TakeFailure(mapsToFail)) {
    errno = ENOSPC;
    return SQLITE_IOERR_SHMSIZE;
  }
  return Lower(file)->pMethods->xShmMap(Lower(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
  return Lower(file)->pMethods->xShmLock(Lower(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) {
  Lower(file)->pMethods->xShmBarrier(Lower(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
  return Lower(file)->pMethods->xShmUnmap(Lower(file), deleteFlag);
}
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  return Lower(file)->pMethods->xFetch(Lower(file), offset, amount, out);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
  return Lower(file)->pMethods->xUnfetch(Lower(file), offset, page);
}

// Version 3 tells SQLite that the shared-memory methods and Fetch and Unfetch are there. The
// entries must keep the order of the fields in sqlite3_io_methods.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* own = reinterpret_cast<LayerFile*>(file);
  // SQLite calls xClose after a failed open only if the methods are set, so they stay null until
  // the lower file is open. Otherwise Close would run on a lower file already freed below.
  own->base.pMethods = nullptr;
  own->lower = static_cast<sqlite3_file*>(sqlite3_malloc(lower->szOsFile));
  if (own->lower == nullptr) return SQLITE_NOMEM;
  // Zeroed so that a null pMethods after a failed xOpen reliably means there is nothing to close.
  std::memset(own->lower, 0, static_cast<std::size_t>(lower->szOsFile));
  // The open flags tell the log from other files; the name is not looked at.
  own->isLog = (flags & SQLITE_OPEN_WAL) != 0;
  const int rc = lower->xOpen(lower, name, own->lower, flags, outFlags);
  if (rc != SQLITE_OK) {
    // The lower layer may have set its methods; closing is then its job.
    if (own->lower->pMethods != nullptr) own->lower->pMethods->xClose(own->lower);
    sqlite3_free(own->lower);
    own->lower = nullptr;
    return rc;
  }
  own->base.pMethods = &kMethods;
  return SQLITE_OK;
}

// This and the following methods pass lower instead of the VFS they were called with, because the
// lower methods may rely on fields of their own VFS that layer replaces, such as pAppData and
// szOsFile.
int Delete(sqlite3_vfs*, const char* name, int syncFolder) {
  return lower->xDelete(lower, name, syncFolder);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return lower->xAccess(lower, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return lower->xFullPathname(lower, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
  return lower->xDlOpen(lower, name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
  lower->xDlError(lower, size, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* name))(void) {
  return lower->xDlSym(lower, handle, name);
}
void DlClose(sqlite3_vfs*, void* handle) {
  lower->xDlClose(lower, handle);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
  return lower->xRandomness(lower, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
  return lower->xSleep(lower, microseconds);
}
int CurrentTime(sqlite3_vfs*, double* out) {
  return lower->xCurrentTime(lower, out);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
  return lower->xGetLastError(lower, size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return lower->xCurrentTimeInt64(lower, out);
}
int SetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
  return lower->xSetSystemCall(lower, name, call);
}
sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs*, const char* name) {
  return lower->xGetSystemCall(lower, name);
}
const char* NextSystemCall(sqlite3_vfs*, const char* name) {
  return lower->xNextSystemCall(lower, name);
}

}  // namespace

void Install() {
  // Copying over layer a second time would wipe the pNext link by which SQLite chains its
  // registered VFSes.
  if (lower != nullptr) return;
  sqlite3_initialize();
  lower = sqlite3_vfs_find("unix");
  // The copy keeps the version and the path limit of the lower VFS; what must differ is replaced
  // below.
  layer = *lower;
  // SQLite reserves this many bytes for each file it passes to Open.
  layer.szOsFile = static_cast<int>(sizeof(LayerFile));
  layer.zName = "failing-disk";
  layer.pAppData = nullptr;
  layer.pNext = nullptr;
  layer.xOpen = Open;
  layer.xDelete = Delete;
  layer.xAccess = Access;
  layer.xFullPathname = FullPathname;
  layer.xDlOpen = DlOpen;
  layer.xDlError = DlError;
  layer.xDlSym = DlSym;
  layer.xDlClose = DlClose;
  layer.xRandomness = Randomness;
  layer.xSleep = Sleep;
  layer.xCurrentTime = CurrentTime;
  layer.xGetLastError = GetLastError;
  layer.xCurrentTimeInt64 = CurrentTimeInt64;
  layer.xSetSystemCall = SetSystemCall;
  layer.xGetSystemCall = GetSystemCall;
  layer.xNextSystemCall = NextSystemCall;
  sqlite3_vfs_register(&layer, 1);
}

// The count replaces what was left of an earlier one: 3 and then 1 leaves one failure.
void FailLogSyncs(int count) {
  syncsToFail = count;
}
void FailLogWrites(int count) {
  writesToFail = count;
}
void FailSharedMemory(int count) {
  mapsToFail = count;
}
void Heal() {
  mapsToFail = 0;
  syncsToFail = 0;
  writesToFail = 0;
}
int FailedSyncs() {
  return failedSyncs;
}
int FailedWrites() {
  return failedWrites;
}

HeldOpen::HeldOpen(const std::string& path) {
  // ready carries one byte from the child once its connection has read; stop carries none, its
  // closing is the message.
  int ready[2] = {-1, -1};
  int stop[2] = {-1, -1};
  if (::pipe(ready) != 0 || ::pipe(stop) != 0) return;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    ::close(stop[1]);
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // One read maps the log's index, as any user of the registry does.
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    const char go = 'r';
    if (::write(ready[1], &go, 1) != 1) ::_exit(1);
    char ignored = 0;
    // read returns 0 only when no write end is left open, which is why the child closed its own
    // copy of stop[1] first.
    while (::read(stop[0], &ignored, 1) > 0) {
    }
    sqlite3_close_v2(db);
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(stop[0]);
  char go = 0;
  // Blocks until the child has finished its first read. Should the child end early, read returns 0
  // instead of hanging, since the parent has closed its own write end.
  if (child > 0 && ::read(ready[0], &go, 1) == 1) child_ = child;
  ::close(ready[0]);
  stop_ = stop[1];
}

HeldOpen::~HeldOpen() {
  // Closing comes before waiting: the child ends only after this, so the other order would block
  // forever.
  if (stop_ >= 0) ::close(stop_);
  if (child_ > 0) ::waitpid(child_, nullptr, 0);
}

std::int64_t QueryAfterCrash(const std::string& path, const char* sql) {
  namespace fs = std::filesystem;
  // With the pid, this gives each call its own folder: the first call in process 1234 uses
  // hivepad-crash-1234-1.
  static int copies = 0;
  const fs::path folder =
      fs::temp_directory_path() /
      ("hivepad-crash-" + std::to_string(::getpid()) + "-" + std::to_string(++copies));
  fs::create_directories(folder);
  const std::string copied = (folder / "registry.db").string();
  fs::copy_file(path, copied);
  // There may be no log, for instance after a checkpoint on the last close; the database file then
  // holds everything.
  if (fs::exists(path + "-wal")) fs::copy_file(path + "-wal", copied + "-wal");
  std::int64_t result = -1;
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  // The chain stops at the first step that fails. A query without rows also leaves -1, while a
  // NULL in the first column reads as 0.
  if (sqlite3_open_v2(copied.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    result = sqlite3_column_int64(statement, 0);
  }
  // Both calls accept null, so they also clean up after a failed open or prepare. The statement
  // goes first, so that the connection closes at once and the files can be removed.
  sqlite3_finalize(statement);
  sqlite3_close_v2(db);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return result;
}

}  // namespace failing_disk
