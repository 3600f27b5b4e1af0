#include "platform/store/sql_statements.h"

namespace {

// Statements spread over several lines are concatenated literals.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)

// Names are stored twice: as given (UTF-16LE) and folded (big-endian), so
// that ORDER BY folded is the case-insensitive name order. Keys are kept in
// (parent, folded) order and values in (key, seq) order, so that a key's
// subkeys and its values are each one range of one B-tree.
const char* const kTexts[] = {
    /* FindChild */ "SELECT id FROM registry_keys WHERE parent = ?1 AND folded = ?2",
    /* InsertKey */
    "INSERT INTO registry_keys(parent, folded, name, id) VALUES(?1, ?2, ?3, ?4)",
    /* ListChildren */
    "SELECT id, name FROM registry_keys WHERE parent = ?1 ORDER BY folded",
    /* CountChildren */ "SELECT count(*) FROM registry_keys WHERE parent = ?1",
    /* KeyExists */ "SELECT 1 FROM registry_keys WHERE id = ?1",
    // Whether the key exists, and the place of its last value (0: none).
    /* LastValueSeq */
    "SELECT EXISTS(SELECT 1 FROM registry_keys WHERE id = ?1), "
    "(SELECT coalesce(max(seq), 0) FROM registry_values WHERE key = ?1)",
    /* ParentOf */ "SELECT parent FROM registry_keys WHERE id = ?1",
    // A subtree goes in two set-wise steps, values first; UNION rather than
    // UNION ALL so that even a damaged file with a cycle cannot loop.
    /* DeleteSubtreeValues */
    "DELETE FROM registry_values WHERE key IN ("
    "WITH RECURSIVE subtree(id) AS (SELECT ?1 UNION "
    "SELECT k.id FROM registry_keys AS k JOIN subtree ON k.parent = subtree.id) "
    "SELECT id FROM subtree)",
    /* DeleteSubtreeKeys */
    "DELETE FROM registry_keys WHERE id IN ("
    "WITH RECURSIVE subtree(id) AS (SELECT ?1 UNION "
    "SELECT k.id FROM registry_keys AS k JOIN subtree ON k.parent = subtree.id) "
    "SELECT id FROM subtree) AND parent <> 0",
    // The data when it is at most ?2 bytes, else its size: large data
    // stays unread until it is asked for.
    /* ListValues */
    "SELECT seq, name, type, CASE WHEN length(data) <= ?2 THEN data ELSE length(data) END "
    "FROM registry_values WHERE key = ?1 ORDER BY seq",
    // The same lists for a run of keys from ?1 on, key first (ListScan).
    /* ScanChildren */
    "SELECT parent, id, name FROM registry_keys WHERE parent >= ?1 ORDER BY parent, folded",
    /* ScanValues */
    "SELECT key, seq, name, type, CASE WHEN length(data) <= ?2 THEN data ELSE length(data) END "
    "FROM registry_values WHERE key >= ?1 ORDER BY key, seq",
    /* FindValueMeta */
    "SELECT type, length(data) FROM registry_values WHERE key = ?1 AND folded = ?2",
    /* FindValueData */
    "SELECT type, data FROM registry_values WHERE key = ?1 AND folded = ?2",
    /* ValueData */ "SELECT data FROM registry_values WHERE key = ?1 AND seq = ?2",
    // A new value takes the place ?6, after every value of its key; a
    // replaced value keeps its place in the creation order and the case of
    // the name it was created with.
    /* UpsertValue */
    "INSERT INTO registry_values(key, seq, name, folded, type, data) "
    "VALUES(?1, ?6, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data",
    /* DeleteValue */ "DELETE FROM registry_values WHERE key = ?1 AND folded = ?2",
    /* BeginImmediate */ "BEGIN IMMEDIATE",
    /* Commit */ "COMMIT",
    /* Rollback */ "ROLLBACK",
    /* Savepoint */ "SAVEPOINT registry_operation",
    /* ReleaseSavepoint */ "RELEASE registry_operation",
    /* RollbackToSavepoint */ "ROLLBACK TO registry_operation",
    /* DataVersion */ "PRAGMA data_version",
    // Ids are never reused: a handle to a deleted key cannot reach another.
    // Read once per write transaction and saved before its commit.
    /* ReadKeyId */ "SELECT next FROM registry_key_ids",
    /* SaveKeyId */ "UPDATE registry_key_ids SET next = ?1 WHERE next < ?1",
};

// NOLINTEND(bugprone-suspicious-missing-comma)

static_assert(sizeof kTexts / sizeof kTexts[0] == static_cast<int>(Sql::Count));

}  // namespace

const char* SqlText(Sql statement) {
  return kTexts[static_cast<int>(statement)];
}
