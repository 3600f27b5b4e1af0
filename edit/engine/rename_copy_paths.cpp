// Tests on key paths for rename and paste.
#include "common/engine/text.h"
#include "edit/engine/copy_journal.h"
#include "platform/strings.h"

// Compares key paths by whole components, ignoring case, and walks a path down from the root to
// find where it stops opening.
bool IsSameKeyOrBelow(const WCHAR* path, const WCHAR* ancestor) {
  const int ancestorUnits = TextLength(ancestor);
  const int pathUnits = TextLength(path);
  if (pathUnits < ancestorUnits) return false;
  if (path[ancestorUnits] != 0 && path[ancestorUnits] != u'\\') return false;
  const std::u16string head(path, static_cast<std::size_t>(ancestorUnits));
  return lstrcmpiW(head.c_str(), ancestor) == 0;
}

// With only \A present, \A\B\C yields \A\B. Any failed open counts as missing; an empty result
// means every prefix opened or the path was empty.
std::u16string FirstMissingKey(HKEY root, const WCHAR* path) {
  std::u16string prefix;
  for (const WCHAR* unit = path; *unit != 0;) {
    // Take the next component, with the backslash before it.
    do {
      prefix.push_back(*unit++);
    } while (*unit != 0 && *unit != u'\\');
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, prefix.c_str(), 0, 0, &key) != ERROR_SUCCESS) return prefix;
    RegCloseKey(key);
  }
  return {};
}
