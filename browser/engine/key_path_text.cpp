/*
 * Turns typed path text into a root, a key path and perhaps a value name, all in the registry's
 * own spelling. SplitKeyPathText only cuts the text up; ResolveKeyPathText then opens the names
 * one by one from the root, each relative to the key before it, and asks StoredSubkeyName for the
 * spelling at every step. Names left over when no further key opens are joined again and tried as
 * one value name. Both report failure as a sentence for the user, so callers can show it
 * unchanged.
 */
#include "browser/engine/key_path_text.h"

#include <string>

#include "common/engine/full_key_path.h"
#include "common/engine/scoped_registry_key.h"
#include "platform/registry.h"
#include "platform/strings.h"

namespace {

bool IsLineSpace(char16_t unit) { return unit == u'\n' || unit == u'\r' || unit == u'\t'; }

// Drops what a paste brings around a path: line breaks and tabs at both
// ends, blanks before it, and one backslash at each end.
std::u16string_view Trimmed(std::u16string_view text) {
  // The order counts: blanks and line breaks go first, so that a backslash behind them is at the
  // front when it is looked for. Blanks at the end stay, since they may belong to a name.
  while (!text.empty() && (IsLineSpace(text.front()) || text.front() == u' ')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsLineSpace(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == u'\\') text.remove_prefix(1);
  if (!text.empty() && text.back() == u'\\') text.remove_suffix(1);
  return text;
}

// The stored name of key's subkey that matches name ignoring case; empty
// when there is none. Subkeys are enumerated in the order lstrcmpiW gives,
// so a binary search finds it.
std::u16string StoredSubkeyName(HKEY key, const std::u16string& name) {
  DWORD count = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return std::u16string();
  }
  // The match, if any, lies in [low, high). With 5 subkeys and the match at index 3, the probes
  // are 2 (low becomes 3), 4 (high becomes 4) and then 3.
  DWORD low = 0;
  DWORD high = count;
  WCHAR stored[kMaxKeyNameUnits + 1];
  while (low < high) {
    const DWORD middle = low + (high - low) / 2;
    // The call overwrites units with the name's length, so the full buffer size is set again for
    // each probe.
    DWORD units = kMaxKeyNameUnits + 1;
    if (RegEnumKeyExW(key, middle, stored, &units, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      return std::u16string();
    }
    const int order = lstrcmpiW(stored, name.c_str());
    if (order == 0) return std::u16string(stored, units);
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return std::u16string();
}

// The stored name of key's value that matches name ignoring case; false
// when the key has no such value.
bool StoredValueName(HKEY key, const std::u16string& name, std::u16string* stored) {
  // With no data asked for, this only tests existence, which spares a missing name the walk
  // through all values below.
  if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  std::u16string buffer(kMaxValueNameUnits + 1, u'\0');
  for (DWORD i = 0;; ++i) {
    DWORD units = static_cast<DWORD>(buffer.size());
    if (RegEnumValueW(key, i, buffer.data(), &units, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    if (lstrcmpiW(buffer.c_str(), name.c_str()) == 0) {
      stored->assign(buffer.data(), units);
      return true;
    }
  }
  *stored = name;  // found by the query, though not by the listing
  return true;
}

// Undoes the split from index from on: {Comm, a, b} from 1 gives a\b.
std::u16string Joined(const std::vector<std::u16string>& names, std::size_t from) {
  std::u16string joined;
  for (std::size_t i = from; i < names.size(); ++i) {
    if (i > from) joined += u'\\';
    joined += names[i];
  }
  return joined;
}

}  // namespace

bool SplitKeyPathText(std::u16string_view text, HKEY* root, std::vector<std::u16string>* names,
                      std::u16string* failure) {
  names->clear();
  const std::u16string_view path = Trimmed(text);
  if (path.empty()) {
    *failure = u"Type the path of a key, for example HKEY_LOCAL_MACHINE\\Software.";
    return false;
  }
  const std::size_t split = path.find(u'\\');
  // Without a backslash split is npos, and substr then takes the whole path.
  const std::u16string_view rootName = path.substr(0, split);
  std::u16string below;
  std::string problem;
  // The root's name alone: the parser knows every spelling of it.
  if (!ParseFullKeyPath(rootName, root, &below, &problem)) {
    *failure = std::u16string(rootName) +
               u" is not a root key. A path begins with HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, "
               u"HKEY_LOCAL_MACHINE or HKEY_USERS (or HKCR, HKCU, HKLM, HKU).";
    return false;
  }
  if (split == std::u16string_view::npos) return true;
  std::u16string_view rest = path.substr(split + 1);
  while (true) {
    const std::size_t end = rest.find(u'\\');
    // Empty names are kept: HKLM\a\\b gives a, an empty name and b, which lets ResolveKeyPathText
    // report the double backslash.
    names->emplace_back(rest.substr(0, end));
    if (end == std::u16string_view::npos) return true;
    rest = rest.substr(end + 1);
  }
}

bool ResolveKeyPathText(std::u16string_view text, KeyPathTarget* target,
                        std::u16string* failure) {
  *target = KeyPathTarget();
  std::vector<std::u16string> names;
  if (!SplitKeyPathText(text, &target->root, &names, failure)) return false;

  ScopedRegistryKey key(target->root, u"");
  if (!key.IsOpen()) {
    *failure = FullKeyPath(target->root, u"") + u" cannot be read.";
    return false;
  }
  std::size_t at = 0;
  for (; at < names.size(); ++at) {
    const std::u16string& name = names[at];
    // The length check also keeps names that no key can have away from the registry calls.
    if (name.empty() || name.size() > kMaxKeyNameUnits) break;
    ScopedRegistryKey child(key.Get(), name.c_str());
    if (!child.IsOpen()) break;
    // Looked up in the parent, so this must come before key moves on to the child. If the lookup
    // finds nothing, the name as typed serves, since the child did open.
    const std::u16string stored = StoredSubkeyName(key.Get(), name);
    target->keyPath += u'\\';
    target->keyPath += stored.empty() ? name : stored;
    key = std::move(child);
  }
  if (at == names.size()) return true;

  // For HKLM\Comm\a\b, where Comm has no subkey a, at is 1 and the value a\b of Comm is tried. The
  // return above ensures that names[at] exists from here on.
  if (StoredValueName(key.Get(), Joined(names, at), &target->valueName)) {
    target->namesValue = true;
    return true;
  }
  const std::u16string parent = FullKeyPath(target->root, target->keyPath);
  if (names[at].empty()) {
    *failure = u"The path has an empty name below " + parent +
               u" (two backslashes in a row).";
  } else {
    *failure = parent + u" has no key named " + names[at] + u".";
  }
  return false;
}

std::u16string KeyPathTargetText(const KeyPathTarget& target) {
  std::u16string text = FullKeyPath(target.root, target.keyPath);
  if (target.namesValue) text += u"\\" + target.valueName;
  return text;
}
