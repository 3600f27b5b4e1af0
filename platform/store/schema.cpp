#include "platform/store/schema.h"

#include <string>

#include "platform/store/store.h"
#include "platform/store/waiting.h"

namespace {

// Both tables are clustered on their lookup order (WITHOUT ROWID): listing
// a key's subkeys or values reads one range, with no second lookup per row.
// Roots have parent 0. No foreign keys: deleting a subtree set-wise is many
// times faster than cascading, and every write checks inside its
// transaction that its key still exists.
const char kCreateSchema[] =
    "CREATE TABLE registry_keys("
    "  parent INTEGER NOT NULL,"
    "  folded BLOB NOT NULL,"
    "  name BLOB NOT NULL,"
    "  id INTEGER NOT NULL UNIQUE,"
    "  PRIMARY KEY(parent, folded)) WITHOUT ROWID;"
    "CREATE TABLE registry_values("
    "  key INTEGER NOT NULL,"
    "  seq INTEGER NOT NULL,"
    "  folded BLOB NOT NULL,"
    "  name BLOB NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  data BLOB NOT NULL,"
    "  PRIMARY KEY(key, seq),"
    "  UNIQUE(key, folded)) WITHOUT ROWID;"
    "CREATE TABLE registry_key_ids(next INTEGER NOT NULL);"
    "INSERT INTO registry_key_ids VALUES(5);"
    // The roots, in the order of their handles; their names live in code.
    "INSERT INTO registry_keys(parent, folded, name, id) VALUES"
    "  (0, x'01', x'', 1), (0, x'02', x'', 2), (0, x'03', x'', 3), (0, x'04', x'', 4);"
    // kRegistryApplicationId and kRegistrySchemaVersion.
    "PRAGMA application_id = 1212765776;"
    "PRAGMA user_version = 1;";

static_assert(kRegistryApplicationId == 1212765776u);
static_assert(kRegistrySchemaVersion == 1u);

}  // namespace

int CreateRegistrySchema(Database& db) {
  return db.Execute(kCreateSchema);
}

bool HasRegistrySchema(Database& db, int* failure) {
  std::int64_t tables = 0;
  std::int64_t roots = 0;
  std::int64_t nextId = 0;
  int rc = db.QueryInteger(
      "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN "
      "('registry_keys', 'registry_values', 'registry_key_ids')",
      &tables);
  if (rc == SQLITE_OK && tables != 3) return false;
  if (rc == SQLITE_OK) {
    rc = db.QueryInteger(
        "SELECT count(*) FROM registry_keys WHERE id BETWEEN 1 AND 4 AND parent = 0", &roots);
  }
  if (rc == SQLITE_OK && roots != 4) return false;
  if (rc == SQLITE_OK) rc = db.QueryInteger("SELECT next FROM registry_key_ids", &nextId);
  if (rc == SQLITE_NOTFOUND) return false;
  if (rc != SQLITE_OK && failure != nullptr) *failure = rc;
  return rc == SQLITE_OK && nextId > 4;
}

int ConfigureConnection(Database& db, bool wal) {
  int rc = ConfigureWaiting(db.Raw());
  if (rc == SQLITE_OK) rc = db.Execute("PRAGMA cache_size = -32768");
  // Each operation of a group runs in a savepoint; its journal (and the
  // temporary tables of statements) then grows in small blocks of memory.
  // Kept in a file, SQLite buffers it in one 64 KiB block per savepoint,
  // allocated and freed on every operation.
  if (rc == SQLITE_OK) rc = db.Execute("PRAGMA temp_store = MEMORY");
  // Reads through a memory map skip a system call per page.
  if (rc == SQLITE_OK) rc = db.Execute("PRAGMA mmap_size = 1073741824");
  if (rc == SQLITE_OK && wal) {
    std::string mode;
    rc = db.QueryText("PRAGMA journal_mode = WAL", &mode);
    if (rc == SQLITE_OK && mode != "wal") rc = SQLITE_CANTOPEN;
    // Every commit reaches the disk before the call returns.
    if (rc == SQLITE_OK) rc = db.Execute("PRAGMA synchronous = FULL");
  }
  return rc;
}
