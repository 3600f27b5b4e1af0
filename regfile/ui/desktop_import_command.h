// The editor's Import of desktop registry files: the Import command hands
// a file over when its lines mark it as one.
#pragma once

#include <cstdio>

// Imports the open file as a desktop registry file, all its writes in one
// group, and tells the user in a message box when it is refused or when
// lines of it were skipped.
void ImportDesktopFile(std::FILE* file);
