#include "platform/store/handle_table.h"

#include <new>

#include "platform/registry.h"

namespace {

constexpr std::uintptr_t kFirstRootHandle = 0x80000000u;

// Handle values: a tag bit far above every root value, then the slot's
// generation (32 bits), the slot (20 bits) and three zero bits, so that
// they look like the pointers they stand for.
constexpr int kSlotBits = 20;
constexpr int kPayloadBits = 3 + kSlotBits + 32;
constexpr std::uintptr_t kOpenedTag = std::uintptr_t{1} << 60;
constexpr std::uint32_t kMaxSlots = 1u << kSlotBits;

std::uintptr_t MakeValue(std::uint32_t generation, std::uint32_t slot) {
  return kOpenedTag | ((std::uintptr_t{generation} << kSlotBits | slot) << 3);
}

static_assert(sizeof(std::uintptr_t) == 8, "handle values need 64 bits");

// Generations are counted for the whole program, not per store: a handle
// kept from a store that was closed never names a key of the next one.
std::uint32_t NextGeneration() {
  static std::uint32_t next = 0;
  return ++next;
}

std::uintptr_t HandleValue(HKEY handle) {
  return reinterpret_cast<std::uintptr_t>(handle);
}

}  // namespace

HandleTable::HandleTable() {
  for (int i = 0; i < kRootCount; ++i) roots_[i].keyId = kFirstRootKeyId + i;
}

bool HandleTable::IsRoot(HKEY handle) {
  const std::uintptr_t value = HandleValue(handle);
  return value >= kFirstRootHandle && value < kFirstRootHandle + kRootCount;
}

OpenKey* HandleTable::Find(HKEY handle) {
  const std::uintptr_t value = HandleValue(handle);
  if (IsRoot(handle)) return &roots_[value - kFirstRootHandle];
  const std::uintptr_t payload = value ^ kOpenedTag;
  if ((value & kOpenedTag) == 0 || (payload >> kPayloadBits) != 0 || (payload & 7) != 0) {
    return nullptr;
  }
  const std::uintptr_t index = (payload >> 3) & (kMaxSlots - 1);
  const auto generation = static_cast<std::uint32_t>(payload >> (3 + kSlotBits));
  if (index >= slots_.size()) return nullptr;
  Slot& slot = slots_[index];
  return slot.open && slot.generation == generation ? slot.key.get() : nullptr;
}

HKEY HandleTable::Add(OpenKey** key) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    if (slots_.size() >= kMaxSlots) throw std::bad_alloc();
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  if (!slot.key) slot.key = std::make_unique<OpenKey>();
  OpenKey& open = *slot.key;
  open.keyId = 0;
  open.depth = 0;
  open.deleted = false;
  open.verifiedEpoch = 0;
  open.children.stamp = 0;
  open.values.stamp = 0;
  slot.open = true;
  slot.generation = NextGeneration();
  *key = &open;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): a handle is a number, never dereferenced
  return reinterpret_cast<HKEY>(MakeValue(slot.generation, index));
}

bool HandleTable::Remove(HKEY handle) {
  if (IsRoot(handle)) return true;
  if (Find(handle) == nullptr) return false;
  const std::uint32_t index =
      static_cast<std::uint32_t>((HandleValue(handle) >> 3) & (kMaxSlots - 1));
  Slot& slot = slots_[index];
  slot.open = false;
  // Small lists keep their memory for the next handle; large ones let go.
  constexpr std::size_t kKeptBytes = std::size_t{256} * 1024;
  const OpenKey& key = *slot.key;
  if (key.children.names.capacity() * sizeof(char16_t) +
          key.children.entries.capacity() * sizeof(ChildList::Entry) + key.values.data.capacity() +
          key.values.names.capacity() * sizeof(char16_t) >
      kKeptBytes) {
    slot.key.reset();
  }
  freeSlots_.push_back(index);
  return true;
}
