// The value the Modify dialog edits: read whole from the store when the
// dialog opens, and shown in the Data field only when the field can hold all
// of it, so that confirming never stores less than the value held.
#pragma once

#include <string>
#include <vector>

#include "common/ui/app_state.h"
#include "platform/win_types.h"

struct ModifyTarget {
  std::u16string name;
  DWORD type = 0;
  WCHAR dataText[kPathUnits] = {};
};

enum class ModifyReadResult {
  Ok,
  Unreadable,   // the key or the value is gone
  NameUnclear,  // the row's name was cut and matches more or fewer than one value
  OtherType,    // none of the five types
  TooMuch,      // more than the Data field shows (several strings, line breaks, long data)
};

// Reads the value of the list's row in the selected key.
ModifyReadResult ReadModifyTarget(HWND list, int row, ModifyTarget* target);

// The message for a value that cannot be modified (never for Ok).
const WCHAR* ModifyRefusalText(ModifyReadResult result);
