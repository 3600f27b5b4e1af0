// Synthetic registries of a chosen shape for the benchmarks, written
// straight through SQL and cached in the temporary folder by shape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RegistryShape {
  const char* top;          // the tree hangs below HKEY_LOCAL_MACHINE\<top>
  std::vector<int> fanout;  // subkeys per key, level by level below the top
  std::int64_t maxKeys;     // stop after this many keys below the top
  int valuesPerKey;         // on every key below the top
  int topValues;            // on the top key itself
  int dataBytes;            // of REG_SZ and REG_BINARY values (REG_DWORD: 4)
};

// Subkeys are named Key<i>, values Value<i>; value i has type REG_SZ,
// REG_DWORD or REG_BINARY by i % 3. Returns the registry file's path, or ""
// when it cannot be made.
std::string SyntheticRegistry(const RegistryShape& shape);

// Keys and values the shape holds below and on its top key.
struct ShapeSize {
  std::int64_t keys = 0;
  std::int64_t values = 0;
};
ShapeSize SizeOf(const RegistryShape& shape);
