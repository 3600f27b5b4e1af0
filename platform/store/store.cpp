#include "platform/store/store.h"

#include "platform/registry.h"

namespace {

std::unique_ptr<Store>& Slot() {
  static std::unique_ptr<Store> store;
  return store;
}

}  // namespace

void Store::NoticeOutsideChanges() {
  const std::int64_t version = db.DataVersion();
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
  db.QueryInteger("SELECT next FROM registry_key_ids", &next);
  NoticeOutsideChanges();
}

Store* ActiveStore() {
  return Slot().get();
}

void InstallStore(std::unique_ptr<Store> store) {
  Slot() = std::move(store);
}

std::unique_ptr<Store> TakeStore() {
  return std::move(Slot());
}

LONG RegistryError(int sqliteCode) {
  switch (sqliteCode & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return ERROR_SUCCESS;
    case SQLITE_NOMEM:
      return ERROR_OUTOFMEMORY;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return ERROR_ACCESS_DENIED;
    default:
      break;
  }
  if (sqliteCode == SQLITE_CONSTRAINT_FOREIGNKEY) return ERROR_KEY_DELETED;
  return ERROR_WRITE_FAULT;
}
