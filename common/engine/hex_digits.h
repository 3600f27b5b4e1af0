// Hexadecimal digits, shared by the editor's fields and hivepad-reg.
#pragma once

#include "platform/win_types.h"

// The value of one hexadecimal digit, or -1 when the unit is none.
int HexDigitValue(WCHAR unit);
