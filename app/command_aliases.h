// The context menu's items lead to the Edit menu's commands of the same
// names: Delete, Rename, Copy and Paste through aliases, New by opening the
// Edit menu's New popup where the context menu was.
#pragma once

#include "common/ui/handler_forms.h"

// The Edit command an item of the context menu stands for, or commandId.
UINT ResolveCommandAlias(UINT commandId);

// Commands of the context menu that no Edit command stands for.
constexpr int kContextCommandCount = 1;
extern const CommandRow ContextCommandTable[kContextCommandCount];
