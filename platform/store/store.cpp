/*
 * Holds the one open store of the process, with the write wait and the last failure text beside
 * it, and turns SQLite result codes into registry results and phrases for the user. A code passed
 * to RegistryError leaves its phrase behind for RegistryStoreLastFailure. Change stamps come from
 * the store's serial and change count, after a look at the file's data version for commits made by
 * other connections.
 */
#include "platform/store/store.h"

#include "platform/registry.h"
#include "platform/registry_store.h"
#include "platform/store/waiting.h"
#include "platform/text/system_error_text.h"

namespace {

std::unique_ptr<Store>& Slot() {
  static std::unique_ptr<Store> store;
  return store;
}

int& WriteWait() {
  static int milliseconds = kDefaultWriteWaitMs;
  return milliseconds;
}

std::string& LastFailure() {
  static std::string reason;
  return reason;
}

std::string Counted(int count, const char* unit) {
  return std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
}

// Uses the largest unit that divides the time evenly: 120000 gives "2 minutes", 90000 gives "90
// seconds" and 1500 stays "1500 milliseconds".
std::string Duration(int milliseconds) {
  if (milliseconds >= 60000 && milliseconds % 60000 == 0) {
    return Counted(milliseconds / 60000, "minute");
  }
  if (milliseconds >= 1000 && milliseconds % 1000 == 0) {
    return Counted(milliseconds / 1000, "second");
  }
  return Counted(milliseconds, "millisecond");
}

}  // namespace

void Store::NoticeOutsideChanges() {
  if (!db.InTransaction()) {
    // The file's data version is read when a read begins: begin one.
    StatementRun look(db, Sql::DataVersion);
    look.Step();
  }
  const std::int64_t version = db.DataVersion();
  // An unchanged version costs nothing more; a new one raises the epoch and marks everything
  // changed, since the version doesn't tell which keys were touched.
  if (version == knownDataVersion) return;
  knownDataVersion = version;
  ++outsideEpoch;
  changes.RecordEverything();
}

void Store::BeginGroupReading() {
  if (!groupMode || db.InTransaction()) return;
  if (db.Execute("BEGIN") != SQLITE_OK) return;
  groupReading = true;
  // Take the snapshot now, so that what others wrote before it is noticed
  // here; within the transaction nothing else can change.
  std::int64_t next = 0;
  // A plain BEGIN takes no snapshot until the first read, so this query is run for that effect
  // alone and its result is dropped.
  db.QueryInteger("SELECT next FROM registry_key_ids", &next);
  NoticeOutsideChanges();
}

std::uint64_t NextStoreSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

std::uint64_t RegistryStoreChangeStamp() {
  Store* store = ActiveStore();
  if (store == nullptr) return 0;
  // Must come before the count is read, so that the stamp already covers commits by other
  // connections. Serial 1 with count 5 gives 1099511627781; serials start at 1, so 0 is left to
  // mean no open store.
  store->NoticeOutsideChanges();
  // The change count fits well within 40 bits: a trillion writes.
  return store->serial << 40 | store->changes.Now();
}

Store* ActiveStore() {
  return Slot().get();
}

void InstallStore(std::unique_ptr<Store> store) {
  Slot() = std::move(store);
}

// Leaves the slot null, so ActiveStore finds nothing while the caller finishes with the store.
std::unique_ptr<Store> TakeStore() {
  return std::move(Slot());
}

LONG RegistryError(int sqliteCode) {
  switch (sqliteCode & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return ERROR_SUCCESS;
    default:
      break;
  }
  // Compared with the full code, because other constraint failures share its low byte. Returning
  // here keeps the earlier failure text, as a deleted key is no failure of the store.
  if (sqliteCode == SQLITE_CONSTRAINT_FOREIGNKEY) return ERROR_KEY_DELETED;
  LastFailure() = FailureReason(sqliteCode);
  switch (sqliteCode & 0xFF) {
    case SQLITE_NOMEM:
      return ERROR_OUTOFMEMORY;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return ERROR_ACCESS_DENIED;
    default:
      return ERROR_WRITE_FAULT;
  }
}

std::string SystemCause(const Store* store, const char* otherwise) {
  const int error = store != nullptr ? store->db.SystemError() : 0;
  return error != 0 ? SystemErrorText(error) : std::string(otherwise);
}

std::string FailureReason(int sqliteCode) {
  switch (sqliteCode & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "another program kept the registry busy for more than " +
             Duration(WriteWaitMilliseconds());
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_INTERRUPT:
      return "the program was asked to stop";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "the registry file cannot be written";
    case SQLITE_CANTOPEN:
      return "the registry file cannot be written: " +
             SystemCause(ActiveStore(), "it cannot be opened");
    case SQLITE_IOERR:
      // The low byte is the same for every input/output error; only the full code tells reads from
      // the rest, which are all worded as writes.
      return ((sqliteCode == SQLITE_IOERR_READ || sqliteCode == SQLITE_IOERR_SHORT_READ)
                  ? "the registry file could not be read: "
                  : "the registry file could not be written: ") +
             SystemCause(ActiveStore(), "input/output error");
    case SQLITE_NOMEM:
      return "there is not enough memory";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return "the registry file is damaged";
    default:
      return std::string("the registry reported: ") + sqlite3_errstr(sqliteCode);
  }
}

int WriteWaitMilliseconds() {
  return WriteWait();
}

void RegistryStoreSetWriteWait(int milliseconds) {
  // A negative wait counts as 0, and an open connection gets the new wait at once.
  WriteWait() = milliseconds < 0 ? 0 : milliseconds;
  if (Store* store = ActiveStore()) ConfigureWaiting(store->db.Raw());
}

void SetLastFailure(const std::string& reason) {
  LastFailure() = reason;
}

std::string RegistryStoreLastFailure() {
  return LastFailure();
}
