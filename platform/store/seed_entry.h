// Reading one RegistrySeed entry into the key and value it stands for.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/registry_store.h"

struct SeedWrite {
  std::int64_t rootKeyId = 0;
  std::vector<std::u16string_view> names;  // below the root
  bool hasValue = false;
  std::u16string_view valueName;
  DWORD type = 0;
  std::vector<BYTE> data;
};

// False for an unknown root name, a bad path, bad hexadecimal digits or a
// value name that is too long.
bool ReadSeedEntry(const RegistrySeed& entry, SeedWrite* write);

// Hexadecimal bytes, two digits each, blanks allowed between bytes.
bool ParseHexBytes(std::u16string_view text, std::vector<BYTE>* bytes);
