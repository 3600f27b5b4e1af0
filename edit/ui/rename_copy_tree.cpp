// Bringing the tree up to date after a rename or a paste, and telling the
// user about a failed one.
#include "browser/ui/key_reveal.h"
#include "browser/ui/key_tree.h"
#include "browser/ui/key_tree_walk.h"
#include "common/engine/text.h"
#include "common/ui/app_state.h"
#include "edit/ui/rename_copy_internal.h"
#include "platform/dialogs.h"
#include "platform/shell_api.h"

void ShowKeyAfterChange(HTREEITEM refreshItem, const WCHAR* path) {
  HKEY root = nullptr;
  WCHAR refreshPath[kPathUnits] = {};
  GetItemKey(AppState.MainWindow, refreshItem, &root, refreshPath);
  if (root == nullptr) return;

  // Its children are read afresh, with the keys below it that were
  // expanded expanded again; it may have had none before the change.
  RereadKeepingExpansion(refreshItem);
  // Walk down from there to the key's item, as it is listed now.
  const WCHAR* rest = IsSameKeyOrBelow(path, refreshPath) ? path + TextLength(refreshPath) : u"";
  bool complete = false;
  SelectKeyItem(WalkDown(refreshItem, rest, false, &complete), true);
}

void ReportUndoneFailure(const WCHAR* what, bool restored) {
  std::u16string text = what;
  text += restored ? u" Nothing was changed." : u" Some of the changes could not be undone.";
  MessageBoxW(AppState.MainWindow, text.c_str(), u"Sorry!", MB_OK | MB_ICONERROR);
}
