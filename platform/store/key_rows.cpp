/*
 * Finds, adds and removes the rows of the key tree, each tied to its parent's id and looked up by
 * folded name. Path lookups try what is in memory before they query. Adding and deleting tell the
 * history before the rows change and record a subkey change on the parent afterwards, which is
 * what makes remembered names stale. Ids for new keys come from a counter in the store, loaded on
 * first use and written back by SaveKeyIds.
 */
#include "platform/store/key_rows.h"

#include "platform/registry.h"
#include "platform/store/history.h"
#include "platform/store/key_access.h"
#include "platform/store/name_codec.h"

namespace {

LONG FindChild(Database& db, std::int64_t parent, std::u16string_view name, std::int64_t* id) {
  const std::vector<std::uint8_t> folded = FoldedName(name);
  StatementRun run(db, Sql::FindChild);
  run.BindInteger(1, parent);
  run.BindBytes(2, folded.data(), folded.size());
  const int rc = run.Step();
  if (rc == SQLITE_ROW) {
    *id = run.Integer(0);
    return ERROR_SUCCESS;
  }
  return rc == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : RegistryError(rc);
}

LONG InsertChild(Store& store, std::int64_t parent, std::u16string_view name, std::int64_t* id) {
  // Before the id is taken: the step learns which keys it makes itself.
  bool record = false;
  LONG noted = HistoryBeforeWrite(store, parent, &record);
  if (noted != ERROR_SUCCESS) return noted;
  std::int64_t newId = 0;
  const LONG taken = TakeKeyId(store, &newId);
  if (taken != ERROR_SUCCESS) return taken;
  if (record) noted = HistoryChildComing(store, parent, newId);
  if (noted != ERROR_SUCCESS) return noted;
  const std::vector<std::uint8_t> stored = StoredName(name);
  const std::vector<std::uint8_t> folded = FoldedName(name);
  StatementRun run(store.db, Sql::InsertKey);
  run.BindInteger(1, parent);
  run.BindBytes(2, folded.data(), folded.size());
  run.BindBytes(3, stored.data(), stored.size());
  run.BindInteger(4, newId);
  const int rc = run.Step();
  if (rc != SQLITE_DONE) return RegistryError(rc);
  *id = newId;
  store.changes.Record(parent, ChangeKind::Subkeys);
  return ERROR_SUCCESS;
}

}  // namespace

// A nextKeyId of 0 means the counter has not been read yet. Both counters then start from the
// stored number, and the gap that opens between them tells SaveKeyIds that ids were taken. A
// missing counter row is reported as corruption, not treated as a fresh start.
LONG TakeKeyId(Store& store, std::int64_t* id) {
  if (store.nextKeyId == 0) {
    StatementRun read(store.db, Sql::ReadKeyId);
    const int rc = read.Step();
    if (rc != SQLITE_ROW) return RegistryError(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
    store.nextKeyId = store.savedKeyId = read.Integer(0);
  }
  *id = store.nextKeyId++;
  return ERROR_SUCCESS;
}

LONG PeekKeyId(Store& store, std::int64_t* id) {
  const LONG taken = TakeKeyId(store, id);
  // With 7 next, the take returns 7 and moves on to 8, and this puts 7 back; the counter stays
  // loaded.
  if (taken == ERROR_SUCCESS) --store.nextKeyId;
  return taken;
}

int SaveKeyIds(Store& store) {
  // Either no id was taken or the counter was never read (both are 0), so there is nothing to
  // write.
  if (store.nextKeyId <= store.savedKeyId) return SQLITE_OK;
  StatementRun save(store.db, Sql::SaveKeyId);
  save.BindInteger(1, store.nextKeyId);
  const int rc = save.Step();
  if (rc != SQLITE_DONE) return rc;
  store.savedKeyId = store.nextKeyId;
  return SQLITE_OK;
}

void ForgetKeyIds(Store& store) {
  store.nextKeyId = 0;
  store.savedKeyId = 0;
  store.valueKey = 0;

}

LONG FindKeyPath(Store& store, OpenKey& start, std::span<const std::u16string_view> names,
                 std::int64_t* id, std::int64_t* parentId, std::size_t* found) {
  std::int64_t current = start.keyId;
  *id = current;
  if (found != nullptr) *found = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    *parentId = current;
    // Callers mostly open what they have just enumerated: look in the
    // subkey list of a handle that has read it, if it is still current.
    OpenKey* holder = &start;
    // The first name is looked up in the list of start itself, deeper ones in that of the handle
    // listedKeys has for the key just reached, if any.
    if (i > 0) {
      const auto listed = store.listedKeys.find(current);
      holder = listed != store.listedKeys.end() ? listed->second : nullptr;
    }
    const ChildList* known = holder != nullptr ? ChildrenIfCurrent(store, *holder) : nullptr;
    if (known != nullptr) {
      const std::ptrdiff_t index = known->Find(names[i]);
      // A current list holds all the subkeys, so a name missing from it needs no query to confirm.
      if (index < 0) return ERROR_FILE_NOT_FOUND;
      current = known->entries[static_cast<std::size_t>(index)].id;
      *id = current;
      if (found != nullptr) *found = i + 1;
      continue;
    }
    const std::int64_t parent = current;
    if (!store.resolvedNames.Find(store.changes, parent, names[i], &current)) {
      const LONG result = FindChild(store.db, parent, names[i], &current);
      if (result != ERROR_SUCCESS) return result;
      // Only names that were found are remembered; a missing one is queried again next time.
      store.resolvedNames.Remember(store.changes, parent, names[i], current);
    }
    *id = current;
    if (found != nullptr) *found = i + 1;
  }
  return ERROR_SUCCESS;
}

