/*
 * Counts the key names, value names and string texts that hold a character past 8 bits, and
 * describes the first one it meets. LossFinder walks a key and its subkeys with a stack of paths
 * instead of recursion, checking each key's values and then its subkeys' names. Its total lives as
 * long as the finder, so one finder taken through several roots gives one result for all of them.
 * The registry is only read.
 */
#include "regfile/ui/export_narrowing.h"

#include <algorithm>
#include <vector>

#include "common/engine/scoped_registry_key.h"
#include "platform/registry.h"
#include "regfile/engine/reg_text_format.h"

namespace {

// The limit is the unit's value, not ASCII: é (0xE9) fits in one byte, € (0x20AC) does not.
bool HasWideUnit(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t unit) { return unit > 0xFF; });
}

// The text the device's format writes of a string value: up to its first
// zero unit (a multi-string's first string).
std::u16string_view WrittenText(const std::vector<BYTE>& data, DWORD size) {
  const auto* units = reinterpret_cast<const char16_t*>(data.data());
  std::size_t length = 0;
  // The size is in bytes, so it is halved, and an odd last byte is dropped: 7 bytes give 3 units.
  // A text without a zero ends at this bound.
  const std::size_t available = std::min<std::size_t>(size, data.size()) / 2;
  while (length < available && units[length] != 0) ++length;
  // The view points into data and holds only until that buffer is refilled or resized.
  return std::u16string_view(units, length);
}

class LossFinder {
 public:
  void Note(std::u16string description) {
    // The count rises on every call, but only the call that finds it at 0 stores its description.
    if (loss_.count++ == 0) loss_.first = std::move(description);
  }

  // The key at path below root, then what is below it, in the writer's order.
  void Walk(HKEY root, const std::u16string& rootName, const std::u16string& startPath) {
    // The start has no parent in this walk to check its name, so its whole path is checked here
    // and counts once, however many of its parts are wide.
    if (HasWideUnit(startPath)) Note(u"the key " + rootName + startPath);
    std::vector<std::u16string> pending{startPath};
    while (!pending.empty()) {
      const std::u16string path = pending.back();
      pending.pop_back();
      ScopedRegistryKey key;
      // The export itself reports a key it cannot read.
      if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.Out()) != ERROR_SUCCESS) continue;
      Values(key.Get(), rootName + path);
      std::vector<std::u16string> children = Subkeys(key.Get());
      for (const std::u16string& child : children) {
        if (HasWideUnit(child)) Note(u"the key " + rootName + path + u"\\" + child);
      }
      // Depth first, the first subkey first.
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        pending.push_back(path + u"\\" + *it);
      }
    }
  }

  NarrowingLoss Result() const { return loss_; }

 private:
  void Values(HKEY key, const std::u16string& where) {
    std::vector<WCHAR> name(kMaxValueNameUnits + 1);
    std::vector<BYTE> data(512);
    // The index moves on only after a value has been read, so a retry asks for the same value
    // again.
    for (DWORD index = 0;;) {
      DWORD nameUnits = static_cast<DWORD>(name.size());
      DWORD type = 0;
      DWORD size = static_cast<DWORD>(data.size());
      const LONG rc =
          RegEnumValueW(key, index, name.data(), &nameUnits, nullptr, &type, data.data(), &size);
      if (rc == ERROR_MORE_DATA) {
        // The call has put the needed byte count in size; the larger buffer is kept for the values
        // that follow.
        data.resize(size + 2);
        continue;
      }
      if (rc != ERROR_SUCCESS) return;
      const std::u16string_view valueName(name.data(), nameUnits);
      if (HasWideUnit(valueName)) {
        Note(u"the value name \"" + std::u16string(valueName) + u"\" in " + where);
      }
      // Data of other types is not looked at. A value whose name and text are both wide counts
      // twice.
      if ((type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) &&
                 HasWideUnit(WrittenText(data, size))) {
        Note(u"the text of the value \"" + std::u16string(valueName) + u"\" in " + where);
      }
      ++index;
    }
  }

  static std::vector<std::u16string> Subkeys(HKEY key) {
    std::vector<std::u16string> names;
    WCHAR name[kMaxKeyNameUnits + 1];
    for (DWORD index = 0;; ++index) {
      DWORD units = kMaxKeyNameUnits + 1;
      if (RegEnumKeyExW(key, index, name, &units, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS) {
        break;
      }
      names.emplace_back(name, units);
    }
    return names;
  }

  NarrowingLoss loss_;
};

}  // namespace

NarrowingLoss FindNarrowingLoss(const WCHAR* rootName, const WCHAR* keyPath) {
  LossFinder finder;
  const HKEY root = RootHandleOfName(rootName);
  // A root name without a handle walks nothing and gives a count of 0.
  if (root != nullptr) finder.Walk(root, rootName, keyPath);
  return finder.Result();
}

NarrowingLoss FindNarrowingLossInAllRoots() {
  LossFinder finder;
  for (const std::string_view name : kRootNames) {
    const std::u16string rootName(name.begin(), name.end());
    finder.Walk(RootHandleOfName(rootName.c_str()), rootName, u"");
  }
  return finder.Result();
}
