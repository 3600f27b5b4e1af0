#include "platform/store/change_log.h"

void ChangeLog::Record(std::int64_t key, ChangeKind kind) {
  ++counter_;
  recent_[counter_ % kRing] = Entry{counter_, key, kind};
}

void ChangeLog::RecordEverything() {
  ++counter_;
  everythingAt_ = counter_;
  recent_[counter_ % kRing] = Entry{counter_, -1, ChangeKind::Subkeys};
}

bool ChangeLog::UnchangedSince(std::uint64_t stamp, std::int64_t key, ChangeKind kind) const {
  if (stamp == counter_) return true;
  if (stamp < everythingAt_ || stamp > counter_ || counter_ - stamp >= kRing) return false;
  for (std::uint64_t s = stamp + 1; s <= counter_; ++s) {
    const Entry& entry = recent_[s % kRing];
    if (entry.stamp != s) return false;
    if (entry.key == key && entry.kind == kind) return false;
  }
  return true;
}
