#include <string>
#include <vector>

#include "app/common/app_state.h"
#include "search/open_key.h"
#include "search/search_engine.h"

namespace {

enum class SearchKind { KeyNames, ValueNames, ValueData };

// Subkey names are read with room for 254 units, value names for 259 and
// data for 1,024 bytes; a value that needs more gets buffers of the size
// its key's largest value needs.
constexpr DWORD kKeyNameCapacity = 255;
constexpr DWORD kValueNameCapacity = 260;
constexpr DWORD kDataCapacity = 1024;
// How many keys are visited between two progress calls.
constexpr unsigned kProgressInterval = 4096;

struct Walk {
  SearchKind kind;
  const WCHAR* text;
  std::u16string path;  // of the key being visited
  FoundList* reported;
  int* flag;
  std::u16string* foundPath;
  std::vector<WCHAR> valueName = std::vector<WCHAR>(kValueNameCapacity);
  std::vector<BYTE> data = std::vector<BYTE>(kDataCapacity);
  unsigned visited = 0;
};

// Makes the buffers big enough for every value of key; false when the key
// cannot say what that takes.
bool GrowValueBuffers(Walk& walk, HKEY key) {
  DWORD longestName = 0;
  DWORD longestData = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       &longestName, &longestData, nullptr, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  if (longestName + 1 > walk.valueName.size()) walk.valueName.resize(longestName + 1);
  if (longestData > walk.data.size()) walk.data.resize(longestData);
  return true;
}

LONG ReadValue(Walk& walk, HKEY key, DWORD index, DWORD* dataBytes) {
  DWORD nameUnits = static_cast<DWORD>(walk.valueName.size());
  DWORD type = 0;
  *dataBytes = static_cast<DWORD>(walk.data.size());
  return RegEnumValueW(key, index, walk.valueName.data(), &nameUnits, nullptr, &type,
                       walk.data.data(), dataBytes);
}

bool HoldsMatchingData(Walk& walk, HKEY key) {
  for (DWORD index = 0;; ++index) {
    DWORD dataBytes = 0;
    LONG result = ReadValue(walk, key, index, &dataBytes);
    if (result == ERROR_MORE_DATA && GrowValueBuffers(walk, key)) {
      result = ReadValue(walk, key, index, &dataBytes);
    }
    // Still too big: the key changed under the walk; go on with the next.
    if (result == ERROR_MORE_DATA) continue;
    if (result != ERROR_SUCCESS) return false;
    if (DataMatches(walk.text, walk.data.data(), dataBytes) != 0) return true;
  }
}

bool Hits(Walk& walk, HKEY key, const WCHAR* name) {
  switch (walk.kind) {
    case SearchKind::KeyNames:
      return NameMatches(name, walk.text) != 0;
    case SearchKind::ValueNames:
      return RegQueryValueExW(key, walk.text, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    case SearchKind::ValueData:
      return HoldsMatchingData(walk, key);
  }
  return false;
}

// Visits name below parent and then its subkeys; true on a new hit, which
// ends the whole walk. The search's own root is at depth 0.
bool Visit(Walk& walk, HKEY parent, const WCHAR* name, int depth) {
  SearchKey key;
  if (!key.Open(parent, name)) return false;
  if (++walk.visited % kProgressInterval == 0 && AppState.SearchProgress != nullptr) {
    AppState.SearchProgress();
  }

  if (Hits(walk, key.Get(), name)) {
    if (!walk.reported->contains(walk.path)) {
      *walk.flag = 1;
      *walk.foundPath = walk.path;
      walk.reported->insert(walk.path);
      return true;
    }
    // Below a reported name hit lies nothing new for the name searches;
    // but past a reported hit in the root itself lies the rest of the tree.
    if (walk.kind != SearchKind::ValueData && depth > 0) return false;
  }

  DWORD subkeys = 0;
  // Asking the longest name too has the store read the list the loop below
  // enumerates in the same step as the count.
  DWORD longestSubkey = 0;
  if (RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subkeys, &longestSubkey, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::size_t pathLength = walk.path.size();
  WCHAR child[kKeyNameCapacity];
  for (DWORD index = 0; index < subkeys; ++index) {
    DWORD units = kKeyNameCapacity;
    // A name that cannot be read names no key: skip it, never search
    // another key in its place.
    if (RegEnumKeyExW(key.Get(), index, child, &units, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS ||
        units == 0) {
      continue;
    }
    walk.path += u'\\';
    walk.path.append(child, units);
    const bool hit = Visit(walk, key.Get(), child, depth + 1);
    walk.path.resize(pathLength);
    if (hit) return true;
  }
  return false;
}

void Search(SearchKind kind, HKEY parent, const WCHAR* name, const WCHAR* path, const WCHAR* text,
            FoundList* reported, int* flag, std::u16string* foundPath) {
  Walk walk{kind, text, path, reported, flag, foundPath};
  Visit(walk, parent, name, 0);
}

}  // namespace

void SearchKeyNames(HKEY parent, const WCHAR* name, const WCHAR* path, const WCHAR* text) {
  Search(SearchKind::KeyNames, parent, name, path, text, &AppState.FoundKeyList, &AppState.KeyFound,
         &AppState.FoundKeyPath);
}

void SearchValueNames(HKEY parent, const WCHAR* name, const WCHAR* path, const WCHAR* text) {
  Search(SearchKind::ValueNames, parent, name, path, text, &AppState.FoundValueList,
         &AppState.ValueFound, &AppState.FoundValuePath);
}

void SearchValueData(HKEY parent, const WCHAR* name, const WCHAR* path, const WCHAR* text) {
  Search(SearchKind::ValueData, parent, name, path, text, &AppState.FoundDataList,
         &AppState.DataFound, &AppState.FoundDataPath);
}
