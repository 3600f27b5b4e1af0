// JSON strings for the --json output: UTF-8, with every character that JSON
// cannot carry as it is escaped. A lone surrogate of a registry name is
// written as its \u escape, so nothing is lost.
#pragma once

#include <string>
#include <string_view>

std::string JsonString(std::u16string_view text);
std::string JsonString(std::string_view utf8Text);
