/*
 * Finds, reads, writes and removes single value rows through prepared statements, matching a value
 * by its key and folded name. Both writers tell the history about the old row before they touch
 * it, and record a change for the key only once the statement has succeeded. A write also needs a
 * place number for its row. The store remembers the next one for a single key, so repeated writes
 * to that key skip the lookup.
 */
#include "platform/store/value_rows.h"

#include "platform/registry.h"
#include "platform/store/history.h"
#include "platform/store/key_rows.h"
#include "platform/store/name_codec.h"

LONG FindValue(Store& store, std::int64_t key, std::u16string_view name, bool withData,
               FoundValue* value) {
  // Lookups go by the folded name; the stored form is written only by WriteValue.
  const std::vector<std::uint8_t> folded = FoldedName(name);
  // Without data the length comes from the row header: large data stays
  // unread.
  StatementRun run(store.db, withData ? Sql::FindValueData : Sql::FindValueMeta);
  run.BindInteger(1, key);
  run.BindBytes(2, folded.data(), folded.size());
  const int rc = run.Step();
  if (rc == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
  if (rc != SQLITE_ROW) return RegistryError(rc);
  value->type = static_cast<DWORD>(run.Integer(0));
  if (withData) {
    // The span only views the row's bytes, so they are copied out while the statement is still on
    // that row.
    const std::span<const std::uint8_t> bytes = run.Bytes(1);
    value->data.assign(bytes.begin(), bytes.end());
    value->size = static_cast<std::uint32_t>(bytes.size());
  } else {
    // Column 1 is the length here but the data itself in the other statement. value->data is left
    // as the caller passed it.
    value->size = static_cast<std::uint32_t>(run.Integer(1));
  }
  return ERROR_SUCCESS;
}

LONG ReadValueData(Store& store, std::int64_t key, std::int64_t seq,
                   std::vector<std::uint8_t>* data) {
  StatementRun run(store.db, Sql::ValueData);
  run.BindInteger(1, key);
  run.BindInteger(2, seq);
  const int rc = run.Step();
  if (rc == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
  if (rc != SQLITE_ROW) return RegistryError(rc);
  const std::span<const std::uint8_t> bytes = run.Bytes(0);
  data->assign(bytes.begin(), bytes.end());
  return ERROR_SUCCESS;
}

namespace {

// Makes the key the one whose next value place is known, checking that it
// still exists.
LONG LearnValuePlace(Store& store, std::int64_t key) {
  // A match also skips the check that the key exists. WriteScope::Undo sets valueKey to 0, so the
  // next write after an undo asks the database again.
  if (store.valueKey == key) return ERROR_SUCCESS;
  StatementRun run(store.db, Sql::LastValueSeq);
  run.BindInteger(1, key);
  const int rc = run.Step();
  if (rc != SQLITE_ROW) return RegistryError(rc);
  if (run.Integer(0) == 0) return ERROR_KEY_DELETED;
  store.valueKey = key;
  // If the last place used is 7, the next write binds 8 and the one after it 9.
  store.valueKeyNextSeq = run.Integer(1) + 1;
  return ERROR_SUCCESS;
}

}  // namespace

LONG WriteValue(Store& store, std::int64_t key, std::u16string_view name, DWORD type,
                const BYTE* data, DWORD size) {
  const LONG known = LearnValuePlace(store, key);
  if (known != ERROR_SUCCESS) return known;
  const std::vector<std::uint8_t> stored = StoredName(name);
  const std::vector<std::uint8_t> folded = FoldedName(name);
  bool record = false;
  LONG noted = HistoryBeforeWrite(store, key, &record);
  if (noted == ERROR_SUCCESS && record) {
    // Must run before the upsert, while the old row can still be read.
    noted = HistoryValueAboutToChange(store, key, folded, true);
  }
  if (noted != ERROR_SUCCESS) return noted;
  StatementRun run(store.db, Sql::UpsertValue);
  run.BindInteger(1, key);
  run.BindBytes(2, stored.data(), stored.size());
  run.BindBytes(3, folded.data(), folded.size());
  run.BindInteger(4, type);
  run.BindBytes(5, data, size);
  // A replaced value leaves the place unused: places need only grow.
  run.BindInteger(6, store.valueKeyNextSeq);
  const int rc = run.Step();
  if (rc != SQLITE_DONE) return RegistryError(rc);
  ++store.valueKeyNextSeq;
  store.changes.Record(key, ChangeKind::Values);
  return ERROR_SUCCESS;
}

LONG RemoveValue(Store& store, std::int64_t key, std::u16string_view name) {
  const std::vector<std::uint8_t> folded = FoldedName(name);
  bool record = false;
  LONG noted = HistoryBeforeWrite(store, key, &record);
  if (noted == ERROR_SUCCESS && record) {
    noted = HistoryValueAboutToChange(store, key, folded, false);
  }
  if (noted != ERROR_SUCCESS) return noted;
  StatementRun run(store.db, Sql::DeleteValue);
  run.BindInteger(1, key);
  run.BindBytes(2, folded.data(), folded.size());
  const int rc = run.Step();
  if (rc != SQLITE_DONE) return RegistryError(rc);
  // A DELETE that matches no row still ends in SQLITE_DONE, so only the change count tells a
  // missing value. It must be read before another statement changes rows on this connection.
  if (sqlite3_changes(store.db.Raw()) == 0) return ERROR_FILE_NOT_FOUND;
  store.changes.Record(key, ChangeKind::Values);
  return ERROR_SUCCESS;
}
