// Finding, creating and deleting rows of the key tree.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/store/store.h"

// The key at names below the open key; ERROR_FILE_NOT_FOUND when a name is
// missing. parentId receives the id of the key's parent when names is not
// empty.
LONG FindKeyPath(Store& store, OpenKey& start, const std::vector<std::u16string_view>& names,
                 std::int64_t* id, std::int64_t* parentId);

// Creates the missing keys of names below start; call inside a WriteScope.
// ERROR_KEY_DELETED when start no longer exists.
LONG CreateKeyPath(Store& store, std::int64_t start, const std::vector<std::u16string_view>& names,
                   std::int64_t* id, bool* created);

// The parent of a key; ERROR_FILE_NOT_FOUND for a missing key or a root.
LONG ParentKey(Store& store, std::int64_t id, std::int64_t* parentId);

// Deletes a key (never a root) with its subkeys and values; call inside a
// WriteScope.
LONG DeleteKeyTree(Store& store, std::int64_t id);

// ERROR_SUCCESS when the key exists, ERROR_KEY_DELETED when not.
LONG CheckKeyExists(Store& store, std::int64_t id);
