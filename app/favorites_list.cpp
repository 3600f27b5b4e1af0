// The favorites' list and the texts of their menu items.
#include <algorithm>

#include "app/favorites.h"
#include "common/engine/root_keys.h"
#include "platform/settings.h"
#include "platform/strings.h"

namespace {

constexpr char kFavoritesSetting[] = "favorite";
// A menu item on a 240-pixel screen shows about this much; longer texts
// keep their end, which names the key.
constexpr std::size_t kMaxLabelUnits = 48;

struct ShortRoot {
  const char16_t* name;
  const char16_t* shortName;
};
constexpr ShortRoot kShortRoots[] = {
    {u"HKEY_CLASSES_ROOT", u"HKCR"},
    {u"HKEY_CURRENT_USER", u"HKCU"},
    {u"HKEY_LOCAL_MACHINE", u"HKLM"},
    {u"HKEY_USERS", u"HKU"},
};

// Starts with one empty part, so the result is never empty. A trailing backslash adds an empty
// last part.
std::vector<std::u16string> SplitAtBackslashes(const std::u16string& path) {
  std::vector<std::u16string> parts(1);
  for (char16_t unit : path) {
    if (unit == u'\\') {
      parts.emplace_back();
    } else {
      parts.back().push_back(unit);
    }
  }
  return parts;
}

// Ignores letter case, as registry key names do.
bool SameText(const std::u16string& a, const std::u16string& b) {
  return lstrcmpiW(a.c_str(), b.c_str()) == 0;
}

// Whether the last count parts of a and b are the same names.
bool SameTail(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b,
              std::size_t count) {
  // A path with too few parts never matches, so a longer tail also tells a favorite apart from a
  // shorter path.
  if (a.size() < count || b.size() < count) return false;
  for (std::size_t i = 1; i <= count; ++i) {
    if (!SameText(a[a.size() - i], b[b.size() - i])) return false;
  }
  return true;
}

// Joins the last count parts. count must lie between 1 and parts.size(), or the unsigned
// subtraction wraps around.
std::u16string LabelOf(const std::vector<std::u16string>& parts, std::size_t count) {
  std::u16string label;
  for (std::size_t i = parts.size() - count; i < parts.size(); ++i) {
    std::u16string part = parts[i];
    // Part 0 is the root. A favorite that is just a root has count 1 and keeps its long name.
    if (i == 0 && count > 1) {
      for (const ShortRoot& root : kShortRoots) {
        if (part == root.name) part = root.shortName;
      }
    }
    if (!label.empty()) label += u'\\';
    label += part;
  }
  // A label of 60 units loses its first 15: the 45 that stay and the three dots make 48. This
  // comes before the doubling of &, so that a pair is not cut apart and the limit counts the
  // characters shown.
  if (label.size() > kMaxLabelUnits) label = u"..." + label.substr(label.size() - kMaxLabelUnits + 3);
  // A single & in a menu item marks a letter: && shows one.
  std::u16string shown;
  for (char16_t unit : label) {
    shown += unit;
    if (unit == u'&') shown += u'&';
  }
  return shown;
}

}  // namespace

std::vector<std::u16string> LoadFavorites() {
  std::vector<std::u16string> favorites;
  for (std::u16string& path : ReadProgramSettingList(kFavoritesSetting)) {
    // Empty and repeated entries are dropped before the limit is tested, so they take up no place.
    // The first of two equal paths stays.
    if (path.empty() || FindFavorite(favorites, path) >= 0) continue;
    if (favorites.size() >= static_cast<std::size_t>(kMaxFavorites)) break;
    favorites.push_back(std::move(path));
  }
  return favorites;
}

bool SaveFavorites(const std::vector<std::u16string>& favorites) {
  return WriteProgramSettingList(kFavoritesSetting, favorites);
}

int FindFavorite(const std::vector<std::u16string>& favorites, const std::u16string& path) {
  for (std::size_t i = 0; i < favorites.size(); ++i) {
    if (SameText(favorites[i], path)) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::u16string> FavoriteLabels(const std::vector<std::u16string>& favorites) {
  std::vector<std::vector<std::u16string>> split;
  for (const std::u16string& path : favorites) split.push_back(SplitAtBackslashes(path));
  std::vector<std::u16string> labels;
  for (std::size_t i = 0; i < split.size(); ++i) {
    std::size_t count = 1;
    for (;;) {
      // Comparing addresses keeps a path from clashing with itself. For
      // HKEY_LOCAL_MACHINE\Comm\Tcpip and HKEY_LOCAL_MACHINE\Drivers\Tcpip, count 1 compares Tcpip
      // with Tcpip and clashes; count 2 differs, which gives Comm\Tcpip and Drivers\Tcpip.
      const bool clash = std::any_of(split.begin(), split.end(), [&](const auto& other) {
        return &other != &split[i] && SameTail(other, split[i], count);
      });
      // Stops at the whole path, which keeps count within what LabelOf accepts.
      if (!clash || count >= split[i].size()) break;
      ++count;
    }
    labels.push_back(LabelOf(split[i], count));
  }
  return labels;
}
