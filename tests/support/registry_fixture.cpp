/*
 * Sets up an in-memory registry and wraps the registry functions in helpers that each open a key,
 * do one thing and close it again. The reading helpers go through OpenPath and turn a failure into
 * false, nullopt or an empty list, while the writing ones create the key and pass on the result
 * code. They act on the store that is open at the time, so OpenTestRegistry comes first in a test.
 */
#include "tests/support/registry_fixture.h"

#include <iomanip>
#include <vector>

#include "platform/text/utf_text.h"

namespace {

// Opens root\path (the root itself for an empty path); null when missing.
HKEY OpenPath(HKEY root, std::u16string_view path) {
  // A view need not end in a zero, which the registry function expects, hence the copy.
  const std::u16string text(path);
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, text.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
  return key;
}

}  // namespace

void OpenTestRegistry(std::initializer_list<RegistrySeed> seed) {
  const std::vector<RegistrySeed> entries(seed);
  const StoreOpenResult result = RegistryStoreOpen(":memory:", nullptr, 0);
  // A failed ASSERT leaves only this function: the seed is skipped, but the calling test goes on
  // with the failure recorded.
  ASSERT_EQ(result.status, StoreOpenStatus::Ok) << result.message;
  ASSERT_TRUE(RegistryStoreSeed(entries.data(), entries.size())) << "a seed entry is malformed";
}

// GoogleTest finds this by its name and argument type and uses it when a comparison of values
// fails.
void PrintTo(const StoredValue& value, std::ostream* out) {
  *out << "{type " << value.type << ", " << value.data.size() << " bytes:";
  // At most 32 bytes are shown. The braces turn each byte into an int, which would otherwise print
  // as a character.
  for (std::size_t i = 0; i < value.data.size() && i < 32; ++i) {
    *out << ' ' << std::hex << std::setw(2) << std::setfill('0') << int{value.data[i]} << std::dec;
  }
  if (value.data.size() > 32) *out << " ...";
  *out << "}";
}

// Low byte first: u"A" gives 41 00 00 00, and an empty text just the two zero bytes.
std::vector<BYTE> TextBytes(std::u16string_view text) {
  std::vector<BYTE> bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<BYTE>(unit & 0xFF));
    bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

StoredValue SzValue(std::u16string_view text) {
  return {REG_SZ, TextBytes(text)};
}

// Low byte first as well: 1500, 0x5DC, becomes DC 05 00 00.
StoredValue DwordValue(DWORD number) {
  return {REG_DWORD,
          {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8),
           static_cast<BYTE>(number >> 16), static_cast<BYTE>(number >> 24)}};
}

bool KeyExists(HKEY root, std::u16string_view path) {
  HKEY key = OpenPath(root, path);
  if (key == nullptr) return false;
  RegCloseKey(key);
  return true;
}

std::optional<StoredValue> ReadValue(HKEY root, std::u16string_view path,
                                     std::u16string_view name) {
  HKEY key = OpenPath(root, path);
  if (key == nullptr) return std::nullopt;
  const std::u16string valueName(name);
  StoredValue value;
  DWORD size = 0;
  std::optional<StoredValue> result;
  // The first query passes no buffer and only learns the type and size; the second fetches the
  // data. If either fails, result stays empty.
  if (RegQueryValueExW(key, valueName.c_str(), nullptr, &value.type, nullptr, &size) ==
      ERROR_SUCCESS) {
    value.data.resize(size);
    if (RegQueryValueExW(key, valueName.c_str(), nullptr, &value.type, value.data.data(), &size) ==
        ERROR_SUCCESS) {
      value.data.resize(size);
      result = value;
    }
  }
  RegCloseKey(key);
  return result;
}

std::vector<std::u16string> SubkeyNames(HKEY root, std::u16string_view path) {
  std::vector<std::u16string> names;
  HKEY key = OpenPath(root, path);
  if (key == nullptr) return names;
  for (DWORD i = 0;; ++i) {
    WCHAR name[kMaxKeyNameUnits + 1];
    // Room for the terminator going in, the length without it coming out, so it has to be set
    // again for each name.
    DWORD units = kMaxKeyNameUnits + 1;
    // Any failure ends the list, not only the one that says there are no more keys.
    if (RegEnumKeyExW(key, i, name, &units, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      break;
    }
    names.emplace_back(name, units);
  }
  RegCloseKey(key);
  return names;
}

std::vector<std::u16string> ValueNames(HKEY root, std::u16string_view path) {
  std::vector<std::u16string> names;
  HKEY key = OpenPath(root, path);
  if (key == nullptr) return names;
  std::vector<WCHAR> name(kMaxValueNameUnits + 1);
  for (DWORD i = 0;; ++i) {
    // Reset each round because the call overwrites it, while the buffer itself is reused.
    DWORD units = kMaxValueNameUnits + 1;
    if (RegEnumValueW(key, i, name.data(), &units, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    names.emplace_back(name.data(), units);
  }
  RegCloseKey(key);
  return names;
}

LONG MakeKey(HKEY root, std::u16string_view path) {
  const std::u16string text(path);
  HKEY key = nullptr;
  const LONG result =
      RegCreateKeyExW(root, text.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  // An existing key is opened rather than refused, so making a key twice succeeds; only a success
  // leaves a handle to close.
  if (result == ERROR_SUCCESS) RegCloseKey(key);
  return result;
}

LONG PutValue(HKEY root, std::u16string_view path, std::u16string_view name,
              const StoredValue& value) {
  const std::u16string text(path);
  const std::u16string valueName(name);
  HKEY key = nullptr;
  LONG result =
      RegCreateKeyExW(root, text.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) return result;
  // The size is in bytes and the data is stored as given, so a string needs the terminator that
  // TextBytes adds.
  result = RegSetValueExW(key, valueName.c_str(), 0, value.type, value.data.data(),
                          static_cast<DWORD>(value.data.size()));
  RegCloseKey(key);
  return result;
}

std::string Utf8(std::u16string_view text) { return Utf16ToUtf8(text); }
