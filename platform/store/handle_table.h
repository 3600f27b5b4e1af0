// The open keys behind HKEY values. A handle is only ever looked up, never
// dereferenced: a caller's value that is not in the table is refused.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/store/key_lists.h"
#include "platform/win_types.h"

struct OpenKey {
  std::int64_t keyId = 0;
  std::uint32_t depth = 0;           // names below its root
  bool deleted = false;              // its key is gone; only closing works
  std::uint64_t verifiedEpoch = 0;   // Store::outsideEpoch when last seen to exist
  ChildList children;
  ValueList values;
};

class HandleTable {
 public:
  HandleTable();

  // The open key behind a handle; null for unknown or closed handles.
  OpenKey* Find(HKEY handle);
  // Never returns a value used before or a root's value.
  HKEY Add(std::unique_ptr<OpenKey> key);
  // False for unknown handles. Roots stay open.
  bool Remove(HKEY handle);
  static bool IsRoot(HKEY handle);

  template <typename Visit>
  void ForEachOpened(Visit visit) {
    for (auto& [value, key] : opened_) visit(*key);
  }

 private:
  static constexpr int kRootCount = 4;
  OpenKey roots_[kRootCount];
  std::unordered_map<std::uintptr_t, std::unique_ptr<OpenKey>> opened_;
  std::uintptr_t next_ = 0x10000;
};

// Key ids of the roots in the database, in the order of their handles.
constexpr std::int64_t kFirstRootKeyId = 1;
