// The four predefined roots of the registry, in the order the tree shows
// them. A handle turns into its name, and a name into its handle, by exact
// comparison.
#pragma once

#include "platform/registry.h"
#include "platform/win_types.h"

struct RootKey {
  const WCHAR* name;
  HKEY handle;
};

constexpr int kRootKeyCount = 4;
extern const RootKey RootKeys[kRootKeyCount];

// The root's name, or null when the handle is none of the four.
const WCHAR* RootKeyName(HKEY root);
// The root's handle, or null when the name is none of the four.
HKEY RootKeyHandle(const WCHAR* name);
