// The paths gone to lately, most recent first, as Go To offers them again.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr std::size_t kRecentPathCount = 10;

// Puts path first; an entry naming the same path (ignoring case, as the
// registry compares names) leaves its old place, and entries past the
// first kRecentPathCount go.
void NoteRecentPath(std::vector<std::u16string>* recent, const std::u16string& path);
