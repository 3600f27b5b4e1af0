/*
 * Turns a typed key path into a root handle and a path below it, and back. ParseFullKeyPath cuts
 * at the first backslash, has RootByName look up the first part, then checks and copies the rest
 * one component at a time. FullKeyPath writes the long root name from RootKeyName, so a short form
 * does not survive the round trip.
 */
#include "common/engine/full_key_path.h"

#include "common/engine/root_keys.h"
#include "platform/registry.h"

namespace {

struct RootAlias {
  std::u16string_view shortName;
  HKEY root;
};

const RootAlias kShortNames[] = {
    {u"HKCR", HKEY_CLASSES_ROOT},
    {u"HKCU", HKEY_CURRENT_USER},
    {u"HKLM", HKEY_LOCAL_MACHINE},
    {u"HKU", HKEY_USERS},
};

char16_t AsciiUpper(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

bool SameIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

HKEY RootByName(std::u16string_view name) {
  for (const RootKey& key : RootKeys) {
    if (SameIgnoringAsciiCase(name, key.name)) return key.handle;
  }
  for (const RootAlias& alias : kShortNames) {
    if (SameIgnoringAsciiCase(name, alias.shortName)) return alias.root;
  }
  return nullptr;
}

}  // namespace

bool ParseFullKeyPath(std::u16string_view fullPath, HKEY* root, std::u16string* path,
                      std::string* problem) {
  const std::size_t split = fullPath.find(u'\\');
  const std::u16string_view rootName = fullPath.substr(0, split);
  *root = RootByName(rootName);
  if (*root == nullptr) {
    *problem = "the key must begin with HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, "
               "HKEY_LOCAL_MACHINE or HKEY_USERS (or HKCR, HKCU, HKLM, HKU)";
    return false;
  }
  path->clear();
  if (split == std::u16string_view::npos) return true;
  std::u16string_view rest = fullPath.substr(split + 1);
  DWORD depth = 0;
  while (true) {
    const std::size_t end = rest.find(u'\\');
    const std::u16string_view component = rest.substr(0, end);
    if (component.empty()) {
      *problem = "the key path has an empty component (a doubled or trailing backslash)";
      return false;
    }
    if (component.size() > kMaxKeyNameUnits) {
      *problem = "a key name in the path is longer than 255 characters";
      return false;
    }
    if (++depth > kMaxKeyDepth) {
      *problem = "the key path is deeper than 512 levels";
      return false;
    }
    // Components are appended as they pass, so after a later refusal *path still holds the earlier
    // ones; it is complete only on true.
    path->push_back(u'\\');
    path->append(component);
    if (end == std::u16string_view::npos) return true;
    rest = rest.substr(end + 1);
  }
}

std::u16string FullKeyPath(HKEY root, std::u16string_view path) {
  const WCHAR* name = RootKeyName(root);
  // A handle outside the four roots has no name, and the result is then the path alone.
  std::u16string full = name != nullptr ? name : u"";
  full.append(path);
  return full;
}
