// What the device's format would change in an export: it keeps one byte of
// each character, so a key name, a value name or a string's text holding a
// character past 8 bits is written changed.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win_types.h"

struct NarrowingLoss {
  std::size_t count = 0;  // names and texts that would change
  std::u16string first;   // the first of them in file order, described for the user
};

// The key (rootName, keyPath as in ExportSubtree) and everything below it.
NarrowingLoss FindNarrowingLoss(const WCHAR* rootName, const WCHAR* keyPath);
// The four roots.
NarrowingLoss FindNarrowingLossInAllRoots();
