// An open registry key that closes itself on every path.
#pragma once

#include "platform/registry.h"

class OpenKey {
 public:
  OpenKey() = default;
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  ~OpenKey() {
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
