// The open keys behind HKEY values. A handle is only ever looked up, never
// dereferenced: a caller's value that is not in the table is refused.
//
// A handle's value names a slot of the table and the generation the slot
// was given when the handle was opened, drawn from one count for the whole
// program, so a closed handle stays invalid after its slot is reused, even
// by another store opened since.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/store/key_lists.h"
#include "platform/win_types.h"

struct OpenKey {
  std::int64_t keyId = 0;
  std::uint32_t depth = 0;          // names below its root
  bool deleted = false;             // its key is gone; only closing works
  std::uint64_t verifiedEpoch = 0;  // Store::outsideEpoch when last seen to exist
  ChildList children;
  ValueList values;
};

class HandleTable {
 public:
  HandleTable();

  // The open key behind a handle; null for unknown or closed handles.
  OpenKey* Find(HKEY handle);
  // A fresh open key (its lists empty) and the handle that names it.
  HKEY Add(OpenKey** key);
  // False for unknown handles. Roots stay open.
  bool Remove(HKEY handle);
  static bool IsRoot(HKEY handle);

  template <typename Visit>
  void ForEachOpened(Visit visit) {
    for (Slot& slot : slots_) {
      if (slot.open) visit(*slot.key);
    }
  }

 private:
  struct Slot {
    std::uint32_t generation = 0;
    bool open = false;
    std::unique_ptr<OpenKey> key;  // kept when closed, to reuse its lists
  };
  static constexpr int kRootCount = 4;
  OpenKey roots_[kRootCount];
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
};

// Key ids of the roots in the database, in the order of their handles.
constexpr std::int64_t kFirstRootKeyId = 1;
