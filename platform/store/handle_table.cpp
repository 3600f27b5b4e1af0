#include "platform/store/handle_table.h"

#include "platform/registry.h"

namespace {

constexpr std::uintptr_t kFirstRootHandle = 0x80000000u;
constexpr std::uintptr_t kHandleStep = 8;

std::uintptr_t HandleValue(HKEY handle) { return reinterpret_cast<std::uintptr_t>(handle); }

}  // namespace

HandleTable::HandleTable() {
  for (int i = 0; i < kRootCount; ++i) roots_[i].keyId = kFirstRootKeyId + i;
}

bool HandleTable::IsRoot(HKEY handle) {
  const std::uintptr_t value = HandleValue(handle);
  return value >= kFirstRootHandle && value < kFirstRootHandle + kRootCount;
}

OpenKey* HandleTable::Find(HKEY handle) {
  if (IsRoot(handle)) return &roots_[HandleValue(handle) - kFirstRootHandle];
  const auto found = opened_.find(HandleValue(handle));
  return found != opened_.end() ? found->second.get() : nullptr;
}

HKEY HandleTable::Add(std::unique_ptr<OpenKey> key) {
  std::uintptr_t value = next_;
  next_ += kHandleStep;
  if (IsRoot(reinterpret_cast<HKEY>(value))) {
    value = kFirstRootHandle + 0x100;
    next_ = value + kHandleStep;
  }
  opened_.emplace(value, std::move(key));
  return reinterpret_cast<HKEY>(value);
}

bool HandleTable::Remove(HKEY handle) {
  if (IsRoot(handle)) return true;
  return opened_.erase(HandleValue(handle)) != 0;
}
