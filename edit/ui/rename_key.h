// Renaming a key in place, at the end of a label edit in the key tree.
//
// A rename either does all of its work or leaves the registry as it was:
// what it wrote before a failure is undone, and the user is told.
#pragma once

#include "platform/controls.h"
#include "platform/win_types.h"

// Gives the edited key the new name by copying it to a key of that name
// and deleting it. Nonzero when the key was renamed.
LRESULT RenameKey(NMTVDISPINFOW* record);
