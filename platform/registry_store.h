// Opening, grouping and closing the registry store behind registry.h.
//
// One database file is the device's registry. Writes made while one user
// action runs can be grouped into one transaction that commits when the
// program goes idle (and always on close), so that an import or a paste is
// fast and all-or-nothing and a crash loses at most the action in progress.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

// One entry of a registry seed: the default content of a new registry, and
// the fixtures of the tests.
//   key:  full path with the root's name, e.g. u"HKEY_LOCAL_MACHINE\\Comm".
//   name: the value's name (u"" for the unnamed value), or null for a key
//         without a value in this entry.
//   text: REG_SZ and REG_EXPAND_SZ: the string (stored with its terminator);
//         REG_MULTI_SZ: the strings separated by '\n' (stored each with its
//         terminator and a final empty string); REG_BINARY and every other
//         type but REG_DWORD: hexadecimal digits, blanks allowed between bytes.
//   number: REG_DWORD's value.
struct RegistrySeed {
  const WCHAR* key;
  const WCHAR* name;
  DWORD type;
  const WCHAR* text;
  DWORD number;
};

enum class StoreOpenStatus {
  Ok,
  NotARegistry,  // the file exists and is something else: left untouched
  ReadOnly,      // the file or its folder cannot be written
  CannotOpen,    // any other failure (missing folder, I/O error)
};

struct StoreOpenResult {
  StoreOpenStatus status = StoreOpenStatus::CannotOpen;
  std::string message;   // a sentence for the user when status is not Ok
  bool created = false;  // a new registry file was made
};

// Opens (or creates) the registry at path, UTF-8; ":memory:" gives a private
// in-memory registry. A new registry receives the seed entries unless seed is
// null, and is made under a temporary name and renamed into place, so a
// half-made registry never carries the name. Missing folders are created.
// A file that is anything but a Hivepad registry (another database, text,
// an empty file, a truncated registry, a folder) is only read, never
// written: NotARegistry. Closes any store opened before.
StoreOpenResult RegistryStoreOpen(const std::string& path, const RegistrySeed* seed,
                                  std::size_t seedCount);

// Opens the registry at path for reading only, through a connection that
// cannot write: a registry the user may only read (a read-only file, folder
// or medium) can be shown, searched and exported; every write fails with
// ERROR_ACCESS_DENIED. A missing registry is created first, as by
// RegistryStoreOpen. ReadOnly, saying so, when SQLite cannot read the
// registry without writing: it keeps a write-ahead log whose files are
// missing, and its folder does not let them be made.
StoreOpenResult RegistryStoreOpenForReading(const std::string& path, const RegistrySeed* seed,
                                            std::size_t seedCount);

// Whether the open store was opened for reading only.
bool RegistryStoreReadOnly();

// Adds seed entries to the open store (tests build their fixtures with it),
// all in one step. Returns false, having written nothing, when an entry is
// malformed (unknown root name, bad path, bad hexadecimal digits).
bool RegistryStoreSeed(const RegistrySeed* seed, std::size_t seedCount);

// Commits pending grouped writes and closes the store; open handles become
// invalid.
void RegistryStoreClose();

// Grouping: writes after RegistryStoreBeginGroup share one transaction until
// RegistryStoreCommitGroup; it begins at the group's first write, so an idle
// program holds no lock. A failed call inside a group undoes only itself.
// Reads of a group share one read transaction too (ended by the commit),
// sparing the file locking of a transaction per call. Without an open
// group every write commits at once, and every call sees what other
// programs have committed.
void RegistryStoreBeginGroup();

// What became of a group's writes.
struct GroupCommit {
  bool saved = true;   // false: none of the group's writes were kept
  std::string reason;  // when not saved: why, a phrase for the user
};

// Ends the group: commits its writes, or, when that fails (a full disk, a
// file made read-only, an I/O error, another program holding the registry
// too long), keeps none of them and says why.
GroupCommit RegistryStoreCommitGroup();

// Ends the group keeping none of its writes: for a user action that fails
// halfway.
void RegistryStoreRollbackGroup();

// Whether a group is open: begun and not yet committed or rolled back.
bool RegistryStoreGroupOpen();

