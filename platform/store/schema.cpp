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

// The history (history.h): the steps, the changes each recorded, and one
// row of state. A program that does not record the history (another tool
// writing the tables) leaves a mark through the triggers: a write while no
// recorder has set `recording` counts as unrecorded, and the next recorder
// drops the history older than it. A recorder sets `recording` in each of
// its write transactions and clears it before the commit. IF NOT EXISTS
// throughout: the same text brings a file of version 1 up to version 2.
const char kCreateHistory[] =
    "CREATE TABLE IF NOT EXISTS registry_history_steps("
    "  id INTEGER PRIMARY KEY,"
    "  made INTEGER NOT NULL,"   // seconds since 1970
    "  program BLOB NOT NULL,"   // UTF-16, as names are
    "  what BLOB NOT NULL,"
    "  key INTEGER NOT NULL,"    // the key the step touched first
    "  undone INTEGER NOT NULL,"
    "  size INTEGER NOT NULL);"  // bytes recorded
    "CREATE TABLE IF NOT EXISTS registry_history_changes("
    "  id INTEGER PRIMARY KEY,"  // step * 2^32 + number in the step
    "  kind INTEGER NOT NULL,"
    "  key INTEGER NOT NULL,"
    "  parent INTEGER, seq INTEGER, folded BLOB, name BLOB, type INTEGER, data BLOB);"
    "CREATE TABLE IF NOT EXISTS registry_history_state("
    "  recording INTEGER NOT NULL, unrecorded INTEGER NOT NULL,"
    "  max_bytes INTEGER NOT NULL, max_steps INTEGER NOT NULL);"
    "INSERT INTO registry_history_state SELECT 0, 0, 67108864, 1000 "
    "  WHERE NOT EXISTS (SELECT 1 FROM registry_history_state);"
    "CREATE TRIGGER IF NOT EXISTS registry_keys_added AFTER INSERT ON registry_keys"
    "  WHEN (SELECT recording FROM registry_history_state) = 0"
    "  BEGIN UPDATE registry_history_state SET unrecorded = 1; END;"
    "CREATE TRIGGER IF NOT EXISTS registry_keys_changed AFTER UPDATE ON registry_keys"
    "  WHEN (SELECT recording FROM registry_history_state) = 0"
    "  BEGIN UPDATE registry_history_state SET unrecorded = 1; END;"
    "CREATE TRIGGER IF NOT EXISTS registry_keys_removed AFTER DELETE ON registry_keys"
    "  WHEN (SELECT recording FROM registry_history_state) = 0"
    "  BEGIN UPDATE registry_history_state SET unrecorded = 1; END;"
    "CREATE TRIGGER IF NOT EXISTS registry_values_added AFTER INSERT ON registry_values"
    "  WHEN (SELECT recording FROM registry_history_state) = 0"
    "  BEGIN UPDATE registry_history_state SET unrecorded = 1; END;"
    "CREATE TRIGGER IF NOT EXISTS registry_values_changed AFTER UPDATE ON registry_values"
    "  WHEN (SELECT recording FROM registry_history_state) = 0"
    "  BEGIN UPDATE registry_history_state SET unrecorded = 1; END;"
    "CREATE TRIGGER IF NOT EXISTS registry_values_removed AFTER DELETE ON registry_values"
    "  WHEN (SELECT recording FROM registry_history_state) = 0"
    "  BEGIN UPDATE registry_history_state SET unrecorded = 1; END;"
    "PRAGMA user_version = 2;";

static_assert(kRegistryApplicationId == 1212765776u);
static_assert(kRegistrySchemaVersion == 2u);

}  // namespace

int CreateRegistrySchema(Database& db) {
  const int rc = db.Execute(kCreateSchema);
  return rc == SQLITE_OK ? CreateHistorySchema(db) : rc;
}

int CreateHistorySchema(Database& db) {
  return db.Execute(kCreateHistory);
}

int HasHistorySchema(Database& db, bool* present) {
  std::int64_t tables = 0;
  const int rc = db.QueryInteger(
      "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN "
      "('registry_history_steps', 'registry_history_changes', 'registry_history_state')",
      &tables);
  *present = tables == 3;
  return rc;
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

namespace {

// The history's triggers count writes of programs that do not record the
// history; this connection records its own and clears the count in each
// of its transactions, so it runs without triggers and pays nothing for
// them per row. A file that carries triggers of its own keeps them all
// running (and the count stays right through the recording mark).
void ChooseTriggers(Database& db) {
  std::int64_t others = 1;
  if (db.QueryInteger("SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND name NOT IN "
                      "('registry_keys_added', 'registry_keys_changed', 'registry_keys_removed', "
                      "'registry_values_added', 'registry_values_changed', "
                      "'registry_values_removed')",
                      &others) != SQLITE_OK) {
    others = 1;
  }
  sqlite3_db_config(db.Raw(), SQLITE_DBCONFIG_ENABLE_TRIGGER, others == 0 ? 0 : 1, nullptr);
}

}  // namespace

int ConfigureConnection(Database& db, bool wal) {
  int rc = ConfigureWaiting(db.Raw());
  if (rc == SQLITE_OK) ChooseTriggers(db);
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
