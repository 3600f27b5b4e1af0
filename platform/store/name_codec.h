// How names are kept in the database: as given, in UTF-16LE bytes, and
// folded, in big-endian bytes whose byte order is CompareFolded's order.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

std::vector<std::uint8_t> StoredName(std::u16string_view name);
std::vector<std::uint8_t> FoldedName(std::u16string_view name);

// Appends the units of a stored name; an odd last byte is dropped.
void AppendStoredUnits(std::span<const std::uint8_t> stored, std::vector<char16_t>* units);
