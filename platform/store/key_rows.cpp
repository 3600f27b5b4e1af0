#include "platform/store/key_rows.h"

#include "platform/registry.h"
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
  std::int64_t newId = 0;
  {
    StatementRun read(store.db, Sql::ReadKeyId);
    const int rc = read.Step();
    if (rc != SQLITE_ROW) return RegistryError(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
    newId = read.Integer(0);
  }
  {
    StatementRun advance(store.db, Sql::AdvanceKeyId);
    advance.BindInteger(1, newId);
    const int rc = advance.Step();
    if (rc != SQLITE_DONE) return RegistryError(rc);
    if (sqlite3_changes(store.db.Raw()) != 1) return RegistryError(SQLITE_CORRUPT);
  }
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

LONG FindKeyPath(Store& store, OpenKey& start, const std::vector<std::u16string_view>& names,
                 std::int64_t* id, std::int64_t* parentId) {
  std::int64_t current = start.keyId;
  for (std::size_t i = 0; i < names.size(); ++i) {
    *parentId = current;
    // Callers mostly open what they have just enumerated: look in the
    // subkey list of a handle that has read it, if it is still current.
    OpenKey* holder = &start;
    if (i > 0) {
      const auto listed = store.listedKeys.find(current);
      holder = listed != store.listedKeys.end() ? listed->second : nullptr;
    }
    const ChildList* known = holder != nullptr ? ChildrenIfCurrent(store, *holder) : nullptr;
    if (known != nullptr) {
      const std::ptrdiff_t index = known->Find(names[i]);
      if (index < 0) return ERROR_FILE_NOT_FOUND;
      current = known->entries[static_cast<std::size_t>(index)].id;
      continue;
    }
    const std::int64_t parent = current;
    if (store.resolvedNames.Find(store.changes, parent, names[i], &current)) continue;
    const LONG result = FindChild(store.db, parent, names[i], &current);
    if (result != ERROR_SUCCESS) return result;
    store.resolvedNames.Remember(store.changes, parent, names[i], current);
  }
  *id = current;
  return ERROR_SUCCESS;
}

LONG CreateKeyPath(Store& store, std::int64_t start, const std::vector<std::u16string_view>& names,
                   std::int64_t* id, bool* created) {
  std::int64_t current = start;
  *created = false;
  const LONG exists = CheckKeyExists(store, start);
  if (exists != ERROR_SUCCESS) return exists;
  for (const std::u16string_view name : names) {
    // Below a key made just now nothing can exist yet.
    LONG result = *created ? ERROR_FILE_NOT_FOUND : FindChild(store.db, current, name, &current);
    if (result == ERROR_FILE_NOT_FOUND) {
      result = InsertChild(store, current, name, &current);
      *created = true;
    }
    if (result != ERROR_SUCCESS) return result;
  }
  *id = current;
  return ERROR_SUCCESS;
}

LONG ParentKey(Store& store, std::int64_t id, std::int64_t* parentId) {
  StatementRun run(store.db, Sql::ParentOf);
  run.BindInteger(1, id);
  const int rc = run.Step();
  if (rc == SQLITE_DONE || (rc == SQLITE_ROW && run.Integer(0) == 0)) return ERROR_FILE_NOT_FOUND;
  if (rc != SQLITE_ROW) return RegistryError(rc);
  *parentId = run.Integer(0);
  return ERROR_SUCCESS;
}

LONG DeleteKeyTree(Store& store, std::int64_t id) {
  std::int64_t parent = 0;
  const LONG found = ParentKey(store, id, &parent);
  if (found != ERROR_SUCCESS) return found;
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
