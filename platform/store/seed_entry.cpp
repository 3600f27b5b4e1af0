/*
 * Turns a seed entry into binary form in stages: the key text before the first backslash picks a
 * root id, the rest is split into names, and a value, if the entry has one, is encoded by its
 * type. The encoders append to the data buffer, so ReadSeedEntry clears it before they run. After
 * a false result the output may be partly filled.
 */
#include "platform/store/seed_entry.h"

#include "platform/registry.h"
#include "platform/store/handle_table.h"
#include "platform/store/key_path.h"

namespace {

// The order must follow the root ids, since the index is added to kFirstRootKeyId.
const char16_t* const kRootNames[] = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER",
                                      u"HKEY_LOCAL_MACHINE", u"HKEY_USERS"};

std::u16string_view TextOf(const WCHAR* text) {
  return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

// Writes the low byte of each unit first, then a zero unit: "A" becomes 41 00 00 00.
void AppendUnits(std::u16string_view text, std::vector<BYTE>* bytes) {
  for (const char16_t unit : text) {
    bytes->push_back(static_cast<BYTE>(unit & 0xFF));
    bytes->push_back(static_cast<BYTE>(unit >> 8));
  }
  bytes->push_back(0);
  bytes->push_back(0);
}

int HexDigit(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  return -1;
}

bool IsBlank(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\n';
}

bool EncodeData(DWORD type, const RegistrySeed& entry, std::vector<BYTE>* data) {
  const std::u16string_view text = TextOf(entry.text);
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      AppendUnits(text, data);
      return true;
    // Each line becomes a terminated string and one more zero unit ends the list: "a", newline,
    // "b" gives 61 00 00 00 62 00 00 00 00 00. A final newline adds no empty string.
    case REG_MULTI_SZ: {
      std::size_t start = 0;
      while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        AppendUnits(text.substr(start, end - start), data);
        start = end + 1;
      }
      data->push_back(0);
      data->push_back(0);
      return true;
    }
    case REG_DWORD:
      // Lowest byte first: 0x12345678 is stored as 78 56 34 12.
      for (int shift = 0; shift < 32; shift += 8) {
        data->push_back(static_cast<BYTE>((entry.number >> shift) & 0xFF));
      }
      return true;
    default:
      return ParseHexBytes(text, data);
  }
}

}  // namespace

bool ParseHexBytes(std::u16string_view text, std::vector<BYTE>* bytes) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    // Blanks are skipped only between pairs: "0A 1B" gives two bytes, while "0 A" or a lone last
    // digit fails.
    if (i + 1 >= text.size()) return false;
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes->push_back(static_cast<BYTE>(high * 16 + low));
    i += 2;
  }
  return true;
}

bool ReadSeedEntry(const RegistrySeed& entry, SeedWrite* write) {
  if (entry.key == nullptr) return false;
  const std::u16string_view key(entry.key);
  const std::size_t slash = key.find(u'\\');
  const std::u16string_view rootName = key.substr(0, slash);
  write->rootKeyId = 0;
  for (int i = 0; i < 4; ++i) {
    if (rootName == kRootNames[i]) write->rootKeyId = kFirstRootKeyId + i;
  }
  if (write->rootKeyId == 0) return false;
  // The rest starts with its backslash, which the path rules skip.
  const WCHAR* rest = slash == std::u16string_view::npos ? nullptr : entry.key + slash;
  if (rest != nullptr && rest[1] == 0) return false;  // "ROOT\" has an empty name
  if (SplitKeyPath(rest, kMaxKeyDepth, &write->names) != ERROR_SUCCESS) return false;

  // A null name means the entry stands for a key alone; an empty name still counts as a value.
  write->hasValue = entry.name != nullptr;
  write->data.clear();
  if (!write->hasValue) return true;
  if (ReadValueName(entry.name, &write->valueName) != ERROR_SUCCESS) return false;
  write->type = entry.type;
  // The limit applies to the encoded bytes, terminators included.
  return EncodeData(entry.type, entry, &write->data) && write->data.size() <= kMaxValueDataBytes;
}
