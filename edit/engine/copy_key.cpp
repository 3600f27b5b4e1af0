// Copying a key's subkeys and values into another key, depth first: below
// each key, all subkeys with everything below them, then the key's values.
//
// The source is read whole before anything is written: the destination may
// hold the source (a key pasted onto one of its ancestors), and a copy that
// read the source while writing would read its own output.
#include <string>
#include <vector>

#include "common/engine/scoped_registry_key.h"
#include "edit/engine/copy_journal.h"
#include "edit/engine/copy_key.h"
#include "platform/registry.h"

namespace {

constexpr DWORD kSubkeyNameUnits = 260;
constexpr DWORD kValueNameUnits = 260;
constexpr DWORD kValueDataBytes = 4096;
// A value that grows again while it is read is given up after this many
// tries rather than chased for ever.
constexpr int kReadAttempts = 4;

struct ValuePicture {
  std::u16string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

// A key as it was read: its values in enumeration order and its subkeys
// with everything below them.
struct KeyPicture {
  std::u16string name;
  std::vector<ValuePicture> values;
  std::vector<KeyPicture> subkeys;
};

bool ReadValues(HKEY key, std::vector<ValuePicture>* values);
bool ReadSubkeys(HKEY key, std::vector<KeyPicture>* subkeys);

// Value buffers that start at the usual sizes and grow to the longest name
// and data of the key when a value does not fit.
class ValueBuffers {
 public:
  ValueBuffers() : name_(kValueNameUnits), data_(kValueDataBytes) {}
  WCHAR* Name() { return name_.data(); }
  BYTE* Data() { return data_.data(); }
  DWORD NameUnits() const { return static_cast<DWORD>(name_.size()); }
  DWORD DataBytes() const { return static_cast<DWORD>(data_.size()); }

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
      name_.assign(nameUnits, 0);
      grown = true;
    }
    if (dataBytes > DataBytes()) {
      data_.assign(dataBytes, 0);
      grown = true;
    }
    return grown;
  }

 private:
  std::vector<WCHAR> name_;
  std::vector<BYTE> data_;
};

bool ReadValues(HKEY key, std::vector<ValuePicture>* values) {
  ValueBuffers buffers;
  int attempts = 0;
  for (DWORD index = 0;;) {
    DWORD nameUnits = buffers.NameUnits();
    DWORD dataBytes = buffers.DataBytes();
    DWORD type = 0;
    const LONG result = RegEnumValueW(key, index, buffers.Name(), &nameUnits, nullptr, &type,
                                      buffers.Data(), &dataBytes);
    if (result == ERROR_MORE_DATA) {
      // Read the same value again with room for it.
      if (++attempts > kReadAttempts || !buffers.Grow(key, dataBytes)) return false;
      continue;
    }
    if (result == ERROR_NO_MORE_ITEMS) return true;
    // A value that was not read is never written.
    if (result != ERROR_SUCCESS) return false;
    values->push_back({std::u16string(buffers.Name(), nameUnits), type,
                       std::vector<BYTE>(buffers.Data(), buffers.Data() + dataBytes)});
    attempts = 0;
    ++index;
  }
}

bool ReadSubkeys(HKEY key, std::vector<KeyPicture>* subkeys) {
  WCHAR name[kSubkeyNameUnits];
  WCHAR keyClass[kSubkeyNameUnits];
  for (DWORD index = 0;; ++index) {
    DWORD nameUnits = kSubkeyNameUnits;
    DWORD classUnits = kSubkeyNameUnits;
    const LONG result =
        RegEnumKeyExW(key, index, name, &nameUnits, nullptr, keyClass, &classUnits, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) return true;
    // A name that was not read never becomes a key.
    if (result != ERROR_SUCCESS) return false;

    HKEY subkey = nullptr;
    if (RegOpenKeyExW(key, name, 0, KEY_READ, &subkey) != ERROR_SUCCESS) return false;
    ScopedRegistryKey guard(subkey);
    KeyPicture picture;
    picture.name.assign(name, nameUnits);
    if (!ReadSubkeys(subkey, &picture.subkeys) || !ReadValues(subkey, &picture.values)) {
      return false;
    }
    subkeys->push_back(std::move(picture));
  }
}

bool WriteValues(HKEY destination, const std::vector<ValuePicture>& values) {
  for (const ValuePicture& value : values) {
    if (!NoteValueAboutToChange(destination, value.name.c_str())) return false;
    if (RegSetValueExW(destination, value.name.c_str(), 0, value.type, value.data.data(),
                       static_cast<DWORD>(value.data.size())) != ERROR_SUCCESS) {
      return false;
    }
  }
  return true;
}

bool WriteSubkeys(HKEY destination, const std::vector<KeyPicture>& subkeys) {
  for (const KeyPicture& subkey : subkeys) {
    HKEY created = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(destination, subkey.name.c_str(), 0, u"", 0, KEY_ALL_ACCESS, nullptr,
                        &created, &disposition) != ERROR_SUCCESS) {
      return false;
    }
    ScopedRegistryKey guard(created);
    if (disposition == REG_CREATED_NEW_KEY) NoteKeyCreated(subkey.name.c_str());
    CopyDestinationScope entered(subkey.name.c_str());
    if (!WriteSubkeys(created, subkey.subkeys) || !WriteValues(created, subkey.values)) {
      return false;
    }
  }
  return true;
}

}  // namespace

int CopyKey(HKEY sourceParent, const WCHAR* sourcePath, HKEY destinationParent,
            const WCHAR* destinationPath) {
  KeyPicture source;
  {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(sourceParent, sourcePath, 0, KEY_READ, &opened) != ERROR_SUCCESS) return 0;
    ScopedRegistryKey sourceGuard(opened);
    if (!ReadSubkeys(opened, &source.subkeys) || !ReadValues(opened, &source.values)) return 0;
  }

  HKEY destination = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(destinationParent, destinationPath, 0, nullptr, 0, KEY_WRITE, nullptr,
                      &destination, &disposition) != ERROR_SUCCESS) {
    return 0;
  }
  ScopedRegistryKey destinationGuard(destination);
  if (disposition == REG_CREATED_NEW_KEY) NoteKeyCreated(destinationPath);
  CopyDestinationScope entered(destinationPath);
  return WriteSubkeys(destination, source.subkeys) && WriteValues(destination, source.values)
             ? 1
             : 0;
}
