// The current selection of the key tree, kept in AppState.
#pragma once

#include "platform/win_types.h"

// Forgets the selection: no root, no path, no item; empties the row store
// and the value list, and grays Copy.
void ClearSelection(HWND window);
// Enables or grays one command of the main window's menu bar.
void EnableMainMenuCommand(UINT commandId, bool enable);
// Grays Delete and Rename while a root is selected and no row of the value
// list is; enables them otherwise.
void EnableDeleteAndRename();
