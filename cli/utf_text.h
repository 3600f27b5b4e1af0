// Command-line text is UTF-8; the registry's is UTF-16.
#pragma once

#include <string>
#include <string_view>

// False when the text is not valid UTF-8.
bool Utf8ToUtf16(std::string_view text, std::u16string* result);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
