/*
 * Measures and compares zero-terminated UTF-16 texts, taking a null pointer as an empty text.
 */
#include "platform/strings.h"
#include "platform/text/case_fold.h"

int lstrlenW(const WCHAR* text) {
  if (text == nullptr) return 0;
  int length = 0;
  while (text[length] != 0) ++length;
  return length;
}

// Orders by plain unit values: "a" (0x61) comes after "B" (0x42), whereas lstrcmpiW puts it
// before.
int lstrcmpW(const WCHAR* a, const WCHAR* b) {
  const WCHAR empty[1] = {0};
  if (a == nullptr) a = empty;
  if (b == nullptr) b = empty;
  for (; *a != 0 && *a == *b; ++a, ++b) {
  }
  if (*a == *b) return 0;
  return *a < *b ? -1 : 1;
}

int lstrcmpiW(const WCHAR* a, const WCHAR* b) {
  const WCHAR empty[1] = {0};
  if (a == nullptr) a = empty;
  if (b == nullptr) b = empty;
  return CompareFolded(a, static_cast<std::size_t>(lstrlenW(a)), b,
                       static_cast<std::size_t>(lstrlenW(b)));
}
