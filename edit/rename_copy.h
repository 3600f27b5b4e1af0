// Renaming keys and values in place, and copying a key's contents into
// another key (Edit > Rename, Copy and Paste).
//
// A rename or a paste either does all of its work or leaves the registry as
// it was: what it wrote before a failure is undone, and the user is told.
#pragma once

#include "app/common/handler_forms.h"
#include "platform/controls.h"
#include "platform/win_types.h"

// Edit > Rename: starts editing the label of the selected row of the value
// list or, with no row selected, of the selected key.
LRESULT RenameCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);

// The end of a label edit in the key tree: gives the edited key the new
// name by copying it to a key of that name and deleting it. Nonzero when the
// key was renamed.
LRESULT RenameKey(NMTVDISPINFOW* record);
// The end of a label edit in the value list: writes the value under the new
// name and deletes the old one. 1 when the value was renamed.
LRESULT RenameValue(NMLVDISPINFOW* record);

// Copies every subkey and value below sourceParent\sourcePath into
// destinationParent\destinationPath, creating the destination when needed;
// values of the same name are overwritten. The source is read whole before
// anything is written, so a destination that holds the source (one of its
// ancestors) gets the source as it was. 1 when everything was copied, 0 at
// the first failure (what was written before stays; the commands undo it).
// The destination must not lie within the source.
int CopyKey(HKEY sourceParent, const WCHAR* sourcePath, HKEY destinationParent,
            const WCHAR* destinationPath);
// Copies each subkey of source, with everything below it, into destination,
// read whole first.
int CopySubkeys(HKEY source, HKEY destination);
// Copies each value of source, whole whatever its size, into destination,
// all read first.
int CopyValues(HKEY source, HKEY destination);

// Edit > Copy: remembers the current key and enables Paste.
LRESULT CopyCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
// Edit > Paste: copies the remembered key's contents into the current key
// and shows the result in the tree.
LRESULT PasteCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
