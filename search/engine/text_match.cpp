/*
 * Tests names for whole equality and value data for a leading match, both folding only ASCII
 * capitals.
 */
#include "search/engine/search_engine.h"

namespace {

unsigned Folded(unsigned unit) {
  return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit;
}

}  // namespace

int NameMatches(const WCHAR* a, const WCHAR* b) {
  for (; *a != 0 && *b != 0; ++a, ++b) {
    if (Folded(*a) != Folded(*b)) return 0;
  }
  return *a == 0 && *b == 0 ? 1 : 0;
}

int DataMatches(const WCHAR* text, const BYTE* data, DWORD dataBytes) {
  for (DWORD i = 0; text[i] != 0; ++i) {
    const DWORD offset = 2 * i;
    // With two data bytes, text "ab" fails at offset 2; empty text never gets here and matches.
    if (offset >= dataBytes) return 0;
    if (Folded(text[i]) != Folded(data[offset])) return 0;
  }
  return 1;
}
