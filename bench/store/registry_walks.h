// The callers' access patterns, through the registry functions.
#pragma once

#include <cstdint>

#include "platform/registry.h"

// The tree's expansion of HKEY_LOCAL_MACHINE\<top>: enumerate the subkeys
// and, for each, open it by its full path from the root, ask its subkey
// count and close it. Returns the sum of the counts.
std::int64_t ExpandKey(const WCHAR* topPath);

// The value list: every value with a 260-unit name buffer and a 3,072-byte
// data buffer. Returns the bytes read; values counts the values.
std::int64_t ListValues(const WCHAR* topPath, std::int64_t* values);

struct WalkTotals {
  std::int64_t keys = 0;
  std::int64_t values = 0;
  std::int64_t bytes = 0;
};

// A depth-first walk as the searches and the export make it: open each key
// below its parent, ask its summary, read every value with buffers of the
// summary's sizes, then visit every subkey.
void WalkTree(HKEY parent, const WCHAR* name, WalkTotals* totals);
