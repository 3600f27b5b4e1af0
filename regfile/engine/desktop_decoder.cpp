/*
 * Decodes a registry file's bytes into UTF-16 text, whatever the sizes of the pieces they come in.
 * The first two bytes are held back until they settle the mode; after that each piece goes
 * straight to the text, and a byte left over from a pair waits for the next piece. Finish must
 * come last, because it settles texts shorter than two bytes and detects half a character.
 */
#include "regfile/engine/desktop_decoder.h"

#include <vector>

void DesktopTextDecoder::Add(std::string_view bytes) {
  if (mode_ != Mode::Undecided) return AddDecided(bytes);
  pending_.append(bytes);
  if (pending_.size() >= 2) Decide();
}

bool DesktopTextDecoder::Finish(std::string* problem) {
  if (mode_ == Mode::Undecided) Decide();
  if (!hasOddByte_) return true;
  *problem = "the file ends in the middle of a UTF-16 character";
  return false;
}

void DesktopTextDecoder::Decide() {
  const bool mark = pending_.size() >= 2 && static_cast<BYTE>(pending_[0]) == 0xFF &&
                    static_cast<BYTE>(pending_[1]) == 0xFE;
  mode_ = mark ? Mode::Utf16 : Mode::Bytes;
  const std::string first = std::move(pending_);
  pending_.clear();
  AddDecided(std::string_view(first).substr(mark ? 2 : 0));
}

void DesktopTextDecoder::AddDecided(std::string_view bytes) {
  if (mode_ == Mode::Bytes) {
    // The cast keeps byte E9 as 0x00E9 where char is signed.
    for (const char byte : bytes) text_->push_back(static_cast<BYTE>(byte));
    return;
  }
  std::size_t i = 0;
  if (hasOddByte_ && !bytes.empty()) {
    // Pieces "41" and "00 42 00" give 0x0041 here, then 0x0042 in the loop.
    text_->push_back(static_cast<char16_t>(oddByte_ | (static_cast<BYTE>(bytes[0]) << 8)));
    hasOddByte_ = false;
    i = 1;
  }
  for (; i + 1 < bytes.size(); i += 2) {
    text_->push_back(static_cast<char16_t>(static_cast<BYTE>(bytes[i]) |
                                           (static_cast<BYTE>(bytes[i + 1]) << 8)));
  }
  if (i < bytes.size()) {
    oddByte_ = static_cast<BYTE>(bytes[i]);
    hasOddByte_ = true;
  }
}

bool DecodeDesktopText(std::string_view bytes, std::u16string* text, std::string* problem) {
  DesktopTextDecoder decoder(text);
  text->reserve(bytes.size());
  decoder.Add(bytes);
  return decoder.Finish(problem);
}

bool DecodeDesktopStream(std::FILE* file, std::u16string* text, std::string* problem) {
  DesktopTextDecoder decoder(text);
  // The size, when the file has one, spares the text's growing copies.
  const long start = std::ftell(file);
  // A pipe cannot tell its position, so it skips this step and the text grows as needed.
  if (start >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
    const long end = std::ftell(file);
    if (end > start) text->reserve(static_cast<std::size_t>(end - start));
    if (std::fseek(file, start, SEEK_SET) != 0) return false;
  }
  std::clearerr(file);
  std::vector<char> buffer(1 << 16);
  std::size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
    decoder.Add(std::string_view(buffer.data(), got));
  }
  // fread returns 0 both at the end and on an error. A read error leaves *problem untouched.
  if (std::ferror(file) != 0) return false;
  return decoder.Finish(problem);
}
