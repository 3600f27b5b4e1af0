#include "browser/ui/key_tree_walk.h"
#include "common/ui/app_state.h"
#include "search/ui/find_command.h"

int SplitPath(const std::u16string& path, std::vector<std::u16string>* parts) {
  int count = 0;
  for (const char16_t unit : path) count += unit == u'\\' ? 1 : 0;
  parts->assign(static_cast<std::size_t>(count), std::u16string());
  std::size_t at = !path.empty() && path[0] == u'\\' ? 1 : 0;
  for (std::u16string& part : *parts) {
    while (at < path.size() && path[at] != u'\\') part += path[at++];
    if (at < path.size()) ++at;  // the backslash that ends the component
  }
  return count;
}

void RevealPath(const std::u16string& path) {
  // The search ran below the root, so the walk starts at the root's item,
  // whichever item is selected.
  HTREEITEM start = RootItem(AppState.CurrentRoot);
  if (start == nullptr) return;
  SplitPath(path, &AppState.PathParts);
  // The selected key, found again when the hit cannot be reached: reading
  // the root's children afresh discards its item if it lies below the root.
  const bool hadSelection = AppState.CurrentTreeItem != nullptr;
  const std::u16string selected = AppState.CurrentKeyPath;

  RereadChildren(start);
  bool complete = false;
  HTREEITEM target = WalkDown(start, path.c_str(), true, &complete);
  if (!complete) {
    // The selection stays where it was.
    if (!hadSelection) return;
    target = WalkDown(start, selected.c_str(), false, &complete);
  }
  SelectKeyItem(target, false);
}
