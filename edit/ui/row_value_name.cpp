/*
 * Finds the full registry name of the value that a list row stands for. The row leads to its entry
 * in the row store, and a name too short to have been cut is used as it is. A longer one is
 * searched for among the names in the key, and several matches count as a failure, just like none,
 * so callers must stop on false.
 */
#include "edit/ui/row_value_name.h"

#include <vector>

#include "common/engine/text.h"
#include "common/ui/app_state.h"
#include "platform/controls.h"
#include "platform/registry.h"
#include "platform/window_api.h"

namespace {

// A cut never leaves more than 255 units, and never splits a surrogate pair,
// so a stored name shorter than 254 units is whole.
constexpr int kShortestCutName = kRowTextUnits - 2;

// The parameter is compared with the address of each stored row before it is used, so one that
// matches none gives null and is never dereferenced.
const ValueRow* StoredRow(HWND list, int row) {
  LVITEMW item = {};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) == 0) return nullptr;
  const auto* stored = reinterpret_cast<const ValueRow*>(item.lParam);
  for (const ValueRow& candidate : AppState.ValueRows) {
    if (&candidate == stored) return stored;
  }
  return nullptr;
}

// The one value of key whose name begins with prefix, if there is exactly one.
bool UniqueNameWithPrefix(HKEY key, const std::u16string& prefix, std::u16string* name) {
  DWORD longest = 0;
  if (key == nullptr || RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, &longest, nullptr, nullptr,
                                         nullptr) != ERROR_SUCCESS) {
    return false;
  }
  std::vector<WCHAR> buffer(longest + 1);
  int matches = 0;
  for (DWORD index = 0;; ++index) {
    // RegEnumValueW overwrites this with the length of the name it found, so the full buffer size
    // is set again for each index.
    DWORD units = static_cast<DWORD>(buffer.size());
    if (RegEnumValueW(key, index, buffer.data(), &units, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    const std::u16string found(buffer.data(), units);
    if (found.compare(0, prefix.size(), prefix) == 0) {
      *name = found;
      // The search goes on after a match to detect a second one; name then holds the last match
      // although the result is false.
      ++matches;
    }
  }
  return matches == 1;
}

}  // namespace

bool RowValueName(HWND list, int row, HKEY key, std::u16string* name) {
  return StoredRowValueName(StoredRow(list, row), key, name);
}

bool StoredRowValueName(const ValueRow* stored, HKEY key, std::u16string* name) {
  if (stored == nullptr) return false;
  const std::u16string shown(stored->Name, static_cast<std::size_t>(TextLength(stored->Name)));
  // A name of 253 units is taken without touching key; one of 254 is searched for, and a null key
  // then gives false.
  if (static_cast<int>(shown.size()) < kShortestCutName) {
    *name = shown;
    return true;
  }
  return UniqueNameWithPrefix(key, shown, name);
}
