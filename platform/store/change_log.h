// Tells a handle whether what it read of a key (its subkeys or its values)
// may have changed since, so that enumeration reuses one read list instead
// of querying again for every index.
#pragma once

#include <array>
#include <cstdint>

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
  struct Entry {
    std::uint64_t stamp = 0;
    std::int64_t key = 0;
    ChangeKind kind = ChangeKind::Subkeys;
  };
  // The recent changes; a list older than the ring is read again.
  static constexpr std::uint64_t kRing = 256;
  std::array<Entry, kRing> recent_{};
  std::uint64_t counter_ = 1;
  std::uint64_t everythingAt_ = 1;
};
