#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/engine/root_keys.h"
#include "common/engine/scoped_registry_key.h"
#include "platform/registry_store.h"
#include "search/engine/search_engine.h"

namespace {

enum class SearchKind { KeyNames, ValueNames, ValueData };

// Subkey names are read whole (the store keeps up to 255 units), value
// names with room for 259 units and data for 1,024 bytes; a value that
// needs more gets buffers of the size its key's largest value needs.
constexpr DWORD kKeyNameCapacity = kMaxKeyNameUnits + 1;
constexpr DWORD kValueNameCapacity = 260;
constexpr DWORD kDataCapacity = 1024;
// How many keys are visited between two progress calls.
constexpr unsigned kProgressInterval = 4096;

struct Step {
  DWORD index;
  std::size_t nameStart;
};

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
  // Each component of path below the root: its enumeration index and where
  // its name begins in path; and the same for the new hit once there is one.
  std::vector<Step> trail = {};
  std::vector<Step> hitTrail = {};
};

// Whether the walk goes on into the subkeys of a hit already reported:
// below a reported name hit lies nothing new for the name searches; but
// past a reported hit in the root itself lies the rest of the tree.
bool WalkGoesOnBelowReportedHit(const Walk& walk) {
  return walk.kind == SearchKind::ValueData || walk.trail.empty();
}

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

bool VisitSubkeys(Walk& walk, HKEY key, DWORD firstIndex);

// Visits name below parent and then its subkeys; true on a new hit, which
// ends the whole walk. The search's own root has an empty trail.
bool Visit(Walk& walk, HKEY parent, const WCHAR* name) {
  const ScopedRegistryKey key(parent, name);
  if (!key.IsOpen()) return false;
  if (++walk.visited % kProgressInterval == 0 && SearchState.SearchProgress != nullptr) {
    SearchState.SearchProgress();
  }

  if (Hits(walk, key.Get(), name)) {
    if (!walk.reported->contains(walk.path)) {
      *walk.flag = 1;
      *walk.foundPath = walk.path;
      walk.reported->insert(walk.path);
      walk.hitTrail = walk.trail;
      return true;
    }
    if (!WalkGoesOnBelowReportedHit(walk)) return false;
  }
  return VisitSubkeys(walk, key.Get(), 0);
}

