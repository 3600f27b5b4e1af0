// The pieces of a desktop registry file's text that its reader is built
// from: lines, the header, quoted texts, hexadecimal numbers and byte lists.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "platform/win_types.h"

// The longest line read: room for the longest value line the desktop's
// writer makes (a name and a text, each with every unit escaped).
inline constexpr std::size_t kMaxDesktopLineUnits =
    std::size_t{kMaxValueDataBytes} + 2 * std::size_t{kMaxValueNameUnits} + 16;

// The lines of a desktop registry file, decoded as they are read: after the
// UTF-16LE byte-order mark FF FE, little-endian pairs of bytes; without it,
// one character a byte (the 8-bit files, Latin-1). A line ends at LF, at
// CR LF, or at a CR alone. Only the line being read is held, and of a line
// longer than kMaxDesktopLineUnits only its start.
class DesktopLines {
 public:
  // Reads the file from its current position, or else the bytes.
  DesktopLines(std::FILE* file, std::string_view bytes);
  // The next line without its line end; false after the last one, and when
  // reading fails.
  bool Next(std::u16string_view* line);
  // The number of the line Next gave last, from 1.
  long Number() const { return number_; }
  // The line Next gave last was longer than kMaxDesktopLineUnits.
  bool LineCut() const { return cut_; }
  // The errno of a failed read, 0 when none failed.
  int ReadError() const { return readError_; }
  // Once Next gave false: the number of the last line when the file ends
  // inside a UTF-16 character, which leaves that line out; 0 otherwise.
  long IncompleteLine() const { return incomplete_; }

 private:
  bool Refill();
  bool ReadPiece(std::string_view* piece);
  void Decode(std::string_view bytes);

  enum class Mode { Undecided, Utf16, Bytes };

  std::FILE* file_;
  std::string_view bytes_;  // what is left of bytes in memory
  std::vector<char> buffer_;
  Mode mode_ = Mode::Undecided;
  std::string pending_;  // the first bytes, until they tell the mode
  int oddByte_ = -1;     // the first half of a UTF-16 unit
  bool halfUnit_ = false;
  std::u16string units_;  // decoded, from at_ on not yet read
  std::size_t at_ = 0;
  std::u16string line_;
  bool afterCr_ = false;
  bool cut_ = false;
  int readError_ = 0;
  long number_ = 0;
  long incomplete_ = 0;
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
