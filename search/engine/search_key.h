// An open registry key that closes itself on every path. (Named apart from
// the store's OpenKey: two classes of one name break the program.)
#pragma once

#include "platform/registry.h"

class SearchKey {
 public:
  SearchKey() = default;
  SearchKey(const SearchKey&) = delete;
  SearchKey& operator=(const SearchKey&) = delete;
  ~SearchKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  // Opens name below parent for reading; false when it cannot be opened.
  bool Open(HKEY parent, const WCHAR* name) {
    return RegOpenKeyExW(parent, name, 0, KEY_READ, &key_) == ERROR_SUCCESS;
  }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};
