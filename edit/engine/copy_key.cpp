// Copying a key's subkeys and values into another key, depth first: below
// each key, all subkeys with everything below them, then the key's values.
#include <vector>

#include "edit/engine/copy_journal.h"
#include "edit/engine/copy_key.h"
#include "edit/engine/open_key_guard.h"
#include "platform/registry.h"

namespace {

constexpr DWORD kSubkeyNameUnits = 260;
constexpr DWORD kValueNameUnits = 260;
constexpr DWORD kValueDataBytes = 4096;
// A value that grows again while it is read is given up after this many
// tries rather than chased for ever.
constexpr int kReadAttempts = 4;

// Value buffers that start on the stack and move to the heap for the
// longest name and data of the key when a value does not fit.
class ValueBuffers {
 public:
  WCHAR* Name() { return nameHeap_.empty() ? nameStack_ : nameHeap_.data(); }
  BYTE* Data() { return dataHeap_.empty() ? dataStack_ : dataHeap_.data(); }
  DWORD NameUnits() const {
    return nameHeap_.empty() ? kValueNameUnits : static_cast<DWORD>(nameHeap_.size());
  }
  DWORD DataBytes() const {
    return dataHeap_.empty() ? kValueDataBytes : static_cast<DWORD>(dataHeap_.size());
  }

  // Makes room for every value of key and at least neededBytes of data;
  // false when nothing could grow, so that reading again cannot succeed.
  bool Grow(HKEY key, DWORD neededBytes) {
    DWORD longestName = 0;
    DWORD longestData = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         &longestName, &longestData, nullptr, nullptr) != ERROR_SUCCESS) {
      return false;
    }
    const DWORD nameUnits = longestName + 1;
    const DWORD dataBytes = longestData > neededBytes ? longestData : neededBytes;
    bool grown = false;
    if (nameUnits > NameUnits()) {
      nameHeap_.assign(nameUnits, 0);
      grown = true;
    }
    if (dataBytes > DataBytes()) {
      dataHeap_.assign(dataBytes, 0);
      grown = true;
    }
    return grown;
  }

 private:
  WCHAR nameStack_[kValueNameUnits];
  BYTE dataStack_[kValueDataBytes];
  std::vector<WCHAR> nameHeap_;
  std::vector<BYTE> dataHeap_;
};

}  // namespace

int CopyKey(HKEY sourceParent, const WCHAR* sourcePath, HKEY destinationParent,
            const WCHAR* destinationPath) {
  HKEY source = nullptr;
  if (RegOpenKeyExW(sourceParent, sourcePath, 0, KEY_READ, &source) != ERROR_SUCCESS) return 0;
  OpenKeyGuard sourceGuard(source);
  HKEY destination = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(destinationParent, destinationPath, 0, nullptr, 0, KEY_WRITE, nullptr,
                      &destination, &disposition) != ERROR_SUCCESS) {
    return 0;
  }
  OpenKeyGuard destinationGuard(destination);
  if (disposition == REG_CREATED_NEW_KEY) NoteKeyCreated(destinationPath);
  CopyDestinationScope entered(destinationPath);

  return CopySubkeys(source, destination) != 0 && CopyValues(source, destination) != 0 ? 1 : 0;
}

int CopySubkeys(HKEY source, HKEY destination) {
  WCHAR name[kSubkeyNameUnits];
  WCHAR keyClass[kSubkeyNameUnits];
  for (DWORD index = 0;; ++index) {
    DWORD nameUnits = kSubkeyNameUnits;
    DWORD classUnits = kSubkeyNameUnits;
    const LONG result = RegEnumKeyExW(source, index, name, &nameUnits, nullptr, keyClass,
                                      &classUnits, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) return 1;
    // A name that was not read never becomes a key.
    if (result != ERROR_SUCCESS) return 0;

    HKEY created = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(destination, name, 0, keyClass, 0, KEY_ALL_ACCESS, nullptr, &created,
                        &disposition) != ERROR_SUCCESS) {
      return 0;
    }
    RegCloseKey(created);
    if (disposition == REG_CREATED_NEW_KEY) NoteKeyCreated(name);
    if (CopyKey(source, name, destination, name) == 0) return 0;
  }
}

int CopyValues(HKEY source, HKEY destination) {
  ValueBuffers buffers;
  int attempts = 0;
  for (DWORD index = 0;;) {
    DWORD nameUnits = buffers.NameUnits();
    DWORD dataBytes = buffers.DataBytes();
    DWORD type = 0;
    const LONG result = RegEnumValueW(source, index, buffers.Name(), &nameUnits, nullptr, &type,
                                      buffers.Data(), &dataBytes);
    if (result == ERROR_MORE_DATA) {
      // Read the same value again with room for it.
      if (++attempts > kReadAttempts || !buffers.Grow(source, dataBytes)) return 0;
      continue;
    }
    if (result == ERROR_NO_MORE_ITEMS) return 1;
    // A value that was not read is never written.
    if (result != ERROR_SUCCESS) return 0;

    if (!NoteValueAboutToChange(destination, buffers.Name())) return 0;
    if (RegSetValueExW(destination, buffers.Name(), 0, type, buffers.Data(), dataBytes) !=
        ERROR_SUCCESS) {
      return 0;
    }
    attempts = 0;
    ++index;
  }
}
