// The open registry store: its connection, its handles, what changed, and
// whether writes are being grouped.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/store/change_log.h"
#include "platform/store/database.h"
#include "platform/store/handle_table.h"
#include "platform/store/history_state.h"
#include "platform/store/key_lists.h"
#include "platform/store/name_cache.h"

// A number of its own for each store made in this program.
std::uint64_t NextStoreSerial();

struct Store {
  // Tells this store's change stamps from those of the stores before it.
  std::uint64_t serial = NextStoreSerial();
  Database db;
  HandleTable handles;
  ChangeLog changes;
  bool groupMode = false;
  // Opened for reading only: SQLite refuses every write.
  bool readOnly = false;
  // The registry's files as they were when it was opened (RecordOwnFiles).
  struct FileIdentity {
    dev_t device;
    ino_t inode;
  };
  std::vector<FileIdentity> ownFiles;
  // Inside a group, reads share one read transaction until the group ends
  // or its first write: a transaction per statement would cost file locking
  // calls on every read.
  bool groupReading = false;
  // Grows whenever another connection is seen to have changed the file;
  // handles then check that their keys still exist.
  std::uint64_t outsideEpoch = 1;
  std::int64_t knownDataVersion = 0;
  // For each key, an open handle that has read its subkey list, so that a
  // path through that key is resolved from the list without a query.
  std::unordered_map<std::int64_t, OpenKey*> listedKeys;
  NameCache resolvedNames;
  // The names of the path being opened, kept to spare an allocation a call.
  std::vector<std::u16string_view> pathNames;

  // Set when SQLite rolled the whole group back by itself: why. The group's
  // commit then reports its writes as lost.
  std::string lostGroupReason;
  bool failNextCommit = false;  // RegistryStoreFailNextCommit
  // In a write transaction: the next key id to give and the one the file
  // holds (key_rows.h); 0 before the first key made.
  std::int64_t nextKeyId = 0;
  std::int64_t savedKeyId = 0;
  // In a write transaction: the key a value was last written to, known to
  // exist, and the next place for a value in it (0: none known), so that a
  // run of values set in one key checks the key once. Forgotten when the
  // transaction ends, when keys are deleted and when a write is undone.
  std::int64_t valueKey = 0;
  std::int64_t valueKeyNextSeq = 0;
  // Inside a group's read transaction, lists are read through these.
  ListScan childScan{Sql::ScanChildren};
  ListScan valueScan{Sql::ScanValues};
  StoreHistory history;

  // Notices changes made by other connections since the last look. Inside
  // a transaction the view cannot change; outside one it starts and ends a
  // read, so that the file's latest commit is seen.
  void NoticeOutsideChanges();
  // Every list and every handle is checked again: after a rollback, keys
  // this program made may be gone.
  void ForgetEverything() {
    valueKey = 0;

    ++outsideEpoch;
    changes.RecordEverything();
  }
  // Takes the file's state after this connection's own commit as known.
  void AcceptOwnChanges() { knownDataVersion = db.DataVersion(); }
  // In a write transaction (of a group or of one call): what was read in
  // it stands until the transaction ends.
  bool Writing() const { return db.InTransaction() && !groupReading; }
  // In a group, opens the shared read transaction if none is open.
  void BeginGroupReading();
  // The group's read transaction is about to end, or to start writing.
  void EndGroupReading() {
    groupReading = false;
    childScan.Stop(db);
    valueScan.Stop(db);
  }
  // The scan to read a list through, when reads share a transaction.
  ListScan* Scan(ListScan& scan) { return groupReading && db.InTransaction() ? &scan : nullptr; }
};

// Notes which files are the registry's own (its database, log and shared
// memory, as far as they exist), by device and inode, so that they are
// recognised under any name they get later.
void RecordOwnFiles(Store& store, const std::string& path);

// The open store, or null when none is open.
Store* ActiveStore();
void InstallStore(std::unique_ptr<Store> store);
std::unique_ptr<Store> TakeStore();

// Maps an SQLite result code to a registry result, and remembers why a
// failure of the store happened (RegistryStoreLastFailure).
LONG RegistryError(int sqliteCode);

// A phrase for the user on why SQLite failed with this code; for a failed
// read or write of a file, with the cause the system gave the open store.
std::string FailureReason(int sqliteCode);
// The cause the system gave for the store's last failed file access (the
// disk is full, permission denied, ...), or otherwise when it gave none.
std::string SystemCause(const Store* store, const char* otherwise);
// Replaces the reason RegistryStoreLastFailure gives.
void SetLastFailure(const std::string& reason);

// How long a writer waits for another program (RegistryStoreSetWriteWait).
int WriteWaitMilliseconds();
