#include "regfile/engine/desktop_lines.h"

#include "platform/registry.h"

namespace {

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

bool DesktopLines::Next(std::u16string_view* line) {
  if (pos_ >= text_.size()) return false;
  std::size_t end = pos_;
  while (end < text_.size() && text_[end] != u'\n' && text_[end] != u'\r') ++end;
  *line = text_.substr(pos_, end - pos_);
  pos_ = end;
  if (pos_ < text_.size()) {
    if (text_[pos_] == u'\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'\n') ++pos_;
    ++pos_;
  }
  ++number_;
  return true;
}

std::u16string_view WithoutLeadingBlanks(std::u16string_view line) {
  std::size_t blanks = 0;
  while (blanks < line.size() && IsBlank(line[blanks])) ++blanks;
  return line.substr(blanks);
}

DesktopHeader HeaderOfLine(std::u16string_view line) {
  line = WithoutLeadingBlanks(line);
  if (line == u"REGEDIT4") return DesktopHeader::Regedit4;
  // Blanks after the version 5 header are taken as nothing; after REGEDIT4
  // they make another REGEDIT line.
  std::u16string_view trimmed = line;
  while (!trimmed.empty() && IsBlank(trimmed.back())) trimmed.remove_suffix(1);
  if (trimmed == u"Windows Registry Editor Version 5.00") return DesktopHeader::Version5;
  if (line.substr(0, 7) == u"REGEDIT") return DesktopHeader::Older;
  return DesktopHeader::Refused;
}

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

bool ReadHexNumber(LineCursor& cursor, DWORD* number, std::string* why) {
  std::size_t digits = 0;
  DWORD result = 0;
  while (HexDigitValue(cursor.Peek()) >= 0) {
    if (++digits > 8) {
      *why = "a hexadecimal number has too many digits";
      return false;
    }
    result = result * 16 + static_cast<DWORD>(HexDigitValue(cursor.Peek()));
    cursor.Advance();
  }
  if (digits == 0) {
    *why = "a hexadecimal number is missing";
    return false;
  }
  *number = result;
  return true;
}

ByteLine ReadByteLine(LineCursor cursor, bool listStart, std::vector<BYTE>* bytes, bool* tooLong,
                      std::string* why) {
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
    if (cursor.AtEnd() || cursor.Peek() == u';') return ByteLine::Ends;
    if (cursor.Peek() == u'\\') return AfterBackslash(cursor, why);
    if (cursor.Peek() == u',') {
      *why = "two commas stand without a byte between them";
      return ByteLine::Invalid;
    }
  }
}
