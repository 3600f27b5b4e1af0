// The bytes that the New value dialogs and Modify store for a typed text.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win_types.h"

// REG_DWORD: the hexadecimal number, four bytes, least significant first.
// REG_BINARY: the hexadecimal pairs. Invalid digits: the warning (owned by
// owner) and false. String types: the text, its terminator (two for
// REG_MULTI_SZ, whose list ends with an empty string) and zeros up to
// minStringBytes; a longer text is never cut.
bool TextToValueBytes(HWND owner, DWORD type, const WCHAR* text, std::size_t minStringBytes,
                      std::vector<BYTE>* bytes);
