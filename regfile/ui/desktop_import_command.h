// The editor's Import of desktop registry files: the Import command hands
// a file over when its first bytes mark it as one.
#pragma once

#include "platform/win_types.h"

// When the file is a desktop registry file, imports it (telling the user in
// a message box when it is refused) and returns true; otherwise returns
// false and leaves the file to the device format's reader.
bool ImportDesktopFileIfOne(const WCHAR* fileName);
