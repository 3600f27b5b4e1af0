// Recently resolved names: (parent key, folded name) to the subkey's id, so
// that paths opened again and again from a root (the tree opens every
// child by its full path) need no query per name. An entry counts only
// while its parent's subkeys are unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/store/change_log.h"

class NameCache {
 public:
  // True and the id when a current entry exists.
  bool Find(const ChangeLog& changes, std::int64_t parent, std::u16string_view name,
            std::int64_t* child);
  void Remember(const ChangeLog& changes, std::int64_t parent, std::u16string_view name,
                std::int64_t child);

 private:
  struct Entry {
    std::int64_t child;
    std::uint64_t stamp;
  };
  static constexpr std::size_t kMaxEntries = 4096;
  const std::u16string& MakeKey(std::int64_t parent, std::u16string_view name);
  std::unordered_map<std::u16string, Entry> entries_;
  std::u16string key_;  // reused to build lookup keys
};
