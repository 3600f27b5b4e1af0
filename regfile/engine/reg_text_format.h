// The registry text file's fixed pieces, shared by its writer and reader.
//
// The file is 8-bit text: every UTF-16 unit of a path, a name or a text is
// one byte, its low eight bits, and every byte read back is the unit of the
// same value. Lines end with a line feed (a carriage return before it is
// read as nothing).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/win_types.h"

inline constexpr std::string_view kRegFileHeader = "Windows Registry Editor Version 5.00\n";

// Units are written as their low bytes, but three bytes cannot stand in a
// name or a text: 0 would end the text where it is read back (U+0100,
// U+0200, ...), and a line feed or a carriage return (U+000A, U+AA0A, ...)
// would end the line, so that the rest of the text were read as a line of
// its own: a section or a value of the text's making. Each is written as
// this byte instead.
inline constexpr char kReplacementByte = '?';

inline char WritableByte(unsigned char low) {
  return low == 0 || low == '\n' || low == '\r' ? kReplacementByte : static_cast<char>(low);
}

// In a section's path a backslash separates keys, so a unit that is not the
// backslash but whose low byte is one (U+305C, U+015C, ...) would split its
// key in two, or end the path with an empty name: it is written as
// kReplacementByte too. Value names and texts keep such bytes: no backslash
// means anything inside them.
inline char WritablePathByte(char16_t unit) {
  if (unit == u'\\') return '\\';
  const unsigned char low = static_cast<unsigned char>(unit & 0xFF);
  return low == '\\' ? kReplacementByte : WritableByte(low);
}

// REG_BINARY data: 25 bytes a line; a continuation line begins with the
// value name's length plus 17 spaces.
inline constexpr int kBinaryBytesPerLine = 25;
inline constexpr int kContinuationIndent = 17;

// Types without a name of their own are written as REG_TYPE_<code in
// decimal>, with their data as a byte list like REG_BINARY's. So is a
// REG_DWORD whose data is not four bytes long (REG_TYPE_4), which the
// eight digits of "REG_DWORD: " could not hold or would lengthen.
inline constexpr std::string_view kOtherTypePrefix = "REG_TYPE_";

// The four roots' names, in the order of a whole-registry export.
inline constexpr std::string_view kRootNames[4] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                   "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

// The root of that name (exact comparison), or null.
HKEY RootHandleOfName(std::string_view name);
HKEY RootHandleOfName(const WCHAR* name);

// The UTF-16 file name as the UTF-8 bytes the file system takes (an
// unpaired surrogate becomes U+FFFD).
std::string Utf8FileName(const WCHAR* fileName);
