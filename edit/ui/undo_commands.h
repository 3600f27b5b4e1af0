// Edit > Undo and Edit > Redo: the registry's own history, one step at a
// time, whoever made the step; the menu items name the step they take.
#pragma once

#include <string>

#include "common/ui/handler_forms.h"
#include "platform/menus.h"
#include "platform/registry_store.h"

// Commands 40070 and 40071: undo the latest step not undone, or make the
// earliest undone one again; then show the registry as it is now.
LRESULT UndoCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
LRESULT RedoCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);

// The label of Undo (redo false) or Redo for the step it would take, e.g.
// u"Undo Delete Key", u"Redo Set Value (hivepad-reg)"; plain u"Undo" or
// u"Redo" for none. Kept short for a narrow screen, whatever the step's
// texts hold.
std::u16string UndoMenuLabel(bool redo, const RegistryHistoryStep* step);

// Names and grays Undo and Redo in menu (or any popup of it) for the
// history as it is now; a menu without them is left alone. Reads the
// history only when the registry may have changed since the last call, or
// always when told that it changed.
void UpdateUndoMenuItems(HMENU menu, bool historyChanged = false);

// After an undo or a redo: the tree is rebuilt from the registry, keeping
// what was expanded, and the key the step touched (a full path; empty when
// it is gone) is selected and shown, so the list shows its values as they
// are now.
void ShowUndoResult(const std::u16string& touchedPath);
