// KEY arguments: a key named with its root, checked before anything is
// opened.
#pragma once

#include <string>

#include "cli/cli_context.h"
#include "platform/win_types.h"

struct KeyArgument {
  HKEY root = nullptr;
  std::u16string path;      // below the root, u"\\Comm\\Tcpip"; u"" for the root
  std::u16string fullPath;  // with the root's full name, for output
};

// False after the message on err when the argument names no key.
bool ParseKeyArgument(CliContext& context, const std::string& argument, KeyArgument* key);
