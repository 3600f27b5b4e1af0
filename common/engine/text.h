// Bounded UTF-16 string helpers for the program's fixed-size buffers. None
// of them ever writes past the capacity it is given (terminator included).
#pragma once

#include "platform/win_types.h"

// Length up to the first zero unit.
int TextLength(const WCHAR* text);
// Copies src; when it does not fit, copies what fits and returns false.
bool CopyText(WCHAR* dst, int capacity, const WCHAR* src);
// Appends src; when the whole of it does not fit, leaves dst unchanged and
// returns false.
bool AppendText(WCHAR* dst, int capacity, const WCHAR* src);
bool TextEquals(const WCHAR* a, const WCHAR* b);
// Copies at most srcUnits units of src, stopping at its first zero unit, and
// cuts what does not fit capacity. A cut never splits a surrogate pair.
// Returns the units copied.
int CopyTextCut(WCHAR* dst, int capacity, const WCHAR* src, int srcUnits);
// Formats an unsigned number in hexadecimal (upper or lower case digits),
// padded with zeros to minDigits. The result always fits 9 units.
void FormatHex(WCHAR* dst, DWORD number, bool upperCase, int minDigits);
