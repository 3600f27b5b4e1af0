// Hexadecimal text typed by the user (DWORD and binary data), turned into
// numbers and bytes. An invalid digit is reported to the user in a warning
// owned by the window given.
#pragma once

#include <vector>

#include "common/engine/hex_digits.h"
#include "platform/win_types.h"

// Every unit must be 0-9, A-F or a-f; only the last eight digits count (the
// arithmetic is unsigned 32-bit) and an empty text gives 0. Returns 1 and
// writes *number, or 0 after the warning with *number untouched.
int HexToNumber(const WCHAR* text, HWND owner, DWORD* number);

// Pairs of digits from the text's start make the bytes (high half first); an
// odd last digit makes a byte of its own value. An empty text gives no bytes.
// Returns 1 and fills *bytes, or 0 after the warning with *bytes emptied.
int HexFieldToBytes(const WCHAR* text, HWND owner, std::vector<BYTE>* bytes);
