// Opening, creating, closing and deleting keys.
#include <span>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "platform/store/key_access.h"
#include "platform/store/key_path.h"
#include "platform/store/key_rows.h"
#include "platform/store/write_scope.h"

namespace {

HKEY AddHandle(Store& store, std::int64_t keyId, std::uint32_t depth) {
  OpenKey* key = nullptr;
  const HKEY handle = store.handles.Add(&key);
  key->keyId = keyId;
  key->depth = depth;
  key->verifiedEpoch = store.outsideEpoch;
  return handle;
}

std::uint32_t NamesLeft(const OpenKey& key) {
  return key.depth < kMaxKeyDepth ? kMaxKeyDepth - key.depth : 0;
}

}  // namespace

// An empty or null subKey gives a new handle to the key itself, for roots
// too; every handle this returns is the caller's to close.
LONG RegOpenKeyExW(HKEY key, const WCHAR* subKey, DWORD /*options*/, REGSAM /*access*/,
                   HKEY* result) {
  return Guarded([&]() -> LONG {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Store* store = nullptr;
    OpenKey* start = nullptr;
    LONG status = ResolveHandle(key, &store, &start);
    if (status != ERROR_SUCCESS) return status;
    std::vector<std::u16string_view>& names = store->pathNames;
    status = SplitKeyPath(subKey, NamesLeft(*start), &names);
    if (status != ERROR_SUCCESS) return status;
    std::int64_t id = start->keyId;
    std::int64_t parentId = 0;
    status = FindKeyPath(*store, *start, names, &id, &parentId);
    if (status != ERROR_SUCCESS) return status;
    *result = AddHandle(*store, id, start->depth + static_cast<std::uint32_t>(names.size()));
    return ERROR_SUCCESS;
  });
}

LONG RegCreateKeyExW(HKEY key, const WCHAR* subKey, DWORD /*reserved*/, const WCHAR* /*keyClass*/,
                     DWORD /*options*/, REGSAM /*access*/, void* /*security*/, HKEY* result,
                     DWORD* disposition) {
  return Guarded([&]() -> LONG {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Store* store = nullptr;
    OpenKey* start = nullptr;
    LONG status = ResolveHandle(key, &store, &start);
    if (status != ERROR_SUCCESS) return status;
    std::vector<std::u16string_view>& names = store->pathNames;
    status = SplitKeyPath(subKey, NamesLeft(*start), &names);
    if (status != ERROR_SUCCESS) return status;
    const std::uint32_t depth = start->depth + static_cast<std::uint32_t>(names.size());

    // An existing key needs no write lock.
    std::int64_t id = start->keyId;
    std::int64_t parentId = 0;
    std::size_t found = 0;
    const bool writing = store->Writing();
    status = FindKeyPath(*store, *start, names, &id, &parentId, &found);
    bool created = false;
    if (status == ERROR_FILE_NOT_FOUND) {
      // Inside a write transaction what was just looked up still holds:
      // only the missing names are added, one statement each.
      const std::span<const std::u16string_view> missing =
          std::span<const std::u16string_view>(names).subspan(found);
      WriteScope scope(*store);
      status = scope.Begin(writing && missing.size() == 1 ? WriteScope::Steps::One
                                                          : WriteScope::Steps::Several);
      if (status == ERROR_SUCCESS && writing) {
        status = AddMissingKeys(*store, id, missing, &id);
        created = true;
      } else if (status == ERROR_SUCCESS) {
        status = CreateKeyPath(*store, start->keyId, names, &id, &created);
      }
      if (status == ERROR_SUCCESS) status = scope.Commit();
    }
    if (status != ERROR_SUCCESS) return status;
    *result = AddHandle(*store, id, depth);
    if (disposition != nullptr) {
      *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    return ERROR_SUCCESS;
  });
}

LONG RegCloseKey(HKEY key) {
  return Guarded([&]() -> LONG {
    Store* store = ActiveStore();
    if (store == nullptr || !CloseHandle(*store, key)) return ERROR_INVALID_HANDLE;
    return ERROR_SUCCESS;
  });
}

// With an empty subKey the handle's own key is deleted, unless it is a root:
// a root is never deleted (ERROR_ACCESS_DENIED), through its own handle or
// through a handle opened on it.
LONG RegDeleteKeyW(HKEY key, const WCHAR* subKey) {
  return Guarded([&]() -> LONG {
    Store* store = nullptr;
    OpenKey* start = nullptr;
    LONG status = ResolveHandle(key, &store, &start);
    if (status != ERROR_SUCCESS) return status;
    std::vector<std::u16string_view>& names = store->pathNames;
    status = SplitKeyPath(subKey, NamesLeft(*start), &names);
    if (status != ERROR_SUCCESS) return status;
    if (names.empty() && start->depth == 0) return ERROR_ACCESS_DENIED;

    std::int64_t id = start->keyId;
    std::int64_t parentId = 0;
    if (!names.empty()) {
      status = FindKeyPath(*store, *start, names, &id, &parentId);
      if (status != ERROR_SUCCESS) return status;
    }
    WriteScope scope(*store);
    status = scope.Begin();
    if (status == ERROR_SUCCESS) status = DeleteKeyTree(*store, id);
    if (status == ERROR_SUCCESS) status = scope.Commit();
    if (status != ERROR_SUCCESS) return status;
    MarkDeletedHandles(*store);
    return ERROR_SUCCESS;
  });
}
