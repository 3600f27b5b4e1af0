// A disk that fails on demand, for tests of what the store reports and
// keeps when the system refuses a write or a sync.
//
// Install() puts a file system layer in front of SQLite's own: every file
// SQLite opens from then on goes through it, unchanged until a failure is
// asked for. Failures touch the write-ahead log only (the file whose name
// ends in "-wal"), where a commit's frames are written and synced, and
// the log's shared-memory index, which opening the registry makes.
#pragma once

#include <cstdint>
#include <string>

namespace failing_disk {

// Makes the layer SQLite's default; later calls change nothing.
void Install();

// The next count syncs of the log fail (-1: every one until Heal), as an
// fsync that reports an input/output error does.
void FailLogSyncs(int count);
// The next count writes to the log fail (-1: every one until Heal), as
// on a full disk.
void FailLogWrites(int count);
// The next count mappings of a shared-memory file fail (-1: every one
// until Heal), as SQLite's growing of that file fails on a full disk.
void FailSharedMemory(int count);
// Every sync, write and mapping succeeds again.
void Heal();

// How many syncs and writes of the log have failed since Install.
int FailedSyncs();
int FailedWrites();

// Another program's connection to a registry file, open while the object
// lives, as the editor's would be: the registry's log then outlives the
// store's own connection instead of being checkpointed away when it closes.
// The connection lives in a child process, so that no connection of this
// process is carried across a later fork.
class HeldOpen {
 public:
  explicit HeldOpen(const std::string& path);
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  ~HeldOpen();

 private:
  int child_ = -1;
  int stop_ = -1;  // closed to let the child end
};

// What a program sees that opens the registry after every program using
// it crashed: the file and its log are copied without the log's index, so
// SQLite rebuilds the index from every complete commit in the log; then
// the first column of the query's first row (-1 on an error).
std::int64_t QueryAfterCrash(const std::string& path, const char* sql);

}  // namespace failing_disk
