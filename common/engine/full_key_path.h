// Keys named with their root, as people and registry files write them:
// HKEY_LOCAL_MACHINE\Comm\Tcpip. The short forms HKCR, HKCU, HKLM and HKU
// name the roots too; root names compare without regard to ASCII case.
#pragma once

#include <string>
#include <string_view>

#include "platform/win_types.h"

// Splits the full path into its root and the path below the root in the
// program's form (u"\\Comm\\Tcpip", u"" for the root). Refuses an unknown
// root, an empty component (doubled or trailing backslash) and a component
// over 255 units, with a sentence saying why in *problem.
bool ParseFullKeyPath(std::u16string_view fullPath, HKEY* root, std::u16string* path,
                      std::string* problem);

// The full path: the root's name followed directly by the path.
std::u16string FullKeyPath(HKEY root, std::u16string_view path);
