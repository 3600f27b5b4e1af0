/*
 * Splits a registry file, read from a stream or from memory, into numbered lines and parses the
 * pieces of a line: header, quoted text, hexadecimal number and byte list. Next takes units from a
 * buffer that Refill fills, which in turn reads pieces through ReadPiece and passes them to
 * Decode. The mode, an odd byte and a pending CR are kept between pieces, so the places where
 * pieces break do not affect the lines. The parsers work on one line through a cursor and explain
 * a refusal in *why.
 */
#include "regfile/engine/desktop_lines.h"

#include <cerrno>

#include "platform/registry.h"

namespace {

// Bytes read from a file at a time.
constexpr std::size_t kPieceBytes = 1u << 16;

int HexDigitValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  return -1;
}

// After a continuation backslash only blanks and a comment may stand.
ByteLine AfterBackslash(LineCursor& cursor, std::string* why) {
  cursor.Advance();
  if (cursor.RestIsComment()) return ByteLine::Continues;
  *why = "only blanks and a ; comment may follow a continuation backslash";
  return ByteLine::Invalid;
}

}  // namespace

DesktopLines::DesktopLines(std::FILE* file, std::string_view bytes) : file_(file), bytes_(bytes) {
  if (file_ != nullptr) buffer_.resize(kPieceBytes);
}

bool DesktopLines::ReadPiece(std::string_view* piece) {
  if (file_ == nullptr) {
    *piece = bytes_.substr(0, kPieceBytes);
    bytes_.remove_prefix(piece->size());
    return !piece->empty();
  }
  // Cleared so that an old errno is not taken for this read's cause; EIO stands in when the failed
  // read sets none.
  errno = 0;
  const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (got == 0) {
    if (std::ferror(file_) != 0) readError_ = errno != 0 ? errno : EIO;
    return false;
  }
  *piece = std::string_view(buffer_.data(), got);
  return true;
}

void DesktopLines::Decode(std::string_view bytes) {
  if (mode_ == Mode::Bytes) {
    const std::size_t start = units_.size();
    units_.resize(start + bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      units_[start + i] = static_cast<BYTE>(bytes[i]);
    }
    return;
  }
  // A byte left from the previous piece is the low half of the first unit here.
  std::size_t i = 0;
  if (oddByte_ >= 0 && !bytes.empty()) {
    units_.push_back(static_cast<char16_t>(oddByte_ | (static_cast<BYTE>(bytes[0]) << 8)));
    oddByte_ = -1;
    i = 1;
  }
  for (; i + 1 < bytes.size(); i += 2) {
    units_.push_back(static_cast<char16_t>(static_cast<BYTE>(bytes[i]) |
                                           (static_cast<BYTE>(bytes[i + 1]) << 8)));
  }
  if (i < bytes.size()) oddByte_ = static_cast<BYTE>(bytes[i]);
}

// Replaces the used-up units with the next decoded ones. True means at least one unit is there,
// which lets Next index units_[at_] without another check.
bool DesktopLines::Refill() {
  units_.clear();
  at_ = 0;
  // A piece may yield no units, as when it holds only the byte-order mark or half a pair, so
  // reading goes on until something is decoded.
  while (units_.empty()) {
    std::string_view piece;
    if (readError_ != 0 || !ReadPiece(&piece)) {
      if (mode_ == Mode::Undecided && !pending_.empty()) {
        // One byte in all: no mark.
        mode_ = Mode::Bytes;
        Decode(pending_);
        pending_.clear();
        continue;
      }
      // A byte still waiting at a true end of file is half a character; after a read error it
      // proves nothing.
      halfUnit_ = oddByte_ >= 0 && readError_ == 0;
      return false;
    }
    if (mode_ != Mode::Undecided) {
      Decode(piece);
      continue;
    }
    pending_.append(piece);
    if (pending_.size() < 2) continue;
    const bool mark =
        static_cast<BYTE>(pending_[0]) == 0xFF && static_cast<BYTE>(pending_[1]) == 0xFE;
    mode_ = mark ? Mode::Utf16 : Mode::Bytes;
    const std::string first = std::move(pending_);
    pending_.clear();
    Decode(std::string_view(first).substr(mark ? 2 : 0));
  }
  return true;
}

// Gives the next line without its line end. The view points into line_, so it holds only until the
// next call. False means the end, a read error or an incomplete last character, told apart by
// readError_ and incomplete_.
bool DesktopLines::Next(std::u16string_view* line) {
  line_.clear();
  cut_ = false;
  bool started = false;
  bool ended = false;
  while (!ended) {
    if (at_ == units_.size() && !Refill()) break;
    // A CR ends its line at once, and an LF right after it is dropped here, on the next call, even
    // if it came in another piece. Thus "a\r\nb" gives two lines, not three.
    if (afterCr_) {
      afterCr_ = false;
      if (units_[at_] == u'\n') {
        ++at_;
        continue;
      }
    }
    // Set only once a unit is there, so a final line end does not produce an extra empty line.
    started = true;
    const std::size_t size = units_.size();
    std::size_t end = at_;
    while (end < size && units_[end] != u'\n' && units_[end] != u'\r') ++end;
    std::size_t take = end - at_;
    const std::size_t room = kMaxDesktopLineUnits - line_.size();
    if (take > room) {
      take = room;
      // The excess is dropped but still passed over, so the next line starts in the right place
      // and the numbering holds.
      cut_ = true;
    }
    line_.append(units_, at_, take);
    at_ = end;
    if (end < size) {
      afterCr_ = units_[end] == u'\r';
      ++at_;
      ended = true;
    }
  }
  // What was gathered before a read error is not handed out as a line.
  if (readError_ != 0) return false;
  if (!ended && halfUnit_) {
    // The last line, whole or not, stops inside a character.
    incomplete_ = number_ + 1;
    return false;
  }
  if (!started) return false;
  ++number_;
  *line = line_;
  return true;
}

