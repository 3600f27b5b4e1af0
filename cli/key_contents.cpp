/*
 * Reads a key's values and subkey names into vectors by enumerating from index 0 until the
 * registry reports no more items. An error in the middle is returned at once, with the entries
 * read so far left in the vector.
 */
#include "cli/key_contents.h"

#include "platform/registry.h"

LONG ReadValues(HKEY key, std::vector<ValueEntry>* values) {
  values->clear();
  DWORD longestName = 0;
  DWORD longestData = 0;
  LONG status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, &longestName, &longestData, nullptr, nullptr);
  if (status != 0) return status;
  // The reported length leaves out the closing zero, which the enumeration also writes.
  std::u16string name(longestName + 1, u'\0');
  // At least one byte, so that the call gets a real buffer even when no value holds data.
  std::vector<BYTE> data(longestData > 0 ? longestData : 1);
  for (DWORD index = 0;; ++index) {
    // Both sizes are set again in each round because the call replaces the capacity with the
    // length it used.
    DWORD nameUnits = static_cast<DWORD>(name.size());
    DWORD dataBytes = static_cast<DWORD>(data.size());
    ValueEntry entry;
    status = RegEnumValueW(key, index, name.data(), &nameUnits, nullptr, &entry.type,
                           data.data(), &dataBytes);
    if (status == ERROR_NO_MORE_ITEMS) return 0;
    if (status != 0) return status;
    entry.name.assign(name.data(), nameUnits);
    entry.data.assign(data.begin(), data.begin() + dataBytes);
    values->push_back(std::move(entry));
  }
}

LONG ReadSubkeyNames(HKEY key, std::vector<std::u16string>* names) {
  names->clear();
  WCHAR name[kMaxKeyNameUnits + 1];
  for (DWORD index = 0;; ++index) {
    DWORD nameUnits = kMaxKeyNameUnits + 1;
    const LONG status =
        RegEnumKeyExW(key, index, name, &nameUnits, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) return 0;
    if (status != 0) return status;
    names->emplace_back(name, nameUnits);
  }
}

// Asks for the size first, then for the data. When the second call fails, the value is left partly
// filled, so look at it only after a result of 0.
LONG ReadOneValue(HKEY key, const std::u16string& name, ValueEntry* value) {
  DWORD dataBytes = 0;
  LONG status = RegQueryValueExW(key, name.c_str(), nullptr, &value->type, nullptr, &dataBytes);
  if (status != 0) return status;
  value->name = name;
  value->data.resize(dataBytes);
  status = RegQueryValueExW(key, name.c_str(), nullptr, &value->type,
                            dataBytes > 0 ? value->data.data() : nullptr, &dataBytes);
  // Trims the buffer to the length that the second call reported.
  if (status == 0) value->data.resize(dataBytes);
  return status;
}
