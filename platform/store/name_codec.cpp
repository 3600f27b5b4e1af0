/*
 * Turns names into bytes for the database, two per unit, and stored names back into units; the
 * folded form is for comparing, as folding loses the case.
 */
#include "platform/store/name_codec.h"

#include "platform/text/case_fold.h"

std::vector<std::uint8_t> StoredName(std::u16string_view name) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(name.size() * 2);
  for (const char16_t unit : name) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

std::vector<std::uint8_t> FoldedName(std::u16string_view name) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(name.size() * 2);
  for (const char16_t unit : name) {
    const char16_t folded = FoldCase(unit);
    // High byte first, so comparing bytes compares units: 0x00FF gives 00 FF and sorts before
    // 0x0100, which gives 01 00. Low byte first would reverse them.
    bytes.push_back(static_cast<std::uint8_t>(folded >> 8));
    bytes.push_back(static_cast<std::uint8_t>(folded & 0xFF));
  }
  return bytes;
}

void AppendStoredUnits(std::span<const std::uint8_t> stored, std::vector<char16_t>* units) {
  // No reserve here: lists append name after name, and growing by exact
  // amounts would copy the whole list every time.
  const std::size_t count = stored.size() / 2;
  for (std::size_t i = 0; i < count; ++i) {
    units->push_back(static_cast<char16_t>(stored[2 * i] | (stored[2 * i + 1] << 8)));
  }
}
