/*
 * Folds capitals by arithmetic on ranges of code units, without a locale, and orders texts by the
 * folded units.
 */
#include "platform/text/case_fold.h"

char16_t FoldCase(char16_t u) {
  if (u < 0x80) return (u >= u'A' && u <= u'Z') ? static_cast<char16_t>(u + 32) : u;
  // 0xD7 is the multiplication sign; adding 32 would make it equal to the division sign, 0xF7.
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char16_t>(u + 32);
  if (u >= 0x100 && u <= 0x17F) {
    // Latin Extended-A pairs capitals with the following small letter, except
    // for a run where the capital has the odd code.
    if (u == 0x130 || u == 0x131 || u == 0x138 || u == 0x149 || u == 0x17F) return u;
    if (u == 0x178) return 0xFF;
    const bool oddCapitals = (u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E);
    // Here 0x139 becomes 0x13A, while in the even runs 0x100 becomes 0x101.
    if (oddCapitals) return (u % 2 == 1) ? static_cast<char16_t>(u + 1) : u;
    return (u % 2 == 0) ? static_cast<char16_t>(u + 1) : u;
  }
  // 0x3A2 is unassigned, and adding 32 would give final sigma.
  if (u >= 0x391 && u <= 0x3A9 && u != 0x3A2) return static_cast<char16_t>(u + 32);
  if (u >= 0x410 && u <= 0x42F) return static_cast<char16_t>(u + 32);
  if (u >= 0x400 && u <= 0x40F) return static_cast<char16_t>(u + 80);
  return u;
}

int CompareFolded(const char16_t* a, std::size_t aLength, const char16_t* b,
                  std::size_t bLength) {
  const std::size_t n = aLength < bLength ? aLength : bLength;
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t fa = FoldCase(a[i]);
    const char16_t fb = FoldCase(b[i]);
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  // With a common beginning, the shorter text comes first.
  if (aLength == bLength) return 0;
  return aLength < bLength ? -1 : 1;
}