// A writer that finds another program writing waits for it this long
// before its call fails (default kDefaultWriteWaitMs). Applies to the open
// store and to those opened later.
constexpr int kDefaultWriteWaitMs = 120000;
void RegistryStoreSetWriteWait(int milliseconds);

// A flag that a signal handler sets when the program is asked to end. Once
// it is nonzero, a call waiting for another program gives up at once and a
// statement in progress stops, both failing, so that the program can roll
// its group back and end without waiting. Null (the default): nothing stops
// the store's calls.
void RegistryStoreStopWhen(const volatile std::sig_atomic_t* flag);

// Why the last registry call that failed for the store's sake (not for a
// missing key or a bad argument) failed, a phrase for the user; "" if none
// has.
std::string RegistryStoreLastFailure();

// A number that changes whenever what the registry holds may have changed
// since it was last asked: this program's writes, another program's commits,
// a rolled-back group, another store opened. Two equal stamps mean nothing
// changed in between, so a walk stopped at the first may go on from there
// at the second. 0 when no store is open.
std::uint64_t RegistryStoreChangeStamp();

// For tests: the next group commit fails as one on a full disk does.
void RegistryStoreFailNextCommit();

// Whether path names the open registry's database file or one of its
// journal files: the same file, through any name or link, or a journal's
// name in the registry's folder even while that journal does not exist. A
// reader or writer of other files refuses these: nothing but the store may
// open them. False when no store is open and for an in-memory store.
bool RegistryStoreOwnsFile(const std::string& path);

// ---- The registry's history: undo and redo -----------------------------------------
// Every write is recorded in the registry file, in the same transaction as
// the write, under a step: one user action. Undo takes back the latest step
// not undone, whoever made it; redo makes the earliest undone step again; a
// new step drops every undone one. The history outlives the program and is
// shared by every program that opens the file.

// One user action: every write while the outermost action is open belongs
// to one step named what (e.g. u"Delete Key"). Actions nest; the inner ones
// join the outer step. Writes outside any action make a step named
// u"Change" per transaction (per group, when writes are grouped).
class RegistryStoreAction {
 public:
  explicit RegistryStoreAction(std::u16string_view what);
  ~RegistryStoreAction();
  RegistryStoreAction(const RegistryStoreAction&) = delete;
  RegistryStoreAction& operator=(const RegistryStoreAction&) = delete;
};

// The name steps are recorded under (default u"hivepad").
void RegistryStoreSetProgramName(std::u16string_view program);

struct RegistryHistoryStep {
  std::int64_t id = 0;
  std::int64_t madeAt = 0;  // seconds since 1970
  std::u16string program;
  std::u16string what;
  bool undone = false;      // can be redone
  std::uint64_t bytes = 0;  // the size of its record
  // The key the step touched first, for showing it after an undo or redo:
  // the key a value was written in, or the parent of a key made or deleted
  // (e.g. u"HKEY_LOCAL_MACHINE\\Comm"). Empty when it is gone.
  std::u16string touchedPath;
};

// Undoes up to steps steps, latest first, all in one transaction (a
// savepoint inside a group); done receives them in the order undone.
// ERROR_NO_MORE_ITEMS, changing nothing, when there is nothing to undo.
LONG RegistryStoreUndo(int steps, std::vector<RegistryHistoryStep>* done);
// The same for redo, earliest undone step first.
LONG RegistryStoreRedo(int steps, std::vector<RegistryHistoryStep>* done);
// The steps, latest first. The next undo takes the first one not undone;
// the next redo the last one undone.
LONG RegistryStoreHistory(std::vector<RegistryHistoryStep>* steps);
// Forgets every step.
LONG RegistryStoreClearHistory();

// The history keeps the latest steps up to maxBytes of records and at most
// maxSteps steps, dropping the oldest; the latest step always stays.
struct RegistryHistoryLimits {
  std::uint64_t maxBytes = 64u * 1024u * 1024u;
  std::uint32_t maxSteps = 1000;
};
LONG RegistryStoreHistoryLimits(RegistryHistoryLimits* limits);
// Applies at once: older steps beyond the new bound are dropped.
LONG RegistryStoreSetHistoryLimits(const RegistryHistoryLimits& limits);

// The default location: $XDG_DATA_HOME/hivepad/registry.db, or
// ~/.local/share/hivepad/registry.db.
std::string RegistryStoreDefaultPath();
