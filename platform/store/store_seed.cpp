/*
 * Writes default content into a store as one unit: every entry is parsed first, then keys and
 * values are written inside a single write scope, and the undo history is cleared before the
 * commit.
 */
#include "platform/store/store_seed.h"

#include <new>
#include <vector>

#include "platform/registry.h"
#include "platform/store/history.h"
#include "platform/store/key_rows.h"
#include "platform/store/seed_entry.h"
#include "platform/store/value_rows.h"
#include "platform/store/write_scope.h"

namespace {

bool WriteSeed(Store& store, const std::vector<SeedWrite>& writes) {
  for (const SeedWrite& write : writes) {
    std::int64_t key = 0;
    bool created = false;
    // An existing key is accepted too, as created is not looked at; an entry without a value just
    // makes sure that its key exists.
    if (CreateKeyPath(store, write.rootKeyId, write.names, &key, &created) != ERROR_SUCCESS) {
      return false;
    }
    if (write.hasValue && WriteValue(store, key, write.valueName, write.type, write.data.data(),
                                     static_cast<DWORD>(write.data.size())) != ERROR_SUCCESS) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool SeedStore(Store& store, const RegistrySeed* seed, std::size_t count) {
  // Having nothing to seed counts as success.
  if (seed == nullptr || count == 0) return true;
  std::vector<SeedWrite> writes(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Parsing ends before the scope begins, so a malformed entry fails with nothing written.
    if (!ReadSeedEntry(seed[i], &writes[i])) return false;
  }
  WriteScope scope(store);
  if (scope.Begin() != ERROR_SUCCESS) return false;
  // Fixtures and default content are not steps: the history before them
  // is dropped instead, since it could not be undone over them.
  store.history.off = true;
  const bool written = WriteSeed(store, writes);
  // Turned back on before the result is checked, so a failed write doesn't leave history off.
  store.history.off = false;
  if (!written || HistoryMarkTransaction(store) != ERROR_SUCCESS ||
      ClearHistoryRows(store) != SQLITE_OK) {
    return false;
  }
  return scope.Commit() == ERROR_SUCCESS;
}

bool RegistryStoreSeed(const RegistrySeed* seed, std::size_t seedCount) {
  try {
    Store* store = ActiveStore();
    return store != nullptr && SeedStore(*store, seed, seedCount);
  } catch (...) {
    return false;
  }
}
