#include "common/ui/hex_text.h"

#include "platform/dialogs.h"

namespace {

void WarnInvalidDigit(HWND owner) {
  MessageBoxW(owner, u"The input should be 0 to 9, or a(A)to f(F)!", u"Warning!", MB_OK);
}

}  // namespace

int HexToNumber(const WCHAR* text, HWND owner, DWORD* number) {
  DWORD sum = 0;
  for (const WCHAR* unit = text; *unit != 0; ++unit) {
    const int digit = HexDigitValue(*unit);
    if (digit < 0) {
      WarnInvalidDigit(owner);
      return 0;
    }
    // Unsigned arithmetic: digits beyond the last eight fall away.
    sum = (sum << 4) | static_cast<DWORD>(digit);
  }
  *number = sum;
  return 1;
}

int HexFieldToBytes(const WCHAR* text, HWND owner, std::vector<BYTE>* bytes) {
  bytes->clear();
  std::size_t length = 0;
  while (text[length] != 0) ++length;
  bytes->reserve((length + 1) / 2);
  for (std::size_t i = 0; i < length; i += 2) {
    const int high = HexDigitValue(text[i]);
    // An odd last digit stands alone as the low half of the last byte.
    const int low = i + 1 < length ? HexDigitValue(text[i + 1]) : 0;
    if (high < 0 || low < 0) {
      bytes->clear();
      WarnInvalidDigit(owner);
      return 0;
    }
    bytes->push_back(static_cast<BYTE>(i + 1 < length ? (high << 4) | low : high));
  }
  return 1;
}
