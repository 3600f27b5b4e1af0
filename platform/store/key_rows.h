// Finding, creating and deleting rows of the key tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/store/store.h"

// The key at names below the open key; ERROR_FILE_NOT_FOUND when a name is
// missing. id receives the deepest key found, found (when given) how many
// names were found; parentId the id of the key's parent when names is not
// empty.
LONG FindKeyPath(Store& store, OpenKey& start, std::span<const std::u16string_view> names,
                 std::int64_t* id, std::int64_t* parentId, std::size_t* found = nullptr);

// Creates the missing keys of names below start; call inside a WriteScope.
// ERROR_KEY_DELETED when start no longer exists.
LONG CreateKeyPath(Store& store, std::int64_t start, std::span<const std::u16string_view> names,
                   std::int64_t* id, bool* created);

// Adds names below parent, one inside the other, all known to be missing;
// call inside a WriteScope.
LONG AddMissingKeys(Store& store, std::int64_t parent, std::span<const std::u16string_view> names,
                    std::int64_t* id);

// Key ids: the next one is read once per write transaction and kept in
// memory; SaveKeyIds writes it back (before every commit), ForgetKeyIds
// drops it (when a transaction begins or is rolled back).
LONG TakeKeyId(Store& store, std::int64_t* id);
// The id TakeKeyId would give next, without taking it.
LONG PeekKeyId(Store& store, std::int64_t* id);
int SaveKeyIds(Store& store);
void ForgetKeyIds(Store& store);

// The parent of a key; ERROR_FILE_NOT_FOUND for a missing key or a root.
LONG ParentKey(Store& store, std::int64_t id, std::int64_t* parentId);

// Deletes a key (never a root) with its subkeys and values; call inside a
// WriteScope.
LONG DeleteKeyTree(Store& store, std::int64_t id);

// ERROR_SUCCESS when the key exists, ERROR_KEY_DELETED when not.
LONG CheckKeyExists(Store& store, std::int64_t id);