std::u16string_view WithoutLeadingBlanks(std::u16string_view line) {
  std::size_t blanks = 0;
  while (blanks < line.size() && IsBlank(line[blanks])) ++blanks;
  return line.substr(blanks);
}

DesktopHeader HeaderOfLine(std::u16string_view line) {
  line = WithoutLeadingBlanks(line);
  // The match is exact and heeds case.
  if (line == u"REGEDIT4") return DesktopHeader::Regedit4;
  // Blanks after the version 5 header are taken as nothing; after REGEDIT4
  // they make another REGEDIT line.
  std::u16string_view trimmed = line;
  while (!trimmed.empty() && IsBlank(trimmed.back())) trimmed.remove_suffix(1);
  if (trimmed == u"Windows Registry Editor Version 5.00") return DesktopHeader::Version5;
  if (line.substr(0, 7) == u"REGEDIT") return DesktopHeader::Older;
  return DesktopHeader::Refused;
}

// The cursor must stand on the opening quote. On success it is left just after the closing one,
// and *text holds the content with its escapes resolved.
bool ReadQuoted(LineCursor& cursor, std::u16string* text, std::string* why) {
  text->clear();
  cursor.Advance();  // the opening quote
  while (!cursor.AtEnd()) {
    const char16_t unit = cursor.Peek();
    cursor.Advance();
    if (unit == u'"') return true;
    if (unit != u'\\') {
      text->push_back(unit);
      continue;
    }
    // A backslash as the last character counts as a missing closing quote.
    if (cursor.AtEnd()) break;
    const char16_t escaped = cursor.Peek();
    if (escaped != u'\\' && escaped != u'"') {
      *why = "only \\\\ and \\\" may follow a backslash inside quotes";
      return false;
    }
    text->push_back(escaped);
    cursor.Advance();
  }
  *why = "a quoted text has no closing quote on its line";
  return false;
}

// Stops at the first character that is no digit and leaves the cursor there, so judging what
// follows is up to the caller: "1g" gives 1 with the cursor on g.
bool ReadHexNumber(LineCursor& cursor, DWORD* number, std::string* why) {
  std::size_t digits = 0;
  DWORD result = 0;
  while (HexDigitValue(cursor.Peek()) >= 0) {
    // Eight digits just fill a DWORD, so the sum below cannot overflow. Leading zeros count as
    // digits too.
    if (++digits > 8) {
      *why = "a hexadecimal number has too many digits";
      return false;
    }
    result = result * 16 + static_cast<DWORD>(HexDigitValue(cursor.Peek()));
    cursor.Advance();
  }
  if (digits == 0) {
    const bool nothing = cursor.AtEnd() || IsBlank(cursor.Peek()) || cursor.Peek() == u';';
    *why = nothing ? "a hexadecimal number is missing"
                   : "a hexadecimal number holds a character that is no hexadecimal digit";
    return false;
  }
  *number = result;
  return true;
}

// Reads one line's share of a byte list. The cursor is a copy, so the caller's does not move.
// Bytes are appended, and those read before an error stay in *bytes. For example, "00,01,\" adds 0
// and 1 and returns Continues.
ByteLine ReadByteLine(LineCursor cursor, bool listStart, std::vector<BYTE>* bytes, bool* tooLong,
                      std::string* why) {
  // Only the start of a list may be empty or go straight to a backslash; a later line must have a
  // byte at the cursor.
  if (listStart) {
    cursor.SkipBlanks();
    if (cursor.AtEnd() || cursor.Peek() == u';') return ByteLine::Ends;
    if (cursor.Peek() == u'\\') return AfterBackslash(cursor, why);
  }
  for (;;) {
    // A byte: exactly two digits.
    const int high = HexDigitValue(cursor.Peek());
    const int low = cursor.at + 1 < cursor.line.size() ? HexDigitValue(cursor.line[cursor.at + 1])
                                                       : -1;
    if (high < 0 || low < 0) {
      *why = "bytes are written as two hexadecimal digits each";
      return ByteLine::Invalid;
    }
    cursor.at += 2;
    if (HexDigitValue(cursor.Peek()) >= 0) {
      *why = "a byte has more than two hexadecimal digits";
      return ByteLine::Invalid;
    }
    // Bytes beyond the limit are dropped, but parsing goes on so that the list's end is still
    // found. *tooLong is only ever set here, never cleared, so the caller must start it as false.
    if (bytes->size() < kMaxValueDataBytes) {
      bytes->push_back(static_cast<BYTE>(high * 16 + low));
    } else {
      *tooLong = true;
    }
    // After a byte: a comma, or the end of the list.
    if (cursor.Peek() != u',') {
      if (cursor.RestIsComment()) return ByteLine::Ends;
      *why = "bytes are separated by commas, and a continuation backslash follows a comma";
      return ByteLine::Invalid;
    }
    cursor.Advance();
    // After a comma: the end of the list, a continuation or the next byte.
    cursor.SkipBlanks();
    // A comma may close the list: "01," is one byte and Ends.
    if (cursor.AtEnd() || cursor.Peek() == u';') return ByteLine::Ends;
    if (cursor.Peek() == u'\\') return AfterBackslash(cursor, why);
    if (cursor.Peek() == u',') {
      *why = "two commas stand without a byte between them";
      return ByteLine::Invalid;
    }
  }
}
