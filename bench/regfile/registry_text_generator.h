// A synthetic registry of realistic shape for the registry text file
// benchmarks: keys down to 12 levels below HKEY_LOCAL_MACHINE\Bench, each
// with a few values of the four types (names and data of everyday sizes).
// The same sequence of keys and values feeds the .reg text and the raw
// SQLite baseline.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win_types.h"

struct GeneratedValue {
  std::u16string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct GeneratedKey {
  int depth = 0;               // 1: directly below the top
  std::u16string name;         // the key's own name
  std::u16string path;         // below HKEY_LOCAL_MACHINE, e.g. u"Bench\\Software\\..."
  std::vector<GeneratedValue> values;
};

// Calls visit for each key in depth-first order (parents first) until the
// .reg text of the keys visited so far reaches about textBytes.
void GenerateRegistry(std::int64_t textBytes,
                      const std::function<void(const GeneratedKey&)>& visit);

// Writes the keys as the .reg file the writer would make; returns its size
// in bytes, or -1.
std::int64_t WriteRegistryTextFile(const std::string& path, std::int64_t textBytes);
