#include "platform/store/schema.h"

#include <string>

namespace {

// AUTOINCREMENT: ids of deleted keys are never given to new ones, so a
// handle to a deleted key can never reach another key. No foreign keys:
// deleting a subtree set-wise is many times faster than cascading, and
// every write checks inside its transaction that its key still exists.
const char kCreateSchema[] =
    "CREATE TABLE registry_keys("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  parent INTEGER,"
    "  name BLOB NOT NULL,"
    "  folded BLOB NOT NULL,"
    "  UNIQUE(parent, folded));"
    "CREATE TABLE registry_values("
    "  id INTEGER PRIMARY KEY,"
    "  key INTEGER NOT NULL,"
    "  seq INTEGER NOT NULL,"
    "  name BLOB NOT NULL,"
    "  folded BLOB NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  data BLOB NOT NULL,"
    "  UNIQUE(key, folded));"
    "CREATE INDEX registry_values_in_order ON registry_values(key, seq);"
    // The roots, in the order of their handles; their names live in code.
    "INSERT INTO registry_keys(id, parent, name, folded) VALUES"
    "  (1, NULL, x'', x''), (2, NULL, x'', x''), (3, NULL, x'', x''), (4, NULL, x'', x'');"
    // kRegistryApplicationId and kRegistrySchemaVersion.
    "PRAGMA application_id = 1212765776;"
    "PRAGMA user_version = 1;";

static_assert(kRegistryApplicationId == 1212765776u);
static_assert(kRegistrySchemaVersion == 1u);

}  // namespace

int CreateRegistrySchema(Database& db) { return db.Execute(kCreateSchema); }

bool HasRegistrySchema(Database& db) {
  std::int64_t tables = 0;
  std::int64_t roots = 0;
  return db.QueryInteger("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN "
                         "('registry_keys', 'registry_values')",
                         &tables) == SQLITE_OK &&
         tables == 2 &&
         db.QueryInteger("SELECT count(*) FROM registry_keys WHERE id BETWEEN 1 AND 4 AND "
                         "parent IS NULL",
                         &roots) == SQLITE_OK &&
         roots == 4;
}

int ConfigureConnection(Database& db, bool wal) {
  int rc = sqlite3_busy_timeout(db.Raw(), 5000);
  if (rc == SQLITE_OK) rc = db.Execute("PRAGMA cache_size = -32768");
  if (rc == SQLITE_OK && wal) {
    std::string mode;
    rc = db.QueryText("PRAGMA journal_mode = WAL", &mode);
    if (rc == SQLITE_OK && mode != "wal") rc = SQLITE_CANTOPEN;
    // Every commit reaches the disk before the call returns.
    if (rc == SQLITE_OK) rc = db.Execute("PRAGMA synchronous = FULL");
  }
  return rc;
}