// Visits the subkeys of key from firstIndex on; true on a new hit.
bool VisitSubkeys(Walk& walk, HKEY key, DWORD firstIndex) {
  DWORD subkeys = 0;
  // Asking the longest name too has the store read the list the loop below
  // enumerates in the same step as the count.
  DWORD longestSubkey = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &longestSubkey, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::size_t pathLength = walk.path.size();
  WCHAR child[kKeyNameCapacity];
  for (DWORD index = firstIndex; index < subkeys; ++index) {
    DWORD units = kKeyNameCapacity;
    // A name that cannot be read names no key: skip it, never search
    // another key in its place.
    if (RegEnumKeyExW(key, index, child, &units, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS ||
        units == 0) {
      continue;
    }
    walk.trail.push_back({index, pathLength + 1});
    walk.path += u'\\';
    walk.path.append(child, units);
    const bool hit = Visit(walk, key, child);
    walk.trail.pop_back();
    walk.path.resize(pathLength);
    if (hit) return true;
  }
  return false;
}

// ---- Going on from the last hit --------------------------------------------------------------

enum class Resumed { Miss, Hit, Lost };

// Goes back down from key (the component at depth - 1 of the last hit's
// path, or the root) along the hit's path and goes on with the walk after
// the hit, as a walk from the root would. Lost, before any key is tested,
// when a component is no longer where it was.
Resumed ResumeBelow(Walk& walk, HKEY key, const SearchResumePoint& point, std::size_t depth) {
  if (depth == point.indexes.size()) {
    // The hit itself, reported now.
    if (!WalkGoesOnBelowReportedHit(walk)) return Resumed::Miss;
    return VisitSubkeys(walk, key, 0) ? Resumed::Hit : Resumed::Miss;
  }
  const DWORD index = point.indexes[depth];
  WCHAR child[kKeyNameCapacity];
  DWORD units = kKeyNameCapacity;
  if (RegEnumKeyExW(key, index, child, &units, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS ||
      std::u16string_view(child, units) != point.names[depth]) {
    return Resumed::Lost;
  }
  const ScopedRegistryKey sub(key, child);
  if (!sub.IsOpen()) return Resumed::Lost;
  const std::size_t pathLength = walk.path.size();
  walk.trail.push_back({index, pathLength + 1});
  walk.path += u'\\';
  walk.path.append(child, units);
  const Resumed below = ResumeBelow(walk, sub.Get(), point, depth + 1);
  walk.trail.pop_back();
  walk.path.resize(pathLength);
  if (below != Resumed::Miss) return below;
  return VisitSubkeys(walk, key, index + 1) ? Resumed::Hit : Resumed::Miss;
}

// True when the last run of this search stopped at a hit from which this
// run may go on: same root and text, nothing reported or emptied since,
// and the registry unchanged.
bool MayResume(const SearchResumePoint& point, const Walk& walk, HKEY parent, const WCHAR* name,
               const WCHAR* path, std::uint64_t stamp) {
  return point.valid && stamp != 0 && point.changeStamp == stamp && point.parent == parent &&
         point.name == name && point.path == path && point.text == walk.text &&
         point.reportedCount == walk.reported->size() &&
         (point.exhausted || walk.reported->contains(point.hitPath));
}

// Remembers the search the run made and the registry it saw. Only below
// the four roots: another handle may name another key by the next run.
bool RememberSearch(const Walk& walk, HKEY parent, const WCHAR* name, const WCHAR* path,
                    std::uint64_t stamp, SearchResumePoint* point) {
  if (RootKeyName(parent) == nullptr || stamp == 0) return false;
  point->valid = true;
  point->exhausted = false;
  point->parent = parent;
  point->name = name;
  point->path = path;
  point->text = walk.text;
  point->changeStamp = stamp;
  point->reportedCount = walk.reported->size();
  point->hitPath.clear();
  point->indexes.clear();
  point->names.clear();
  return true;
}

// Remembers that the walk found nothing new: until the registry or the
// list changes, neither will the next (with several boxes ticked, every
// Find Next asks each kind whose hits are all reported).
void RememberMiss(const Walk& walk, HKEY parent, const WCHAR* name, const WCHAR* path,
                  std::uint64_t stamp, SearchResumePoint* point) {
  if (RememberSearch(walk, parent, name, path, stamp, point)) point->exhausted = true;
}

// Remembers where the walk stopped at its new hit.
void RememberHit(const Walk& walk, HKEY parent, const WCHAR* name, const WCHAR* path,
                 std::uint64_t stamp, SearchResumePoint* point) {
  if (!RememberSearch(walk, parent, name, path, stamp, point)) return;
  point->hitPath = *walk.foundPath;
  const std::vector<Step>& steps = walk.hitTrail;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const std::size_t end =
        i + 1 < steps.size() ? steps[i + 1].nameStart - 1 : point->hitPath.size();
    point->indexes.push_back(steps[i].index);
    point->names.push_back(point->hitPath.substr(steps[i].nameStart, end - steps[i].nameStart));
  }
}

void Search(SearchKind kind, HKEY parent, const WCHAR* name, const WCHAR* path, const WCHAR* text,
            FoundList* reported, int* flag, std::u16string* foundPath, SearchResumePoint* resume) {
  // Every run replaces the point.
  const SearchResumePoint last = std::move(*resume);
  *resume = SearchResumePoint{};
  const std::uint64_t stamp = RegistryStoreChangeStamp();
  Walk walk{kind, text, path, reported, flag, foundPath};
  Resumed result = Resumed::Lost;
  if (MayResume(last, walk, parent, name, path, stamp)) {
    if (last.exhausted) {
      result = Resumed::Miss;
    } else if (const ScopedRegistryKey root(parent, name); root.IsOpen()) {
      result = ResumeBelow(walk, root.Get(), last, 0);
    }
  }
  if (result == Resumed::Lost) {
    walk.path = path;
    walk.trail.clear();
    result = Visit(walk, parent, name) ? Resumed::Hit : Resumed::Miss;
  }
  if (result == Resumed::Hit) {
    RememberHit(walk, parent, name, path, stamp, resume);
  } else {
    RememberMiss(walk, parent, name, path, stamp, resume);
  }
}

}  // namespace

void SearchKeyNames(HKEY parent, const WCHAR* name, const WCHAR* path, const WCHAR* text) {
  Search(SearchKind::KeyNames, parent, name, path, text, &SearchState.FoundKeyList, &SearchState.KeyFound,
         &SearchState.FoundKeyPath, &SearchState.KeyResume);
}

void SearchValueNames(HKEY parent, const WCHAR* name, const WCHAR* path, const WCHAR* text) {
  Search(SearchKind::ValueNames, parent, name, path, text, &SearchState.FoundValueList,
         &SearchState.ValueFound, &SearchState.FoundValuePath, &SearchState.ValueResume);
}

void SearchValueData(HKEY parent, const WCHAR* name, const WCHAR* path, const WCHAR* text) {
  Search(SearchKind::ValueData, parent, name, path, text, &SearchState.FoundDataList,
         &SearchState.DataFound, &SearchState.FoundDataPath, &SearchState.DataResume);
}
