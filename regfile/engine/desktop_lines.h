// The pieces of a desktop registry file's text that its reader is built
// from: lines, the header, quoted texts, hexadecimal numbers and byte lists.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

// The text's lines: a line ends at LF, at CR LF, or at a CR alone.
class DesktopLines {
 public:
  explicit DesktopLines(std::u16string_view text) : text_(text) {}
  // The next line without its line end; false after the last one.
  bool Next(std::u16string_view* line);
  // The number of the line Next gave last, from 1.
  long Number() const { return number_; }

 private:
  std::u16string_view text_;
  std::size_t pos_ = 0;
  long number_ = 0;
};

inline bool IsBlank(char16_t unit) { return unit == u' ' || unit == u'\t'; }
std::u16string_view WithoutLeadingBlanks(std::u16string_view line);

enum class DesktopHeader {
  Regedit4,  // "REGEDIT4"
  Version5,  // "Windows Registry Editor Version 5.00"
  Older,     // another "REGEDIT..." line: an older format, nothing is read
  Refused,   // anything else: the file is refused
};
// What the first line, leading blanks allowed, makes of the file.
DesktopHeader HeaderOfLine(std::u16string_view line);

// A position in one line.
struct LineCursor {
  std::u16string_view line;
  std::size_t at = 0;

  bool AtEnd() const { return at >= line.size(); }
  char16_t Peek() const { return AtEnd() ? u'\0' : line[at]; }
  void Advance() { ++at; }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(line[at])) ++at;
  }
  bool Take(std::u16string_view word) {
    if (line.substr(at, word.size()) != word) return false;
    at += word.size();
    return true;
  }
  // Only blanks follow, then the line's end or a ';' comment.
  bool RestIsComment() {
    SkipBlanks();
    return AtEnd() || Peek() == u';';
  }
};

// Reads "..." at the cursor, where \\ stands for \ and \" for ". False,
// with why, when it does not close on its line or holds another escape.
bool ReadQuoted(LineCursor& cursor, std::u16string* text, std::string* why);
// Reads 1 to 8 hexadecimal digits.
bool ReadHexNumber(LineCursor& cursor, DWORD* number, std::string* why);

enum class ByteLine {
  Ends,       // the list ends on this line
  Continues,  // a backslash continues it on the next line
  Invalid,    // the line breaks the list's rules (why says how)
};
// Reads the bytes of one line of a byte list into bytes: the line after
// "hex:" (listStart) or a continuation line without its leading blanks.
// Bytes past the registry's limit set *tooLong instead of being kept.
ByteLine ReadByteLine(LineCursor cursor, bool listStart, std::vector<BYTE>* bytes, bool* tooLong,
                      std::string* why);
