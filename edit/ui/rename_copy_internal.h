// Pieces shared by the rename, copy and paste commands: key path tests,
// the undo journal of one action, and the tree update after a change.
#pragma once

#include <string>
#include <vector>

#include "edit/engine/copy_journal.h"
#include "platform/controls.h"
#include "platform/registry.h"
#include "platform/win_types.h"

// ---- The tree after a change --------------------------------------------------------

// Reads the children of refreshItem afresh (collapsing and expanding it),
// walks down to the item of root\path, which lies at or below refreshItem,
// and selects it, so that the key is listed anew. Falls back to the deepest
// item found on the way.
void ShowKeyAfterChange(HTREEITEM refreshItem, const WCHAR* path);

// Tells the user that an action failed, and whether it was undone.
void ReportUndoneFailure(const WCHAR* what, bool restored);
