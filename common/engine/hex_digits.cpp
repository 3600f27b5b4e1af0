/*
 * Tests three digit ranges in turn; u'b' gives 1 + 10 = 11.
 */
#include "common/engine/hex_digits.h"

int HexDigitValue(WCHAR unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  return -1;
}
