/*
 * Maps a parent id and folded name to a child id and checks each hit against the change log, so
 * nobody has to remove entries when subkeys change.
 */
#include "platform/store/name_cache.h"

#include "platform/text/case_fold.h"

const std::u16string& NameCache::MakeKey(std::int64_t parent, std::u16string_view name) {
  key_.clear();
  // The id fills exactly four units, lowest first, so the name starts at the fifth and different
  // parents cannot share a key.
  for (int shift = 0; shift < 64; shift += 16) {
    key_.push_back(static_cast<char16_t>(static_cast<std::uint64_t>(parent) >> shift));
  }
  for (const char16_t unit : name) key_.push_back(FoldCase(unit));
  return key_;
}

bool NameCache::Find(const ChangeLog& changes, std::int64_t parent, std::u16string_view name,
                     std::int64_t* child) {
  const auto found = entries_.find(MakeKey(parent, name));
  if (found == entries_.end()) return false;
  Entry& entry = found->second;
  if (!changes.UnchangedSince(entry.stamp, parent, ChangeKind::Subkeys)) {
    entries_.erase(found);
    return false;
  }
  // The entry has just proved current, so later checks need only cover changes after this moment.
  entry.stamp = changes.Now();
  *child = entry.child;
  return true;
}

void NameCache::Remember(const ChangeLog& changes, std::int64_t parent, std::u16string_view name,
                         std::int64_t child) {
  if (entries_.size() >= kMaxEntries) entries_.clear();
  entries_[MakeKey(parent, name)] = Entry{child, changes.Now()};
}
