// Turning a caller's handle into its open key, and the key's current lists.
#pragma once

#include <new>

#include "platform/store/store.h"

// ERROR_INVALID_HANDLE for unknown or closed handles (or no open store),
// ERROR_KEY_DELETED when the handle's key no longer exists.
LONG ResolveHandle(HKEY handle, Store** store, OpenKey** key);

// The key's subkeys or values, read again only when they may have changed.
LONG CurrentChildren(Store& store, OpenKey& key, const ChildList** list);
LONG CurrentValues(Store& store, OpenKey& key, const ValueList** list);

// The number of subkeys: from the list when it is current, else counted
// without reading the list (the tree asks every child only this).
LONG CountChildren(Store& store, OpenKey& key, DWORD* count);

// The subkey list when it is current without reading anything; else null.
const ChildList* ChildrenIfCurrent(Store& store, OpenKey& key);

// Closes an opened handle; false for unknown handles. Roots stay open.
bool CloseHandle(Store& store, HKEY handle);

// Marks every opened handle whose key no longer exists as deleted.
void MarkDeletedHandles(Store& store);

// Runs an API body, turning exceptions into results: the platform never
// throws into application code.
template <typename Body>
LONG Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return ERROR_OUTOFMEMORY;
  } catch (...) {
    return ERROR_WRITE_FAULT;
  }
}
