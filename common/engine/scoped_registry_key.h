// An open registry key that is closed on every path out of its owner's
// scope. The one owner of a key handle for every floor above the store.
//
//   ScopedRegistryKey key(root, u"\\Comm");         // opens; IsOpen() says whether
//   if (RegOpenKeyExW(root, path, 0, KEY_READ, key.Out()) != ERROR_SUCCESS) ...
//   ScopedRegistryKey taken(created);               // takes over a key opened elsewhere
#pragma once

#include <utility>

#include "platform/registry.h"

class ScopedRegistryKey {
 public:
  ScopedRegistryKey() = default;
  // Takes over a key opened elsewhere (null: none).
  explicit ScopedRegistryKey(HKEY key) : key_(key) {}
  // Opens path below parent (an empty path: a new handle to parent itself).
  ScopedRegistryKey(HKEY parent, const WCHAR* path) {
    if (RegOpenKeyExW(parent, path, 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ScopedRegistryKey(ScopedRegistryKey&& other) noexcept
      : key_(std::exchange(other.key_, nullptr)) {}
  ScopedRegistryKey& operator=(ScopedRegistryKey&& other) noexcept {
    if (this != &other) {
      Reset();
      key_ = std::exchange(other.key_, nullptr);
    }
    return *this;
  }
  ScopedRegistryKey(const ScopedRegistryKey&) = delete;
  ScopedRegistryKey& operator=(const ScopedRegistryKey&) = delete;
  ~ScopedRegistryKey() { Reset(); }

  bool IsOpen() const { return key_ != nullptr; }
  HKEY Get() const { return key_; }
  // Closes the key held, if any, and gives the place an opening call fills.
  HKEY* Out() {
    Reset();
    return &key_;
  }
  void Reset() {
    if (key_ != nullptr) RegCloseKey(key_);
    key_ = nullptr;
  }

 private:
  HKEY key_ = nullptr;
};
