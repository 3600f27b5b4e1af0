// Tells a handle whether what it read of a key (its subkeys or its values)
// may have changed since, so that enumeration reuses one read list instead
// of querying again for every index. Changes are kept per key: writes to
// other keys never make a list stale.
#pragma once

#include <cstdint>
#include <unordered_map>

enum class ChangeKind : std::uint8_t { Subkeys, Values };

class ChangeLog {
 public:
  // The stamp of the latest change; a list read now is current as of it.
  std::uint64_t Now() const { return counter_; }

  void Record(std::int64_t key, ChangeKind kind);
  // Something unknown changed (another program wrote, a group rolled back).
  void RecordEverything();

  // True when no change of this kind to this key was recorded after stamp.
  bool UnchangedSince(std::uint64_t stamp, std::int64_t key, ChangeKind kind) const;

 private:
  static std::uint64_t Slot(std::int64_t key, ChangeKind kind) {
    return static_cast<std::uint64_t>(key) << 1 | static_cast<std::uint64_t>(kind);
  }
  // The last change of each (key, kind) since everythingAt_. Bounded: past
  // kMaxKeys keys the record starts again, and lists older than that are
  // read once more, a cost spread over as many writes.
  static constexpr std::size_t kMaxKeys = std::size_t{1} << 16;
  std::unordered_map<std::uint64_t, std::uint64_t> lastChange_;
  std::uint64_t counter_ = 1;
  std::uint64_t everythingAt_ = 1;
};
