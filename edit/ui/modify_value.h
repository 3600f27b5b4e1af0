// The value the Modify dialog edits: read whole from the store when the
// dialog opens, and shown only when the dialog can hold all of it, so that
// confirming never stores less than the value held.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/ui/app_state.h"
#include "platform/registry.h"
#include "platform/win_types.h"

// What Modify's fields hold: a string as long as the registry keeps (its
// data and a terminator within kMaxValueDataBytes), multi-line text with
// its line breaks.
constexpr int kModifyFieldUnits = static_cast<int>(kMaxValueDataBytes / sizeof(WCHAR)) - 2;

struct ModifyTarget {
  std::u16string name;
  DWORD type = 0;
  // The text shown: a REG_MULTI_SZ's strings one per line, separated by
  // CR LF.
  std::u16string dataText;
};

enum class ModifyReadResult {
  Ok,
  Unreadable,   // the key or the value is gone
  NameUnclear,  // the row's name was cut and matches more or fewer than one value
  OtherType,    // none of the five types
  TooMuch,      // more than the dialog shows (zero units, line breaks, long data)
};

// Reads the value of the list's row in the selected key.
ModifyReadResult ReadModifyTarget(HWND list, int row, ModifyTarget* target);

// The message for a value that cannot be modified (never for Ok).
const WCHAR* ModifyRefusalText(ModifyReadResult result);

// The REG_MULTI_SZ data of multi-line text: each line one string (an empty
// line between others an empty string), the final terminator added.
// Empty lines at the end are dropped, as the data's padding is on reading.
std::vector<BYTE> LinesToMultiString(std::u16string_view text);
