/*
 * Converts typed text to registry value bytes by type: numbers and binary go through hexadecimal
 * parsers, any other type is stored as zero-padded text.
 */
#include "edit/ui/value_bytes.h"

#include <algorithm>
#include <cstring>

#include "common/engine/text.h"
#include "common/ui/hex_text.h"
#include "platform/registry.h"

bool TextToValueBytes(HWND owner, DWORD type, const WCHAR* text, std::size_t minStringBytes,
                      std::vector<BYTE>* bytes) {
  if (type == REG_DWORD) {
    DWORD number = 0;
    if (HexToNumber(text, owner, &number) == 0) return false;
    bytes->resize(sizeof number);
    // Shifting fixes the byte order on any machine: 0x1234 becomes 34 12 00 00.
    for (std::size_t i = 0; i < sizeof number; ++i) {
      (*bytes)[i] = static_cast<BYTE>(number >> (8 * i));
    }
    return true;
  }
  if (type == REG_BINARY) return HexFieldToBytes(text, owner, bytes) != 0;

  const std::size_t length = static_cast<std::size_t>(TextLength(text));
  const std::size_t terminators = type == REG_MULTI_SZ ? 2 : 1;
  // The zero fill supplies terminators and padding: "ab" as REG_MULTI_SZ with minimum 0 takes (2 +
  // 2) * 2 = 8 bytes.
  bytes->assign(std::max(minStringBytes, (length + terminators) * sizeof(WCHAR)), 0);
  std::memcpy(bytes->data(), text, length * sizeof(WCHAR));
  return true;
}
