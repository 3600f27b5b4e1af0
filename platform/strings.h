// String helpers of the platform API. Windowless: the engines use them as
// well as the windowing code.
#pragma once

#include "platform/win_types.h"

int lstrcmpW(const WCHAR* a, const WCHAR* b);   // exact, by unit value
int lstrcmpiW(const WCHAR* a, const WCHAR* b);  // ignoring case
int lstrlenW(const WCHAR* text);
