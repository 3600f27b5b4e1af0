// How the value list shows a value's data and type.
#pragma once

#include "platform/win_types.h"

constexpr DWORD kListedDataBytes = 3072;  // the most data the listing reads

// The data as the Data column shows it, in text (256 units).
void FormatValueData(WCHAR* text, const BYTE* data, DWORD dataBytes, DWORD type);
// The Type column's name for a type code; never null.
const WCHAR* ValueTypeName(DWORD type);
