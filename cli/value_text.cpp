/*
 * Translates between the registry's raw value bytes and the text people type or read.
 * DataFromArguments turns command-line text into bytes for a type that TypeFromName has accepted;
 * DataText and DataJson go the other way, for plain and for JSON output. Text is stored as UTF-16
 * and numbers as four bytes, both with the low byte first. Data that does not fit its type, such
 * as a REG_DWORD of three bytes, is shown as hexadecimal.
 */
#include "cli/value_text.h"

#include <cstdio>

#include "cli/json_text.h"
#include "common/engine/hex_digits.h"
#include "platform/registry.h"
#include "platform/text/utf_text.h"

namespace {

struct TypeRow {
  DWORD type;
  const char* name;
  // False for a type that is named in output but refused by TypeFromName.
  bool settable;
};

constexpr TypeRow kTypes[] = {
    {REG_NONE, "REG_NONE", false},       {REG_SZ, "REG_SZ", true},
    {REG_EXPAND_SZ, "REG_EXPAND_SZ", true}, {REG_BINARY, "REG_BINARY", true},
    {REG_DWORD, "REG_DWORD", true},      {REG_MULTI_SZ, "REG_MULTI_SZ", true},
    {11, "REG_QWORD", false},
};

// Joins byte pairs, low byte first: 41 00 gives 0x0041. An odd last byte is dropped, so five bytes
// give two units.
std::u16string Units(const std::vector<BYTE>& data) {
  std::u16string units(data.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  return units;
}

// Up to the first zero unit.
std::u16string StringOf(const std::vector<BYTE>& data) {
  std::u16string units = Units(data);
  const std::size_t end = units.find(u'\0');
  if (end != std::u16string::npos) units.resize(end);
  return units;
}

// The strings up to the empty one that ends the list.
std::vector<std::u16string> StringsOf(const std::vector<BYTE>& data) {
  std::vector<std::u16string> strings;
  const std::u16string units = Units(data);
  std::size_t start = 0;
  while (start < units.size()) {
    std::size_t end = units.find(u'\0', start);
    // A last string without its closing zero is still taken, up to the end of the data.
    if (end == std::u16string::npos) end = units.size();
    // Two zeros in a row mean an empty string and so the end; units a 0 b 0 0 give "a" and "b".
    if (end == start) break;
    strings.push_back(units.substr(start, end - start));
    start = end + 1;
  }
  return strings;
}

// The separator goes between bytes only; bytes 1 and 255 give "01 ff" with a space and "01ff" with
// none.
std::string HexBytes(const std::vector<BYTE>& data, const char* separator) {
  std::string text;
  char pair[3];
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (i > 0) text.append(separator);
    std::snprintf(pair, sizeof pair, "%02x", data[i]);
    text.append(pair);
  }
  return text;
}

// Reads four bytes without a check of its own; both callers test the size first.
DWORD DwordOf(const std::vector<BYTE>& data) {
  return static_cast<DWORD>(data[0]) | (static_cast<DWORD>(data[1]) << 8) |
         (static_cast<DWORD>(data[2]) << 16) | (static_cast<DWORD>(data[3]) << 24);
}

// Adds the closing zero unit as well, so "A" becomes 41 00 00 00.
void AppendText(const std::u16string& text, std::vector<BYTE>* bytes) {
  for (char16_t unit : text) {
    bytes->push_back(static_cast<BYTE>(unit & 0xFF));
    bytes->push_back(static_cast<BYTE>(unit >> 8));
  }
  bytes->push_back(0);
  bytes->push_back(0);
}

bool NumberFromText(const std::string& text, DWORD* number, std::string* problem) {
  // A bare "0x" is too short to count as hexadecimal; it is read as decimal and refused at the x.
  // Only an empty text therefore meets the size test below.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::size_t start = hex ? 2 : 0;
  unsigned long long value = 0;
  if (text.size() == start) {
    *problem = "a REG_DWORD needs a number (decimal, or hexadecimal after 0x)";
    return false;
  }
  for (std::size_t i = start; i < text.size(); ++i) {
    const int digit = hex ? HexDigitValue(static_cast<WCHAR>(static_cast<unsigned char>(text[i])))
                          : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (digit < 0) {
      *problem = "\"" + text + "\" is not a number (decimal, or hexadecimal after 0x)";
      return false;
    }
    value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
    // Tested after each digit, which keeps value small enough that the next multiplication cannot
    // overflow. 4294967295 passes; 4294967296 is refused at its last digit.
    if (value > 0xFFFFFFFFull) {
      *problem = "\"" + text + "\" does not fit a REG_DWORD (at most 4294967295)";
      return false;
    }
  }
  *number = static_cast<DWORD>(value);
  return true;
}

// Separators may stand between bytes but not inside one: "0aff" and "0a, ff" both give 10 and 255,
// while "a b" is refused. An empty text succeeds with no bytes.
bool BytesFromText(const std::string& text, std::vector<BYTE>* bytes, std::string* problem) {
  std::size_t i = 0;
  auto isSeparator = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
  while (i < text.size()) {
    if (isSeparator(text[i])) {
      ++i;
      continue;
    }
    const int high = HexDigitValue(static_cast<unsigned char>(text[i]));
    // A missing second digit becomes -1 and so fails like a wrong one.
    const int low = i + 1 < text.size() ? HexDigitValue(static_cast<unsigned char>(text[i + 1])) : -1;
    if (high < 0 || low < 0) {
      *problem = "REG_BINARY data is two hexadecimal digits per byte, not \"" + text + "\"";
      return false;
    }
    bytes->push_back(static_cast<BYTE>(high * 16 + low));
    i += 2;
  }
  return true;
}

}  // namespace

