// Enumerating subkeys and values, and the key's summary.
//
// When a name or the data does not fit the caller's buffer the result is
// ERROR_MORE_DATA and neither buffer is written: the name buffer is left as
// it was and *nameUnits unchanged; *dataBytes (when given) is set to the
// size the data needs and *type (when given) to the value's type. Nothing
// is ever written past a buffer's stated size.
#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "platform/store/key_access.h"
#include "platform/store/value_rows.h"

namespace {

// Keys carry no class and no time: both come back empty.
void ClearClassAndTime(WCHAR* keyClass, DWORD* classUnits, FILETIME* lastWriteTime) {
  if (classUnits != nullptr) {
    if (keyClass != nullptr && *classUnits > 0) keyClass[0] = 0;
    *classUnits = 0;
  }
  if (lastWriteTime != nullptr) *lastWriteTime = FILETIME{0, 0};
}

bool NameFits(std::u16string_view name, DWORD capacityUnits) {
  return name.size() < capacityUnits;
}

void CopyName(std::u16string_view name, WCHAR* buffer, DWORD* units) {
  std::copy(name.begin(), name.end(), buffer);
  buffer[name.size()] = 0;
  *units = static_cast<DWORD>(name.size());
}

}  // namespace

LONG RegEnumKeyExW(HKEY key, DWORD index, WCHAR* name, DWORD* nameUnits, DWORD* /*reserved*/,
                   WCHAR* keyClass, DWORD* classUnits, FILETIME* lastWriteTime) {
  return Guarded([&]() -> LONG {
    Store* store = nullptr;
    OpenKey* open = nullptr;
    LONG status = ResolveHandle(key, &store, &open);
    if (status != ERROR_SUCCESS) return status;
    if (name == nullptr || nameUnits == nullptr) return ERROR_INVALID_PARAMETER;
    const ChildList* children = nullptr;
    status = CurrentChildren(*store, *open, &children);
    if (status != ERROR_SUCCESS) return status;
    if (index >= children->entries.size()) return ERROR_NO_MORE_ITEMS;
    const std::u16string_view child = children->Name(index);
    if (!NameFits(child, *nameUnits)) return ERROR_MORE_DATA;
    CopyName(child, name, nameUnits);
    ClearClassAndTime(keyClass, classUnits, lastWriteTime);
    return ERROR_SUCCESS;
  });
}

LONG RegEnumValueW(HKEY key, DWORD index, WCHAR* name, DWORD* nameUnits, DWORD* /*reserved*/,
                   DWORD* type, BYTE* data, DWORD* dataBytes) {
  return Guarded([&]() -> LONG {
    Store* store = nullptr;
    OpenKey* open = nullptr;
    LONG status = ResolveHandle(key, &store, &open);
    if (status != ERROR_SUCCESS) return status;
    if (name == nullptr || nameUnits == nullptr) return ERROR_INVALID_PARAMETER;
    if (data != nullptr && dataBytes == nullptr) return ERROR_INVALID_PARAMETER;
    const ValueList* values = nullptr;
    status = CurrentValues(*store, *open, &values);
    if (status != ERROR_SUCCESS) return status;
    if (index >= values->entries.size()) return ERROR_NO_MORE_ITEMS;
    const ValueList::Entry& entry = values->entries[index];
    const std::u16string_view valueName = values->Name(index);

    auto moreData = [&](std::size_t needed) {
      if (type != nullptr) *type = entry.type;
      if (dataBytes != nullptr) *dataBytes = static_cast<DWORD>(needed);
      return ERROR_MORE_DATA;
    };
    if (!NameFits(valueName, *nameUnits) || (data != nullptr && entry.dataSize > *dataBytes)) {
      return moreData(entry.dataSize);
    }
    std::span<const std::uint8_t> bytes;
    std::vector<std::uint8_t> readNow;
    if (data != nullptr && entry.dataOffset >= 0) {
      bytes = std::span<const std::uint8_t>(values->data)
                  .subspan(static_cast<std::size_t>(entry.dataOffset), entry.dataSize);
    } else if (data != nullptr && entry.dataSize > 0) {
      status = ReadValueData(*store, open->keyId, entry.seq, &readNow);
      if (status != ERROR_SUCCESS) {
        open->values.stamp = 0;  // the value went away since the list was read
        return status;
      }
      // Another program may have replaced the data since the list was read.
      if (readNow.size() > *dataBytes) return moreData(readNow.size());
      bytes = readNow;
    }
    CopyName(valueName, name, nameUnits);
    if (type != nullptr) *type = entry.type;
    if (data != nullptr) {
      std::copy(bytes.begin(), bytes.end(), data);
      *dataBytes = static_cast<DWORD>(bytes.size());
    } else if (dataBytes != nullptr) {
      *dataBytes = entry.dataSize;
    }
    return ERROR_SUCCESS;
  });
}

LONG RegQueryInfoKeyW(HKEY key, WCHAR* keyClass, DWORD* classUnits, DWORD* /*reserved*/,
                      DWORD* subKeys, DWORD* maxSubKeyUnits, DWORD* maxClassUnits, DWORD* values,
                      DWORD* maxValueNameUnits, DWORD* maxValueBytes,
                      DWORD* securityDescriptorBytes, FILETIME* lastWriteTime) {
  return Guarded([&]() -> LONG {
    Store* store = nullptr;
    OpenKey* open = nullptr;
    LONG status = ResolveHandle(key, &store, &open);
    if (status != ERROR_SUCCESS) return status;
    const bool valuesAsked =
        values != nullptr || maxValueNameUnits != nullptr || maxValueBytes != nullptr;
    DWORD subKeyCount = 0;
    DWORD longestSubKey = 0;
    if (maxSubKeyUnits != nullptr || (subKeys != nullptr && valuesAsked)) {
      // Whoever asks this much goes on to enumerate: read the list now.
      const ChildList* children = nullptr;
      status = CurrentChildren(*store, *open, &children);
      if (status != ERROR_SUCCESS) return status;
      subKeyCount = static_cast<DWORD>(children->entries.size());
      longestSubKey = children->longestName;
    } else if (subKeys != nullptr) {
      status = CountChildren(*store, *open, &subKeyCount);
      if (status != ERROR_SUCCESS) return status;
    }
    const ValueList* valueList = nullptr;
    if (valuesAsked) {
      status = CurrentValues(*store, *open, &valueList);
      if (status != ERROR_SUCCESS) return status;
    }
    if (subKeys != nullptr) *subKeys = subKeyCount;
    if (maxSubKeyUnits != nullptr) *maxSubKeyUnits = longestSubKey;
    if (values != nullptr) *values = static_cast<DWORD>(valueList->entries.size());
    if (maxValueNameUnits != nullptr) *maxValueNameUnits = valueList->longestName;
    if (maxValueBytes != nullptr) *maxValueBytes = valueList->longestData;
    if (maxClassUnits != nullptr) *maxClassUnits = 0;
    if (securityDescriptorBytes != nullptr) *securityDescriptorBytes = 0;
    ClearClassAndTime(keyClass, classUnits, lastWriteTime);
    return ERROR_SUCCESS;
  });
}
