// Helpers of the store's tests: temporary folders, files, handles that
// close themselves, and a second look at a registry file through SQLite.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry.h"

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

// An open key that is closed when it goes out of scope.
struct ScopedKey {
  HKEY key = nullptr;
  ScopedKey() = default;
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;
  ~ScopedKey() {
    if (key != nullptr) RegCloseKey(key);
  }
  operator HKEY() const { return key; }
};

LONG OpenKey(HKEY parent, const std::u16string& path, ScopedKey* key);
LONG CreateKey(HKEY parent, const std::u16string& path, ScopedKey* key,
               DWORD* disposition = nullptr);

// Reads one integer through a separate SQLite connection to the file;
// fails the test on an SQLite error.
std::int64_t QueryFileInteger(const std::string& path, const char* sql);
// Runs SQL through a separate connection; returns the SQLite result.
int ExecuteOnFile(const std::string& path, const char* sql);
// Reads one text through a separate connection ("" on error).
std::string QueryFileText(const std::string& path, const char* sql);
// Tries to take the write lock from a separate connection without waiting;
// returns SQLITE_OK (lock taken and released) or SQLITE_BUSY.
int TryWriteLock(const std::string& path);
