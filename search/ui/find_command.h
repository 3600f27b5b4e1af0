// Edit > Find and Edit > Find Next: the Find dialog runs the searches below
// the root of the selection; the command reports the hit and moves the key
// tree to it.
#pragma once

#include <string>
#include <vector>

#include "common/ui/handler_forms.h"
#include "platform/win_types.h"
#include "search/engine/search_state.h"

// Find (any id but IDC_FIND_NEXT) forgets the hits reported so far; Find
// Next steps over them.
LRESULT FindCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
INT_PTR FindDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Expands the tree from the item of the root the search ran below
// (CurrentRoot) down to the key at path and selects it; the empty path
// selects the root item. Nothing changes when the chain is not in the tree.
void RevealPath(const std::u16string& path);
// The components of a search path (\X\Y\Z gives X, Y and Z): one per
// backslash; a leading backslash is skipped, every later one ends a
// component. Returns their number.
int SplitPath(const std::u16string& path, std::vector<std::u16string>* parts);
