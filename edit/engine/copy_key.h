// Copying a key's contents into another key: the engine of Edit > Copy and
// Paste, of renaming a key, and of hivepad-reg's copy and rename. Over the
// registry alone; the undo journal (copy_journal.h) records what it writes.
#pragma once

#include "platform/registry.h"
#include "platform/win_types.h"

// Copies every subkey and value below sourceParent\sourcePath into
// destinationParent\destinationPath, creating the destination when needed;
// values of the same name are overwritten. The source is read whole before
// anything is written, so a destination that holds the source (one of its
// ancestors) gets the source as it was. 1 when everything was copied, 0 at
// the first failure (what was written before stays; the commands undo it).
// The destination must not lie within the source.
int CopyKey(HKEY sourceParent, const WCHAR* sourcePath, HKEY destinationParent,
            const WCHAR* destinationPath);
