// Reading, writing and deleting values.
#include <algorithm>
#include <string_view>

#include "platform/registry.h"
#include "platform/store/key_access.h"
#include "platform/store/key_path.h"
#include "platform/store/value_rows.h"
#include "platform/store/write_scope.h"

// With data but no size: ERROR_INVALID_PARAMETER. When the data does not
// fit: ERROR_MORE_DATA, *type and *dataBytes (the size needed) are set and
// the data buffer is left untouched.
LONG RegQueryValueExW(HKEY key, const WCHAR* name, DWORD* /*reserved*/, DWORD* type, BYTE* data,
                      DWORD* dataBytes) {
  return Guarded([&]() -> LONG {
    Store* store = nullptr;
    OpenKey* open = nullptr;
    LONG status = ResolveHandle(key, &store, &open);
    if (status != ERROR_SUCCESS) return status;
    if (data != nullptr && dataBytes == nullptr) return ERROR_INVALID_PARAMETER;
    std::u16string_view valueName;
    status = ReadValueName(name, &valueName);
    if (status != ERROR_SUCCESS) return status;
    FoundValue value;
    status = FindValue(*store, open->keyId, valueName, data != nullptr, &value);
    if (status != ERROR_SUCCESS) return status;
    if (type != nullptr) *type = value.type;
    if (data != nullptr && value.size > *dataBytes) {
      *dataBytes = value.size;
      return ERROR_MORE_DATA;
    }
    if (data != nullptr) std::copy(value.data.begin(), value.data.end(), data);
    if (dataBytes != nullptr) *dataBytes = value.size;
    return ERROR_SUCCESS;
  });
}

// Stores exactly dataBytes bytes, whatever the type says about them. Data
// over kMaxValueDataBytes, or a null pointer with a nonzero size, is
// refused with ERROR_INVALID_PARAMETER.
LONG RegSetValueExW(HKEY key, const WCHAR* name, DWORD /*reserved*/, DWORD type, const BYTE* data,
                    DWORD dataBytes) {
  return Guarded([&]() -> LONG {
    Store* store = nullptr;
    OpenKey* open = nullptr;
    LONG status = ResolveHandle(key, &store, &open);
    if (status != ERROR_SUCCESS) return status;
    if (dataBytes > kMaxValueDataBytes || (data == nullptr && dataBytes != 0)) {
      return ERROR_INVALID_PARAMETER;
    }
    std::u16string_view valueName;
    status = ReadValueName(name, &valueName);
    if (status != ERROR_SUCCESS) return status;
    // The key's existence is checked by a read, then one statement writes.
    WriteScope scope(*store);
    status = scope.Begin(WriteScope::Steps::One);
    if (status == ERROR_SUCCESS) {
      status = WriteValue(*store, open->keyId, valueName, type, data, dataBytes);
    }
    if (status == ERROR_SUCCESS) status = scope.Commit();
    return status;
  });
}

LONG RegDeleteValueW(HKEY key, const WCHAR* name) {
  return Guarded([&]() -> LONG {
    Store* store = nullptr;
    OpenKey* open = nullptr;
    LONG status = ResolveHandle(key, &store, &open);
    if (status != ERROR_SUCCESS) return status;
    std::u16string_view valueName;
    status = ReadValueName(name, &valueName);
    if (status != ERROR_SUCCESS) return status;
    WriteScope scope(*store);
    status = scope.Begin(WriteScope::Steps::One);
    if (status == ERROR_SUCCESS) status = RemoveValue(*store, open->keyId, valueName);
    if (status == ERROR_SUCCESS) status = scope.Commit();
    return status;
  });
}
