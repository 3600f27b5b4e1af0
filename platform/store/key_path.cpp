/*
 * Checks names handed in by callers and gives them back as views into the caller's own
 * null-terminated text: nothing is copied, and the views last only as long as that text.
 */
#include "platform/store/key_path.h"

#include "platform/registry.h"

LONG SplitKeyPath(const WCHAR* path, std::uint32_t maxNames,
                  std::vector<std::u16string_view>* names) {
  names->clear();
  if (path == nullptr) return ERROR_SUCCESS;
  const WCHAR* cursor = path;
  if (*cursor == u'\\') ++cursor;
  if (*cursor == 0) return ERROR_SUCCESS;
  for (;;) {
    const WCHAR* start = cursor;
    while (*cursor != 0 && *cursor != u'\\') {
      // Tested before stepping on, so a name of exactly kMaxKeyNameUnits passes and one unit more
      // fails.
      if (static_cast<DWORD>(cursor - start) >= kMaxKeyNameUnits) return ERROR_BAD_PATHNAME;
      ++cursor;
    }
    // A path ending in a backslash stops here on its last round, with the names before it already
    // in the list.
    if (cursor == start) return ERROR_BAD_PATHNAME;
    if (names->size() >= maxNames) return ERROR_BAD_PATHNAME;
    names->emplace_back(start, static_cast<std::size_t>(cursor - start));
    if (*cursor == 0) return ERROR_SUCCESS;
    ++cursor;  // past the backslash; a name must follow
  }
}

LONG ReadValueName(const WCHAR* name, std::u16string_view* result) {
  *result = {};
  if (name == nullptr) return ERROR_SUCCESS;
  std::size_t length = 0;
  while (name[length] != 0) {
    if (length >= kMaxValueNameUnits) return ERROR_INVALID_PARAMETER;
    ++length;
  }
  *result = std::u16string_view(name, length);
  return ERROR_SUCCESS;
}
