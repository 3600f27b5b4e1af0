// Renaming a value in place, at the end of a label edit in the value list.
//
// A rename either does all of its work or leaves the registry as it was:
// what it wrote before a failure is undone, and the user is told.
#pragma once

#include "platform/controls.h"
#include "platform/win_types.h"

// Writes the value under the new name and deletes the old one. 1 when the
// value was renamed.
LRESULT RenameValue(NMLVDISPINFOW* record);
