/*
 * Works on zero-terminated units in buffers the caller owns. The copying functions keep one unit
 * of capacity for the terminator, and AppendText measures both texts before it writes anything.
 */
#include "common/engine/text.h"

int TextLength(const WCHAR* text) {
  int length = 0;
  while (text[length] != 0) ++length;
  return length;
}

bool CopyText(WCHAR* dst, int capacity, const WCHAR* src) {
  if (capacity <= 0) return false;
  int i = 0;
  for (; i < capacity - 1 && src[i] != 0; ++i) dst[i] = src[i];
  dst[i] = 0;
  return src[i] == 0;
}

bool AppendText(WCHAR* dst, int capacity, const WCHAR* src) {
  const int used = TextLength(dst);
  const int extra = TextLength(src);
  if (used + extra + 1 > capacity) return false;
  // Runs to extra inclusive, so the terminator is copied too.
  for (int i = 0; i <= extra; ++i) dst[used + i] = src[i];
  return true;
}

int CopyTextCut(WCHAR* dst, int capacity, const WCHAR* src, int srcUnits) {
  if (capacity <= 0) return 0;
  int i = 0;
  for (; i < capacity - 1 && i < srcUnits && src[i] != 0; ++i) dst[i] = src[i];
  // The count is tested first, so src is not read at srcUnits.
  const bool cut = i < srcUnits && src[i] != 0;
  // Half of a pair would show as a broken character.
  if (cut && i > 0 && dst[i - 1] >= 0xD800 && dst[i - 1] <= 0xDBFF) --i;
  dst[i] = 0;
  return i;
}

bool TextEquals(const WCHAR* a, const WCHAR* b) {
  for (; *a != 0 && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

void FormatHex(WCHAR* dst, DWORD number, bool upperCase, int minDigits) {
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  // A 32-bit number has at most eight hexadecimal digits. They come out lowest first: 0x2a with
  // minDigits 8 stores a, 2, then writes six zeros and 2a.
  WCHAR reversed[8];
  int count = 0;
  do {
    reversed[count++] = static_cast<WCHAR>(digits[number & 0xF]);
    number >>= 4;
  } while (number != 0);
  if (minDigits > 8) minDigits = 8;
  int out = 0;
  for (int pad = count; pad < minDigits; ++pad) dst[out++] = u'0';
  while (count > 0) dst[out++] = reversed[--count];
  dst[out] = 0;
}
