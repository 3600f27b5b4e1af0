// The editor's Import of desktop registry files: the Import command hands
// a file over when its lines mark it as one.
#pragma once

class ImportSource;

// Imports the open file as a desktop registry file, all its writes in one
// group, and tells the user in a message box when it is refused (a failed
// read with its cause) or when lines of it were skipped.
void ImportDesktopFile(const ImportSource& source);
