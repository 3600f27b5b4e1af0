// Values as hivepad-reg shows them and reads them from the command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

// "REG_SZ" and the other names; a type without a name as 0x and its code.
std::string TypeName(DWORD type);
// The five types a value can be set as, by their exact names.
bool TypeFromName(std::string_view name, DWORD* type);

// The data as text for people: strings as they are (a multi-string's
// strings joined by \0), REG_DWORD as 0x0000002a (42), anything else as
// hexadecimal bytes separated by blanks.
std::string DataText(DWORD type, const std::vector<BYTE>& data);
// The data as a JSON value: a string; an array of strings for
// REG_MULTI_SZ; a number for REG_DWORD; hexadecimal digits otherwise.
std::string DataJson(DWORD type, const std::vector<BYTE>& data);

// The bytes to store for the --data arguments of set; false with a sentence
// in *problem when the data does not fit the type.
bool DataFromArguments(DWORD type, const std::vector<std::string>& arguments,
                       std::vector<BYTE>* bytes, std::string* problem);
