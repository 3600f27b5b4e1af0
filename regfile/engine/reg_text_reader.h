// The registry text file's parser: turns the bytes of a file into sections
// and values, and leaves what they mean to its caller. It never changes the
// registry and shows nothing.
//
// The file is read line by line. A line that begins with "[" is a section:
// the text up to its last "]" (or the line's end), split at its first
// backslash into root name and key path. After a section, empty lines are
// skipped and each line that begins with a double quote (a named value) or
// with "@" (the unnamed value) begins a value; any other line ends the
// section's values until the next section. A value runs from its name to
// the next line that is empty or begins with a double quote, "@" or "[",
// or to the end of the file; the line feeds between its lines are dropped.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// Bytes from a file or from memory; a carriage return directly before a
// line feed is dropped.
class ByteReader {
 public:
  ByteReader(const unsigned char* data, std::size_t size);
  explicit ByteReader(std::FILE* file);
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;

  // Reads one line without its line feed into line, keeping at most
  // maxBytes of it (the rest is read and dropped, and *cut is set). False
  // at the end of the input with nothing read.
  bool ReadLine(std::string* line, std::size_t maxBytes, bool* cut);
  // A read error happened (the input then looks ended).
  bool Failed() const { return failed_; }

 private:
  bool Refill();

  std::FILE* file_ = nullptr;
  const unsigned char* next_ = nullptr;
  const unsigned char* end_ = nullptr;
  std::string buffer_;
  bool failed_ = false;
};

// Limits of what one line and one value may hold, so that no input can make
// the reader take more memory than this. Anything longer is refused.
inline constexpr std::size_t kMaxLineBytes = 4u << 20;
inline constexpr std::size_t kMaxDataTextBytes = (8u << 20) + 16;

struct ParsedValue {
  std::string_view name;      // between the first and the last double quote; "" for "@"
  std::string_view typeName;  // before the first colon, spaces dropped
  std::string_view dataText;  // after the colon and one space; line feeds (and, for byte
                              // lists, commas, spaces and backslashes) dropped
  long line = 0;              // where the value begins, from 1
  bool cut = false;           // longer than the reader's limits: refuse it
  bool malformed = false;     // no equals sign after a closing double quote
};

class RegTextEvents {
 public:
  virtual ~RegTextEvents() = default;
  // A section with text between its brackets. Return false to stop.
  virtual bool Section(std::string_view rootName, std::string_view keyPath, long line,
                       bool cut) = 0;
  // "[]": the values that follow belong to the section before.
  virtual void EmptySection() {}
  virtual bool Value(const ParsedValue& value) = 0;
};

// Reads the whole input; false when reading failed or an event said stop.
bool ParseRegText(ByteReader& input, RegTextEvents& events);

// Whether the type name's data is a byte list (REG_BINARY, REG_TYPE_<n>).
bool IsByteListType(std::string_view typeName);
