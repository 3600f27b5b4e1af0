// A key path as people type or paste it, resolved against the registry.
// Accepted: the full root names and the short ones (HKCR, HKCU, HKLM, HKU)
// in any letter case, a leading or trailing backslash, key names in any
// letter case, and a value's name after the key's path.
// Windowless: the editor's Go To and the start-up's key both use it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

// What a path names, with every name as the registry stores it.
struct KeyPathTarget {
  HKEY root = nullptr;
  std::u16string keyPath;    // \Comm\Tcpip; empty for the root itself
  bool namesValue = false;   // the path ends in a value's name
  std::u16string valueName;  // that name, when namesValue
};

// Splits text into the root and the names below it, without looking at the
// registry. False, with a sentence in *failure, for an empty text or an
// unknown root. Line breaks and tabs around the text, blanks before it and
// one leading and one trailing backslash are dropped.
bool SplitKeyPathText(std::u16string_view text, HKEY* root, std::vector<std::u16string>* names,
                      std::u16string* failure);

// Resolves text against the registry: the deepest key its names lead to,
// then, when names are left over, a value of that key whose name is the
// rest of the text (a value's name may hold backslashes). A key wins over a
// value of the same name. False, with a sentence in *failure, when the text
// names nothing: "HKEY_LOCAL_MACHINE\Comm has no key named Foo." (the
// deepest existing key, then the first name that does not exist).
bool ResolveKeyPathText(std::u16string_view text, KeyPathTarget* target,
                        std::u16string* failure);

// The path as shown to people: HKEY_LOCAL_MACHINE\Comm\Tcpip, with the
// value's name after a backslash when the target names one.
std::u16string KeyPathTargetText(const KeyPathTarget& target);
