/*
 * Turns handles into open keys and keeps each key's subkey and value lists in memory until the
 * store's change record says they may be stale. A call resolves its handle first, which settles
 * whether the key still exists, and then asks for a list or a count. Each list carries a stamp of
 * when it was last known to be current, and a reading renews it.
 */
#include "platform/store/key_access.h"

#include "platform/registry.h"
#include "platform/store/key_rows.h"

LONG ResolveHandle(HKEY handle, Store** store, OpenKey** key) {
  Store* active = ActiveStore();
  if (active == nullptr) return ERROR_INVALID_HANDLE;
  OpenKey* found = active->handles.Find(handle);
  if (found == nullptr) return ERROR_INVALID_HANDLE;
  active->BeginGroupReading();
  if (!active->db.InTransaction()) active->NoticeOutsideChanges();
  if (found->deleted) return ERROR_KEY_DELETED;
  // Existence is queried once per handle and outside epoch; roots skip the query. A failed check
  // leaves the old epoch, so the next call asks again.
  if (found->verifiedEpoch != active->outsideEpoch && !HandleTable::IsRoot(handle)) {
    const LONG exists = CheckKeyExists(*active, found->keyId);
    if (exists == ERROR_KEY_DELETED) found->deleted = true;
    if (exists != ERROR_SUCCESS) return exists;
  }
  found->verifiedEpoch = active->outsideEpoch;
  *store = active;
  *key = found;
  return ERROR_SUCCESS;
}

const ChildList* ChildrenIfCurrent(Store& store, OpenKey& key) {
  ChildList& list = key.children;
  if (!store.changes.UnchangedSince(list.stamp, key.keyId, ChangeKind::Subkeys)) return nullptr;
  // Moving the stamp forward spares the next check the changes already ruled out.
  list.stamp = store.changes.Now();
  return &list;
}

LONG CurrentChildren(Store& store, OpenKey& key, const ChildList** list) {
  if ((*list = ChildrenIfCurrent(store, key)) != nullptr) return ERROR_SUCCESS;
  // Cleared before reading, so a list left incomplete by a failure cannot pass as current under
  // its old stamp.
  key.children.stamp = 0;
  const int rc = ReadChildList(store.db, key.keyId, &key.children, store.Scan(store.childScan));
  if (rc != SQLITE_OK) return RegistryError(rc);
  key.children.stamp = store.changes.Now();
  // Short lists are as quickly searched through the database.
  constexpr std::size_t kWorthListing = 16;
  // This is a plain pointer to the open key, which CloseHandle must take out again.
  if (key.children.entries.size() >= kWorthListing) store.listedKeys[key.keyId] = &key;
  *list = &key.children;
  return ERROR_SUCCESS;
}

LONG CountChildren(Store& store, OpenKey& key, DWORD* count) {
  if (const ChildList* list = ChildrenIfCurrent(store, key)) {
    *count = static_cast<DWORD>(list->entries.size());
    return ERROR_SUCCESS;
  }
  StatementRun run(store.db, Sql::CountChildren);
  run.BindInteger(1, key.keyId);
  const int rc = run.Step();
  if (rc != SQLITE_ROW) return RegistryError(rc);
  *count = static_cast<DWORD>(run.Integer(0));
  return ERROR_SUCCESS;
}

bool CloseHandle(Store& store, HKEY handle) {
  OpenKey* key = store.handles.Find(handle);
  if (key == nullptr) return false;
  if (HandleTable::IsRoot(handle)) return true;
  const auto listed = store.listedKeys.find(key->keyId);
  // Another handle to the same key may have replaced the entry, so it is erased only when it
  // points to this one, and before Remove ends the key.
  if (listed != store.listedKeys.end() && listed->second == key) store.listedKeys.erase(listed);
  return store.handles.Remove(handle);
}

LONG CurrentValues(Store& store, OpenKey& key, const ValueList** list) {
  ValueList& values = key.values;
  if (store.changes.UnchangedSince(values.stamp, key.keyId, ChangeKind::Values)) {
    values.stamp = store.changes.Now();
    *list = &values;
    return ERROR_SUCCESS;
  }
  values.stamp = 0;
  const int rc = ReadValueList(store.db, key.keyId, &values, store.Scan(store.valueScan));
  if (rc != SQLITE_OK) return RegistryError(rc);
  values.stamp = store.changes.Now();
  *list = &values;
  return ERROR_SUCCESS;
}

void MarkDeletedHandles(Store& store) {
  store.handles.ForEachOpened([&store](OpenKey& key) {
    // Other errors leave the handle unmarked, since they do not prove that the key is gone.
    if (!key.deleted && CheckKeyExists(store, key.keyId) == ERROR_KEY_DELETED) key.deleted = true;
  });
}
