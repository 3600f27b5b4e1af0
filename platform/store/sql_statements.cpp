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
    // ---- The history (history.h). A change's id is its step's id times
    // 2^32 plus its number in the step, so a step's changes are one range.
    /* HistoryUnrecorded */ "SELECT unrecorded FROM registry_history_state",
    /* HistoryMark */ "UPDATE registry_history_state SET recording = 1, unrecorded = 0",
    /* HistoryUnmark */ "UPDATE registry_history_state SET recording = 0",
    // Undone steps are always the latest ones: a new step drops them all.
    /* HistoryEndRedoChanges */
    "DELETE FROM registry_history_changes WHERE id >= "
    "(SELECT min(id) FROM registry_history_steps WHERE undone) * 4294967296",
    /* HistoryEndRedoSteps */ "DELETE FROM registry_history_steps WHERE undone",
    /* HistoryNewStep */
    "INSERT INTO registry_history_steps(made, program, what, key, undone, size) "
    "VALUES(?1, ?2, ?3, ?4, 0, 0)",
    /* HistoryHeader */
    "INSERT INTO registry_history_changes(id, kind, key, parent, seq) "
    "VALUES(?1, ?2, ?3, ?4, ?5)",
    // Nothing when there is no such value, or when the step made it at a
    // place from ?4 on: the place recorded for the key undoes those.
    /* HistoryValueBefore */
    "INSERT INTO registry_history_changes(id, kind, key, seq, folded, name, type, data) "
    "SELECT ?1, 4, ?2, seq, folded, name, type, data FROM registry_values "
    "WHERE key = ?2 AND folded = ?3 AND seq < ?4",
    /* HistorySubtreeKeys */
    "INSERT INTO registry_history_changes(id, kind, key, parent, folded, name) "
    "SELECT ?1 + row_number() OVER (), 2, id, parent, folded, name FROM registry_keys "
    "WHERE id IN (WITH RECURSIVE subtree(id) AS (SELECT ?2 UNION "
    "SELECT k.id FROM registry_keys AS k JOIN subtree ON k.parent = subtree.id) "
    "SELECT id FROM subtree) AND parent <> 0",
    /* HistorySubtreeValues */
    "INSERT INTO registry_history_changes(id, kind, key, seq, folded, name, type, data) "
    "SELECT ?1 + row_number() OVER (), 5, key, seq, folded, name, type, data "
    "FROM registry_values WHERE key IN (WITH RECURSIVE subtree(id) AS (SELECT ?2 UNION "
    "SELECT k.id FROM registry_keys AS k JOIN subtree ON k.parent = subtree.id) "
    "SELECT id FROM subtree)",
    /* HistoryChildrenFrom */
    "SELECT id FROM registry_keys WHERE parent = ?1 AND id >= ?2",
    /* HistoryValuesFrom */
    "INSERT INTO registry_history_changes(id, kind, key, seq, folded, name, type, data) "
    "SELECT ?1 + row_number() OVER (), 5, key, seq, folded, name, type, data "
    "FROM registry_values WHERE key = ?2 AND seq >= ?3",
    /* DeleteValuesFrom */ "DELETE FROM registry_values WHERE key = ?1 AND seq >= ?2",
    // The same, numbered by SQLite after the highest change: only while
    // the step recorded is the newest (a plain insert costs about half as
    // much as numbering the rows in the statement).
    /* HistorySubtreeKeysAppended */
    "INSERT INTO registry_history_changes(kind, key, parent, folded, name) "
    "SELECT 2, id, parent, folded, name FROM registry_keys "
    "WHERE id IN (WITH RECURSIVE subtree(id) AS (SELECT ?1 UNION "
    "SELECT k.id FROM registry_keys AS k JOIN subtree ON k.parent = subtree.id) "
    "SELECT id FROM subtree) AND parent <> 0",
    /* HistorySubtreeValuesAppended */
    "INSERT INTO registry_history_changes(kind, key, seq, folded, name, type, data) "
    "SELECT 5, key, seq, folded, name, type, data "
    "FROM registry_values WHERE key IN (WITH RECURSIVE subtree(id) AS (SELECT ?1 UNION "
    "SELECT k.id FROM registry_keys AS k JOIN subtree ON k.parent = subtree.id) "
    "SELECT id FROM subtree)",
    /* HistoryNewestStep */ "SELECT coalesce(max(id), 0) FROM registry_history_steps",
    /* HistoryLastChange */
    "SELECT coalesce(max(id), 0) FROM registry_history_changes WHERE id BETWEEN ?1 AND ?2",
    /* HistoryHeaders */
    "SELECT id, kind, key, parent, seq FROM registry_history_changes "
    "WHERE id BETWEEN ?1 AND ?2 AND kind NOT IN (2, 5) ORDER BY id DESC",
    /* HistoryRestoreKeys */
    "INSERT INTO registry_keys(parent, folded, name, id) SELECT parent, folded, name, key "
    "FROM registry_history_changes WHERE id > ?1 AND id < ?2 AND kind = 2",
    /* HistoryRestoreValues */
    "INSERT INTO registry_values(key, seq, folded, name, type, data) "
    "SELECT key, seq, folded, name, type, data "
    "FROM registry_history_changes WHERE id > ?1 AND id < ?2 AND kind = 5",
    // What the value recorded by change ?2 holds now, as a change ?1.
    /* HistoryValueNow */
    "INSERT INTO registry_history_changes(id, kind, key, seq, folded, name, type, data) "
    "SELECT ?1, 4, c.key, v.seq, c.folded, v.name, v.type, v.data "
    "FROM registry_history_changes AS c "
    "LEFT JOIN registry_values AS v ON v.key = c.key AND v.folded = c.folded WHERE c.id = ?2",
    /* HistoryValueClear */
    "DELETE FROM registry_values WHERE key = ?1 AND "
    "folded = (SELECT folded FROM registry_history_changes WHERE id = ?2)",
    /* HistoryValueRestore */
    "INSERT INTO registry_values(key, seq, folded, name, type, data) "
    "SELECT key, seq, folded, name, type, data FROM registry_history_changes "
    "WHERE id = ?1 AND seq IS NOT NULL",
    /* HistoryDropChanges */ "DELETE FROM registry_history_changes WHERE id BETWEEN ?1 AND ?2",
    /* HistoryDropStep */ "DELETE FROM registry_history_steps WHERE id = ?1",
    /* HistoryFlipStep */
    "UPDATE registry_history_steps SET undone = NOT undone WHERE id = ?1",
    /* HistoryStepSize */
    "UPDATE registry_history_steps SET size = (SELECT coalesce(sum(32 + "
    "coalesce(length(folded), 0) + coalesce(length(name), 0) + coalesce(length(data), 0)), 0) "
    "FROM registry_history_changes WHERE id BETWEEN ?1 AND ?2) WHERE id = ?3",
    /* HistoryStepSizeAdd */
    "UPDATE registry_history_steps SET size = size + (SELECT coalesce(sum(32 + "
    "coalesce(length(folded), 0) + coalesce(length(name), 0) + coalesce(length(data), 0)), 0) "
    "FROM registry_history_changes WHERE id BETWEEN ?1 AND ?2) WHERE id = ?3",
    /* HistoryOverBound */
    "SELECT (SELECT count(*) FROM registry_history_steps) > max_steps OR "
    "(SELECT coalesce(sum(size), 0) FROM registry_history_steps) > max_bytes "
    "FROM registry_history_state",
    // The newest step to drop: past the size or the count of the bound,
    // counted from the latest, which always stays.
    /* HistoryTrimCut */
    "SELECT coalesce(max(id), 0) FROM (SELECT id, sum(size) OVER w AS tail, "
    "row_number() OVER w AS n FROM registry_history_steps WINDOW w AS (ORDER BY id DESC)) "
    "WHERE n > 1 AND (tail > (SELECT max_bytes FROM registry_history_state) OR "
    "n > (SELECT max_steps FROM registry_history_state)) AND id < coalesce("
    "(SELECT min(id) FROM registry_history_steps WHERE undone), 9223372036854775807)",
    /* HistoryTrimSteps */ "DELETE FROM registry_history_steps WHERE id <= ?1",
    /* HistoryTrimChanges */ "DELETE FROM registry_history_changes WHERE id < ?1",
    /* HistoryLimits */ "SELECT max_bytes, max_steps FROM registry_history_state",
    /* HistorySetLimits */
    "UPDATE registry_history_state SET max_bytes = ?1, max_steps = ?2",
    /* HistoryLatestDone */
    "SELECT max(id) FROM registry_history_steps WHERE NOT undone",
    /* HistoryEarliestUndone */
    "SELECT min(id) FROM registry_history_steps WHERE undone",
    /* HistoryList */
    "SELECT id, made, program, what, undone, size, key FROM registry_history_steps "
    "ORDER BY id DESC",
    // The names from the root down to key ?1 (the root's name is empty).
    /* HistoryKeyPath */
    "WITH RECURSIVE up(id, parent, name, depth) AS ("
    "SELECT id, parent, name, 0 FROM registry_keys WHERE id = ?1 UNION ALL "
    "SELECT k.id, k.parent, k.name, up.depth + 1 FROM registry_keys AS k "
    "JOIN up ON k.id = up.parent WHERE up.parent <> 0 AND up.depth < 1000) "
    "SELECT id, parent, name FROM up ORDER BY depth DESC",
    /* HistoryStepExists */ "SELECT 1 FROM registry_history_steps WHERE id = ?1",
};

// NOLINTEND(bugprone-suspicious-missing-comma)

static_assert(sizeof kTexts / sizeof kTexts[0] == static_cast<int>(Sql::Count));

}  // namespace

const char* SqlText(Sql statement) {
  return kTexts[static_cast<int>(statement)];
}