std::string TypeName(DWORD type) {
  for (const TypeRow& row : kTypes) {
    if (row.type == type) return row.name;
  }
  // A type outside the table is shown by number, e.g. 12 as 0xc.
  char code[16];
  std::snprintf(code, sizeof code, "0x%x", static_cast<unsigned>(type));
  return code;
}

// The match is exact, so "reg_sz" is refused; type is written only on success.
bool TypeFromName(std::string_view name, DWORD* type) {
  for (const TypeRow& row : kTypes) {
    if (row.settable && name == row.name) {
      *type = row.type;
      return true;
    }
  }
  return false;
}

std::string DataText(DWORD type, const std::vector<BYTE>& data) {
  if (type == REG_SZ || type == REG_EXPAND_SZ) return Utf16ToUtf8(StringOf(data));
  if (type == REG_MULTI_SZ) {
    std::string text;
    for (const std::u16string& string : StringsOf(data)) {
      // Writes a backslash and the digit 0 between strings, as visible text rather than a zero
      // character.
      if (!text.empty()) text.append("\\0");
      text.append(Utf16ToUtf8(string));
    }
    return text;
  }
  if (type == REG_DWORD && data.size() == 4) {
    char text[32];
    // For example, 16 is shown as 0x00000010 (16).
    std::snprintf(text, sizeof text, "0x%08x (%u)", DwordOf(data), DwordOf(data));
    return text;
  }
  return HexBytes(data, " ");
}

std::string DataJson(DWORD type, const std::vector<BYTE>& data) {
  if (type == REG_SZ || type == REG_EXPAND_SZ) return JsonString(StringOf(data));
  if (type == REG_MULTI_SZ) {
    std::string json = "[";
    for (const std::u16string& string : StringsOf(data)) {
      // Longer than the opening bracket means that a string is already there and a comma is due.
      if (json.size() > 1) json.append(", ");
      json.append(JsonString(string));
    }
    return json + "]";
  }
  // A full REG_DWORD is a bare JSON number; data of any other size falls through to a string of
  // hexadecimal digits.
  if (type == REG_DWORD && data.size() == 4) return std::to_string(DwordOf(data));
  return "\"" + HexBytes(data, "") + "\"";
}

// Checks all arguments first and converts them in a second pass, so the conversions below can
// ignore the result of Utf8ToUtf16. REG_MULTI_SZ takes any number of arguments, even none; the
// other types take exactly one.
bool DataFromArguments(DWORD type, const std::vector<std::string>& arguments,
                       std::vector<BYTE>* bytes, std::string* problem) {
  bytes->clear();
  if (type != REG_MULTI_SZ && arguments.size() != 1) {
    *problem = "--data must be given once for " + TypeName(type);
    return false;
  }
  std::u16string text;
  for (const std::string& argument : arguments) {
    if (!Utf8ToUtf16(argument, &text)) {
      *problem = "--data is not valid UTF-8";
      return false;
    }
    // A zero inside the text would end the string early when it is read back.
    if (text.find(u'\0') != std::u16string::npos) {
      *problem = "--data must not hold a zero character";
      return false;
    }
    // An empty string marks the end of the list, so the strings after it would be lost to a
    // reader.
    if (type == REG_MULTI_SZ && text.empty()) {
      *problem = "a REG_MULTI_SZ cannot hold an empty string";
      return false;
    }
  }
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      Utf8ToUtf16(arguments[0], &text);
      AppendText(text, bytes);
      return true;
    case REG_MULTI_SZ:
      for (const std::string& argument : arguments) {
        Utf8ToUtf16(argument, &text);
        AppendText(text, bytes);
      }
      // The list's own closing zero, after that of the last string: "a" and "b" take ten bytes,
      // and an empty list is just these two.
      bytes->push_back(0);
      bytes->push_back(0);
      return true;
    case REG_DWORD: {
      DWORD number = 0;
      // On success the number is split low byte first: 258 becomes 02 01 00 00. On failure bytes
      // stays empty.
      if (!NumberFromText(arguments[0], &number, problem)) return false;
      *bytes = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8),
                static_cast<BYTE>(number >> 16), static_cast<BYTE>(number >> 24)};
      return true;
    }
    default:
      // Serves REG_BINARY, the one remaining type that TypeFromName accepts.
      return BytesFromText(arguments[0], bytes, problem);
  }
}
