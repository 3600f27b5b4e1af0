#include "platform/store/file_locks.h"

#include <fcntl.h>
#include <pthread.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

namespace {

using FcntlCall = int (*)(int, int, ...);
using CloseCall = int (*)(int);

FcntlCall systemFcntl = nullptr;
CloseCall systemClose = nullptr;
bool descriptionLocksEnabled = true;

struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

// A file that SQLite has locked, and the descriptor its locks are held on.
struct LockedFile {
  FileId id;
  int lockFd = -1;  // -1: record locks on SQLite's own descriptors
};

// A descriptor of SQLite's that has asked for a lock, and its file.
struct SqliteDescriptor {
  int fd = -1;
  FileId id;
};

std::mutex tableMutex;
std::vector<LockedFile> lockedFiles;
std::vector<SqliteDescriptor> descriptors;

LockedFile* FindFile(const FileId& id) {
  for (LockedFile& file : lockedFiles) {
    if (file.id == id) return &file;
  }
  return nullptr;
}

bool SameFile(int fd, const FileId& id) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && FileId{info.st_dev, info.st_ino} == id;
}

// A descriptor of the file behind fd with an open file description of its
// own, so that no descriptor SQLite or anything else opens or closes can
// take its locks away. Opened for writing where the file allows it: write
// locks need it.
int OpenLockDescriptor(int fd, const FileId& id) {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  int lockFd = ::open(link.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (lockFd < 0) lockFd = ::open(link.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  // Without /proc, a duplicate shares SQLite's description: still immune
  // to every other descriptor's close.
  if (lockFd < 0) lockFd = systemFcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (lockFd >= 0 && !SameFile(lockFd, id)) {
    systemClose(lockFd);
    return -1;
  }
  return lockFd;
}

// Whether the kernel and the file system take open-file-description locks
// on this descriptor: asking which lock would conflict changes nothing.
bool TakesDescriptionLocks(int lockFd) {
  struct flock probe {};
  probe.l_type = F_RDLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = 0;
  probe.l_len = 1;
  return systemFcntl(lockFd, F_OFD_GETLK, &probe) == 0;
}

// The descriptor to take fd's locks on: the file's own lock descriptor, or
// -1 for record locks on fd itself. Caller holds tableMutex.
int LockDescriptorFor(int fd) {
  for (const SqliteDescriptor& known : descriptors) {
    if (known.fd == fd) {
      const LockedFile* file = FindFile(known.id);
      return file != nullptr ? file->lockFd : -1;
    }
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) return -1;
  const FileId id{info.st_dev, info.st_ino};
  LockedFile* file = FindFile(id);
  if (file == nullptr) {
    LockedFile made{id, -1};
    if (descriptionLocksEnabled) {
      made.lockFd = OpenLockDescriptor(fd, id);
      if (made.lockFd >= 0 && !TakesDescriptionLocks(made.lockFd)) {
        systemClose(made.lockFd);
        made.lockFd = -1;
      }
    }
    lockedFiles.push_back(made);
    file = &lockedFiles.back();
  }
  descriptors.push_back({fd, id});
  return file->lockFd;
}

int LockCall(int fd, int command, struct flock* lock) {
  int ownCommand = 0;
  switch (command) {
    case F_SETLK:
      ownCommand = F_OFD_SETLK;
      break;
    case F_SETLKW:
      ownCommand = F_OFD_SETLKW;
      break;
    default:
      ownCommand = F_OFD_GETLK;
      break;
  }
  int lockFd = -1;
  {
    std::lock_guard<std::mutex> guard(tableMutex);
    lockFd = LockDescriptorFor(fd);
  }
  if (lockFd < 0) return systemFcntl(fd, command, lock);
  // Open-file-description locks ask for a process id of 0.
  struct flock own = *lock;
  own.l_pid = 0;
  const int result = systemFcntl(lockFd, ownCommand, &own);
  if (result == 0 && command == F_GETLK) *lock = own;
  return result;
}

int StoreFcntl(int fd, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  if (command == F_SETLK || command == F_SETLKW || command == F_GETLK) {
    return LockCall(fd, command, static_cast<struct flock*>(argument));
  }
  return systemFcntl(fd, command, argument);
}

// SQLite closes a descriptor only once none of its connections in the
// process holds a lock of the file; the file's lock descriptor goes with
// the last of them, which drops what SQLite leaves to the close (the
// shared memory's "someone is here" lock).
int StoreClose(int fd) {
  int lockFd = -1;
  {
    std::lock_guard<std::mutex> guard(tableMutex);
    for (auto known = descriptors.begin(); known != descriptors.end(); ++known) {
      if (known->fd != fd) continue;
      const FileId id = known->id;
      descriptors.erase(known);
      bool stillUsed = false;
      for (const SqliteDescriptor& other : descriptors) stillUsed = stillUsed || other.id == id;
      if (!stillUsed) {
        for (auto file = lockedFiles.begin(); file != lockedFiles.end(); ++file) {
          if (file->id != id) continue;
          lockFd = file->lockFd;
          lockedFiles.erase(file);
          break;
        }
      }
      break;
    }
  }
  if (lockFd >= 0) systemClose(lockFd);
  return systemClose(fd);
}

// A child made by fork holds no lock of its own, as with record locks: the
// inherited lock descriptors share the parent's locks, so the child lets go
// of them without touching the parent's.
void LockTableBeforeFork() {
  tableMutex.lock();
}
void UnlockTableAfterFork() {
  tableMutex.unlock();
}
void ForgetLocksInChild() {
  for (const LockedFile& file : lockedFiles) {
    if (file.lockFd >= 0) systemClose(file.lockFd);
  }
  lockedFiles.clear();
  descriptors.clear();
  tableMutex.unlock();
}

}  // namespace

void InstallDescriptionLocks() {
  static const bool installed = [] {
    sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
    if (vfs == nullptr || vfs->iVersion < 3 || vfs->xGetSystemCall == nullptr) return false;
    systemFcntl = reinterpret_cast<FcntlCall>(vfs->xGetSystemCall(vfs, "fcntl"));
    systemClose = reinterpret_cast<CloseCall>(vfs->xGetSystemCall(vfs, "close"));
    if (systemFcntl == nullptr || systemClose == nullptr) return false;
    pthread_atfork(LockTableBeforeFork, UnlockTableAfterFork, ForgetLocksInChild);
    vfs->xSetSystemCall(vfs, "close", reinterpret_cast<sqlite3_syscall_ptr>(StoreClose));
    vfs->xSetSystemCall(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(StoreFcntl));
    return true;
  }();
  (void)installed;
}

void SetDescriptionLocksForTesting(bool enabled) {
  std::lock_guard<std::mutex> guard(tableMutex);
  descriptionLocksEnabled = enabled;
}

int DescriptionLockedFileCount() {
  std::lock_guard<std::mutex> guard(tableMutex);
  int count = 0;
  for (const LockedFile& file : lockedFiles) count += file.lockFd >= 0 ? 1 : 0;
  return count;
}
