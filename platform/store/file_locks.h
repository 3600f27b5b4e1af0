// The locks SQLite takes on the registry's files.
//
// SQLite's unix VFS locks a database with the system's record locks
// (F_SETLK). Those belong to the process, and closing any descriptor of the
// file anywhere in the process drops them all: a file dialog that glances at
// the registry's folder, or any library that opens and closes the file,
// would leave the store writing without its locks, and another program
// could then take the database over (delete the WAL in use, or write at the
// same time).
//
// The store therefore hands SQLite an fcntl of its own. Every lock of one
// file (database or -shm) is taken on one open-file-description lock
// (F_OFD_SETLK), held by a descriptor that only this file opens and closes:
// - another descriptor's close does not touch it;
// - within the process there is still one lock owner per file, as with
//   record locks, so SQLite's own bookkeeping of the locks of several
//   connections in one process (the store's check connection, a test's
//   second connection) holds unchanged;
// - between processes, open-file-description locks and record locks
//   conflict with each other, so a program that still uses record locks (an
//   older Hivepad, the sqlite3 shell) and this one exclude each other.
// Where the kernel or the file system refuses such locks (EINVAL), that
// file keeps record locks on SQLite's own descriptors, as before.
#pragma once

// Installs the locks into SQLite's unix VFS; only the first call acts. Must
// run before the first connection is opened.
void InstallDescriptionLocks();

// For tests: whether a lock taken from now on by a file not yet locked uses
// open-file-description locks (true, the default) or falls back to record
// locks, as on a system that refuses the former.
void SetDescriptionLocksForTesting(bool enabled);

// For tests: how many files are locked through a descriptor of the store's
// own at the moment.
int DescriptionLockedFileCount();
