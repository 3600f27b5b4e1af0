/*
 * Copies the older entries behind the new path into a fresh list, skipping matches, which then
 * replaces the old one.
 */
#include "browser/engine/recent_paths.h"

#include "platform/strings.h"

void NoteRecentPath(std::vector<std::u16string>* recent, const std::u16string& path) {
  std::vector<std::u16string> kept{path};
  for (const std::u16string& entry : *recent) {
    if (kept.size() == kRecentPathCount) break;
    if (lstrcmpiW(entry.c_str(), path.c_str()) != 0) kept.push_back(entry);
  }
  *recent = std::move(kept);
}
