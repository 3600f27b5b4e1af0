// The text of a desktop registry file: after the UTF-16LE byte-order mark
// FF FE, little-endian pairs of bytes; without it, one character a byte
// (the 8-bit files, Latin-1). Fed piece by piece, so that a file's bytes are
// never held whole beside its text.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/win_types.h"

class DesktopTextDecoder {
 public:
  explicit DesktopTextDecoder(std::u16string* text) : text_(text) { text_->clear(); }

  void Add(std::string_view bytes);
  // Ends the text. False, with a sentence in *problem, when the file ends
  // in the middle of a UTF-16 character.
  bool Finish(std::string* problem);

 private:
  enum class Mode { Undecided, Utf16, Bytes };

  void Decide();
  void AddDecided(std::string_view bytes);

  std::u16string* text_;
  Mode mode_ = Mode::Undecided;
  std::string pending_;  // the first bytes, until they tell the mode
  BYTE oddByte_ = 0;
  bool hasOddByte_ = false;
};

// Decodes bytes in memory.
bool DecodeDesktopText(std::string_view bytes, std::u16string* text, std::string* problem);
// Decodes a file from its current position to its end. False with an empty
// problem when reading fails.
bool DecodeDesktopStream(std::FILE* file, std::u16string* text, std::string* problem);
