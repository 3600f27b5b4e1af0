/*
 * Reads a registry in three patterns: the children of one key, the values of one key, and a whole
 * subtree. Each function opens its own handles, enumerates by index until a call fails, and closes
 * what it opened. The results are sums over what was read, so the reads have a visible use and a
 * caller can compare totals.
 */
#include "bench/store/registry_walks.h"

#include <string>
#include <vector>

std::int64_t ExpandKey(const WCHAR* topPath) {
  HKEY top = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, topPath, 0, 0, &top) != ERROR_SUCCESS) return -1;
  std::int64_t total = 0;
  std::u16string path = topPath;
  const std::size_t pathLength = path.size();
  for (DWORD i = 0;; ++i) {
    WCHAR name[260];
    DWORD units = 260;
    FILETIME time;
    if (RegEnumKeyExW(top, i, name, &units, nullptr, nullptr, nullptr, &time) != ERROR_SUCCESS) {
      break;
    }
    // Cuts the path back to the top key, so one string serves all children.
    path.resize(pathLength);
    path += u'\\';
    path.append(name, units);
    HKEY child = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, 0, &child) == ERROR_SUCCESS) {
      DWORD subKeys = 0;
      RegQueryInfoKeyW(child, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr);
      // The name's first unit goes into the sum too: a child "Key0" with two subkeys adds 2 + 75 =
      // 77.
      total += subKeys + name[0];
      RegCloseKey(child);
    }
  }
  RegCloseKey(top);
  return total;
}

std::int64_t ListValues(const WCHAR* topPath, std::int64_t* values) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, topPath, 0, 0, &key) != ERROR_SUCCESS) return -1;
  std::int64_t total = 0;
  for (DWORD i = 0;; ++i) {
    WCHAR name[260];
    BYTE data[3072];
    DWORD units = 260;
    DWORD bytes = sizeof data;
    DWORD type = 0;
    if (RegEnumValueW(key, i, name, &units, nullptr, &type, data, &bytes) != ERROR_SUCCESS) break;
    total += bytes + type + data[0] + name[0];
    // Added to, not reset, so a caller's count runs on over several calls.
    ++*values;
  }
  RegCloseKey(key);
  return total;
}

void WalkTree(HKEY parent, const WCHAR* name, WalkTotals* totals) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(parent, name, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  ++totals->keys;
  DWORD subKeys = 0;
  DWORD values = 0;
  DWORD longestName = 0;
  DWORD longestData = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                       &longestName, &longestData, nullptr, nullptr) == ERROR_SUCCESS) {
    // One more unit leaves room for the terminator, and keeps both buffers non-empty when the
    // longest length is 0.
    std::vector<WCHAR> valueName(longestName + 1);
    std::vector<BYTE> data(longestData + 1);
    for (DWORD i = 0;; ++i) {
      // The call overwrites both sizes with the lengths it read, so they are set again each round.
      DWORD units = longestName + 1;
      DWORD bytes = longestData + 1;
      DWORD type = 0;
      if (RegEnumValueW(key, i, valueName.data(), &units, nullptr, &type, data.data(), &bytes) !=
          ERROR_SUCCESS) {
        break;
      }
      ++totals->values;
      totals->bytes += bytes;
    }
  }
  for (DWORD i = 0; i < subKeys; ++i) {
    WCHAR child[256];
    DWORD units = 256;
    if (RegEnumKeyExW(key, i, child, &units, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
      WalkTree(key, child, totals);
    }
  }
  RegCloseKey(key);
}
