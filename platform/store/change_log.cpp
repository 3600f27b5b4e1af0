/*
 * Numbers changes with a rising counter, so a list is current if its key's last change is not
 * newer than its stamp.
 */
#include "platform/store/change_log.h"

void ChangeLog::Record(std::int64_t key, ChangeKind kind) {
  ++counter_;
  // A full map still accepts updates to slots it already holds.
  if (lastChange_.size() >= kMaxKeys && lastChange_.find(Slot(key, kind)) == lastChange_.end()) {
    RecordEverything();
    return;
  }
  lastChange_[Slot(key, kind)] = counter_;
}

void ChangeLog::RecordEverything() {
  ++counter_;
  everythingAt_ = counter_;
  lastChange_.clear();
}

bool ChangeLog::UnchangedSince(std::uint64_t stamp, std::int64_t key, ChangeKind kind) const {
  if (stamp == counter_) return true;
  if (stamp < everythingAt_ || stamp > counter_) return false;
  const auto found = lastChange_.find(Slot(key, kind));
  return found == lastChange_.end() || found->second <= stamp;
}
