// The editor's Import of desktop registry files: the Import command hands
// a file over when its lines mark it as one.
#pragma once

#include "platform/win_types.h"

class ImportSource;

// Imports the open file as a desktop registry file, all its writes in one
// group, and tells the user in a message box what it imported, or that it
// was refused (a failed read with its cause), or which lines of it were
// skipped. fileName is the name shown.
void ImportDesktopFile(const ImportSource& source, const WCHAR* fileName);
