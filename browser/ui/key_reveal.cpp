/*
 * Moves the key tree to the key a text names and, for a value, the value list to its row.
 * GoToKeyPath resolves the text, checks the length and reveals the item before it selects
 * anything, so a failure leaves the selection alone. The key must be selected before
 * SelectValueRow runs, because the tree's selection change refills the list that is searched.
 */
#include "browser/ui/key_reveal.h"

#include "browser/engine/key_path_text.h"
#include "browser/ui/key_tree.h"
#include "browser/ui/key_tree_walk.h"
#include "common/engine/full_key_path.h"
#include "common/engine/text.h"
#include "common/ui/app_state.h"
#include "common/ui/control_ids.h"
#include "platform/strings.h"

namespace {

// Selects the listed row whose name is name (as the row store holds it, cut
// at 255 units) and scrolls it into view; false when no row shows it.
bool SelectValueRow(const std::u16string& name) {
  HWND list = GetDlgItem(AppState.MainWindow, kValueListId);
  WCHAR shown[kRowTextUnits] = {};
  // The sought name is cut like the rows' texts; otherwise a name of 300 units would never equal
  // its row.
  CopyTextCut(shown, kRowTextUnits, name.c_str(), static_cast<int>(name.size()));
  const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    WCHAR text[kRowTextUnits] = {};
    LVITEMW read = {};
    read.iSubItem = 0;
    read.pszText = text;
    read.cchTextMax = kRowTextUnits;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&read));
    if (lstrcmpiW(text, shown) != 0) continue;
    LVITEMW none = {};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Index -1 addresses all rows, so the old selection and focus are cleared before the found row
    // gets them.
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    LVITEMW chosen = {};
    chosen.state = LVIS_SELECTED | LVIS_FOCUSED;
    chosen.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&chosen));
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), 0);
    return true;
  }
  return false;
}

}  // namespace

bool GoToKeyPath(const std::u16string& text, std::u16string* failure) {
  KeyPathTarget target;
  if (!ResolveKeyPathText(text, &target, failure)) return false;
  // Tree items name keys whose paths fit the program's path buffers.
  if (target.keyPath.size() >= static_cast<std::size_t>(kPathUnits)) {
    *failure = u"The key's path is longer than 255 characters: the key tree cannot show it.";
    return false;
  }
  HTREEITEM item = nullptr;
  if (!RevealKey(target.root, target.keyPath.c_str(), &item)) {
    *failure = FullKeyPath(target.root, target.keyPath) + u" cannot be shown in the key tree.";
    return false;
  }
  SelectKeyItem(item, false);
  // The result is ignored: the key itself has been reached, whether or not a row shows the value.
  if (target.namesValue) SelectValueRow(target.valueName);
  return true;
}