LONG CreateKeyPath(Store& store, std::int64_t start, std::span<const std::u16string_view> names,
                   std::int64_t* id, bool* created) {
  std::int64_t current = start;
  *created = false;
  const LONG exists = CheckKeyExists(store, start);
  if (exists != ERROR_SUCCESS) return exists;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // FindChild leaves current alone when it fails, so current is still the deepest existing key.
    // With only A present out of A, B, C, the miss comes at i = 1, and B and C are added below A.
    const LONG result = FindChild(store.db, current, names[i], &current);
    if (result == ERROR_FILE_NOT_FOUND) {
      *created = true;
      return AddMissingKeys(store, current, names.subspan(i), id);
    }
    if (result != ERROR_SUCCESS) return result;
  }
  *id = current;
  return ERROR_SUCCESS;
}

// Each new key becomes the parent of the next name. After a failure id is not set, and rows
// already added are left for the caller's transaction to undo.
LONG AddMissingKeys(Store& store, std::int64_t parent, std::span<const std::u16string_view> names,
                    std::int64_t* id) {
  std::int64_t current = parent;
  for (const std::u16string_view name : names) {
    const LONG result = InsertChild(store, current, name, &current);
    if (result != ERROR_SUCCESS) return result;
  }
  *id = current;
  return ERROR_SUCCESS;
}

LONG ParentKey(Store& store, std::int64_t id, std::int64_t* parentId) {
  StatementRun run(store.db, Sql::ParentOf);
  run.BindInteger(1, id);
  const int rc = run.Step();
  // A parent id of 0 marks a root.
  if (rc == SQLITE_DONE || (rc == SQLITE_ROW && run.Integer(0) == 0)) return ERROR_FILE_NOT_FOUND;
  if (rc != SQLITE_ROW) return RegistryError(rc);
  *parentId = run.Integer(0);
  return ERROR_SUCCESS;
}

LONG DeleteKeyTree(Store& store, std::int64_t id) {
  std::int64_t parent = 0;
  // Read while the row still exists, because the history and the change record below both need the
  // parent. A root ends here with ERROR_FILE_NOT_FOUND.
  const LONG found = ParentKey(store, id, &parent);
  if (found != ERROR_SUCCESS) return found;
  store.valueKey = 0;
  bool record = false;
  LONG noted = HistoryBeforeWrite(store, parent, &record);
  if (noted == ERROR_SUCCESS && record) noted = HistorySubtreeAboutToGo(store, id, parent);
  if (noted != ERROR_SUCCESS) return noted;

  for (const Sql statement : {Sql::DeleteSubtreeValues, Sql::DeleteSubtreeKeys}) {
    StatementRun run(store.db, statement);
    run.BindInteger(1, id);
    const int rc = run.Step();
    if (rc != SQLITE_DONE) return RegistryError(rc);
  }
  store.changes.Record(parent, ChangeKind::Subkeys);
  return ERROR_SUCCESS;
}

LONG CheckKeyExists(Store& store, std::int64_t id) {
  StatementRun run(store.db, Sql::KeyExists);
  run.BindInteger(1, id);
  const int rc = run.Step();
  if (rc == SQLITE_ROW) return ERROR_SUCCESS;
  return rc == SQLITE_DONE ? ERROR_KEY_DELETED : RegistryError(rc);
}
