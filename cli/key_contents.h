// Reading a key's values and subkeys through the registry functions.
#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"

struct ValueEntry {
  std::u16string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

// In enumeration order. Return the registry's result (0 on success).
LONG ReadValues(HKEY key, std::vector<ValueEntry>* values);
LONG ReadSubkeyNames(HKEY key, std::vector<std::u16string>* names);
// One value; ERROR_FILE_NOT_FOUND when it is missing.
LONG ReadOneValue(HKEY key, const std::u16string& name, ValueEntry* value);
