// UTF-8 (command lines, file names, messages) and the registry's UTF-16:
// the one conversion every floor uses.
#pragma once

#include <string>
#include <string_view>

// False when the text is not valid UTF-8.
bool Utf8ToUtf16(std::string_view text, std::u16string* result);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
