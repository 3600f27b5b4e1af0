// Edit > Copy and Paste: copying a key's contents into another key.
//
// A paste either does all of its work or leaves the registry as it was:
// what it wrote before a failure is undone, and the user is told.
#pragma once

#include "common/ui/handler_forms.h"
#include "platform/win_types.h"

// Edit > Copy: remembers the current key and enables Paste.
LRESULT CopyCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
// Edit > Paste: copies the remembered key's contents into the current key
// and shows the result in the tree.
LRESULT PasteCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
