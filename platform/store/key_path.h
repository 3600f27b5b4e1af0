// Reading key paths and value names handed in by callers.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

// Splits a subkey path into its key names. A leading backslash is ignored;
// null or empty means no names (the key itself). Empty names (doubled or
// trailing backslash), names over kMaxKeyNameUnits and more than maxNames
// names give ERROR_BAD_PATHNAME; the text is read no further than needed
// to tell.
LONG SplitKeyPath(const WCHAR* path, std::uint32_t maxNames,
                  std::vector<std::u16string_view>* names);

// A value name: null is the unnamed value, like the empty name. Longer than
// kMaxValueNameUnits: ERROR_INVALID_PARAMETER.
LONG ReadValueName(const WCHAR* name, std::u16string_view* result);
