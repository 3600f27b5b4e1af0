// The name of the value a row of the value list stands for, taken from the
// row store (the list item's parameter), never from the list's cell text.
#pragma once

#include <string>

#include "common/ui/app_state.h"
#include "platform/win_types.h"

// The row store keeps at most 255 units of a name, so a name that reaches
// that length may be cut. Such a name is looked up in key (open, or null)
// and accepted only when exactly one value's name begins with it. Returns
// false when the row has no stored row or its name cannot be told apart.
bool RowValueName(HWND list, int row, HKEY key, std::u16string* name);
// The same for a row of the row store (null: none).
bool StoredRowValueName(const ValueRow* stored, HKEY key, std::u16string* name);
