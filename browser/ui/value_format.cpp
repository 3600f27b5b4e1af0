/*
 * Turns a registry value's raw bytes and type code into the texts of its list row. FormatValueData
 * picks a formatter by type, and the formatter writes into the caller's buffer; ValueTypeName
 * looks up the name on its own. The two cover different types: REG_QWORD has a name here, yet its
 * data shows as "Unknown type: " and the type code.
 */
#include "browser/ui/value_format.h"

#include <cstring>

#include "common/engine/text.h"
#include "common/ui/app_state.h"
#include "platform/registry.h"

namespace {

struct TypeNameRow {
  DWORD type;
  const WCHAR* name;
};

const TypeNameRow kTypeNames[] = {
    {REG_SZ, u"REG_SZ"},
    {REG_EXPAND_SZ, u"REG_EXPAND_SZ"},
    {REG_BINARY, u"REG_BINARY"},
    {REG_DWORD, u"REG_DWORD"},
    {REG_MULTI_SZ, u"REG_MULTI_SZ"},
    // Types the editor does not edit still get a readable name.
    {0, u"REG_NONE"},
    {5, u"REG_DWORD_BIG_ENDIAN"},
    {6, u"REG_LINK"},
    {8, u"REG_RESOURCE_LIST"},
    {9, u"REG_FULL_RESOURCE_DESCRIPTOR"},
    {10, u"REG_RESOURCE_REQUIREMENTS_LIST"},
    {11, u"REG_QWORD"},
};

// The data's first string, up to its first zero unit and never past the
// data's end.
void FormatString(WCHAR* text, const BYTE* data, DWORD dataBytes) {
  WCHAR units[kListedDataBytes / 2];
  // Halving drops an odd last byte, so 7 bytes give 3 units; the clamp keeps the copy within
  // units.
  const DWORD unitCount = (dataBytes < kListedDataBytes ? dataBytes : kListedDataBytes) / 2;
  std::memcpy(units, data, unitCount * sizeof(WCHAR));
  CopyTextCut(text, kRowTextUnits, units, static_cast<int>(unitCount));
}

void FormatBinary(WCHAR* text, const BYTE* data, DWORD dataBytes) {
  text[0] = 0;
  for (DWORD i = 0; i < dataBytes; ++i) {
    const int before = TextLength(text);
    FormatHex(text + before, data[i], true, 2);
    // The test uses the length before this byte was added. At two digits a byte, the one starting
    // at 252 is still written and ends at 254, which leaves room for the zero in 256 units.
    if (before > 250) break;
  }
}

// Least significant byte first; a short value shows the bytes it has.
void FormatDword(WCHAR* text, const BYTE* data, DWORD dataBytes) {
  text[0] = 0;
  // Empty data leaves the text empty, so it differs from a stored zero.
  if (dataBytes == 0) return;
  const DWORD used = dataBytes < 4 ? dataBytes : 4;
  DWORD number = 0;
  // Bytes 34 12 give 0x34 | 0x12 << 8 = 0x1234. The cast comes before the shift because a BYTE
  // would otherwise be shifted as a signed int, and the fourth byte can reach the sign bit.
  for (DWORD i = 0; i < used; ++i) number |= static_cast<DWORD>(data[i]) << (8 * i);
  FormatHex(text, number, true, 0);
}

void FormatUnknown(WCHAR* text, DWORD type) {
  CopyText(text, kRowTextUnits, u"Unknown type: ");
  FormatHex(text + TextLength(text), type, false, 0);
}

}  // namespace

void FormatValueData(WCHAR* text, const BYTE* data, DWORD dataBytes, DWORD type) {
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_MULTI_SZ:
      FormatString(text, data, dataBytes);
      return;
    case REG_BINARY:
      FormatBinary(text, data, dataBytes);
      return;
    case REG_DWORD:
      FormatDword(text, data, dataBytes);
      return;
    default:
      FormatUnknown(text, type);
      return;
  }
}

const WCHAR* ValueTypeName(DWORD type) {
  for (const TypeNameRow& row : kTypeNames) {
    if (row.type == type) return row.name;
  }
  return u"Unknown type";
}
