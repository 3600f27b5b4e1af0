// Reading and writing rows of values.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/store/store.h"

struct FoundValue {
  DWORD type = 0;
  std::uint32_t size = 0;
  std::vector<std::uint8_t> data;  // filled only when asked for
};

// ERROR_FILE_NOT_FOUND when the key has no value of that name.
LONG FindValue(Store& store, std::int64_t key, std::u16string_view name, bool withData,
               FoundValue* value);

// The data of a value row, for values whose data a list does not hold.
LONG ReadValueData(Store& store, std::int64_t key, std::int64_t seq,
                   std::vector<std::uint8_t>* data);

// Both run inside a WriteScope; writing to a key that no longer exists
// gives ERROR_KEY_DELETED.
LONG WriteValue(Store& store, std::int64_t key, std::u16string_view name, DWORD type,
                const BYTE* data, DWORD size);
LONG RemoveValue(Store& store, std::int64_t key, std::u16string_view name);
