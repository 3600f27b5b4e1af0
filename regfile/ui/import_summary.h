// The message that tells the user what a successful import did.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win_types.h"

// "Imported 12 keys and 30 values from settings.reg." (the name without its
// folder), and a sentence for values left as they were when kept is not 0.
std::u16string ImportSummaryText(std::size_t keys, std::size_t values, std::size_t kept,
                                 const WCHAR* fileName);
// Shows it to the user.
void ShowImportSummary(std::size_t keys, std::size_t values, std::size_t kept,
                       const WCHAR* fileName);
