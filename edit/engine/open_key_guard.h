// An open registry key that is closed on every path out of its scope.
#pragma once

#include "platform/registry.h"

class OpenKeyGuard {
 public:
  // Opens path below root (an empty path: a new handle to root itself).
  OpenKeyGuard(HKEY root, const WCHAR* path) {
    if (RegOpenKeyExW(root, path, 0, 0, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  // Takes over a key opened elsewhere (null: none).
  explicit OpenKeyGuard(HKEY key) : key_(key) {}
  ~OpenKeyGuard() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  OpenKeyGuard(const OpenKeyGuard&) = delete;
  OpenKeyGuard& operator=(const OpenKeyGuard&) = delete;

  bool IsOpen() const { return key_ != nullptr; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};
