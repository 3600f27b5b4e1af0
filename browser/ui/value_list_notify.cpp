#include "browser/ui/browser_hooks.h"
#include "browser/ui/selection.h"
#include "browser/ui/value_list.h"
#include "common/ui/app_state.h"

namespace {

void SortBy(HWND list, int column) {
  SendMessageW(list, LVM_SORTITEMS, static_cast<WPARAM>(column),
               reinterpret_cast<LPARAM>(&CompareValueRows));
}

// A double tap on a named row opens the Modify dialog; the unnamed value's
// row and the space outside every row open nothing.
void ActivateRow(HWND window, HWND list, const NMLISTVIEW* tap) {
  AppState.ActivatedRow = *tap;
  if (tap->iItem < 0) return;
  WCHAR name[kRowTextUnits] = {};
  LVITEMW read = {};
  read.iSubItem = 0;
  read.pszText = name;
  read.cchTextMax = kRowTextUnits;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(tap->iItem),
               reinterpret_cast<LPARAM>(&read));
  if (name[0] != 0 && BrowserHooks.OpenModifyDialog != nullptr) {
    BrowserHooks.OpenModifyDialog(window);
  }
}

}  // namespace

LRESULT OnValueListNotify(HWND window, UINT_PTR, HWND from, NMHDR* record) {
  switch (record->code) {
    case LVN_ENDLABELEDITW:
      if (BrowserHooks.RenameValue == nullptr) return 0;
      return BrowserHooks.RenameValue(reinterpret_cast<NMLVDISPINFOW*>(record));
    case LVN_COLUMNCLICK:
      SortBy(from, reinterpret_cast<NMLISTVIEW*>(record)->iSubItem);
      break;
    case LVN_ITEMCHANGED:
      EnableDeleteAndRename();
      break;
    case NM_DBLCLK:
      ActivateRow(window, from, reinterpret_cast<NMLISTVIEW*>(record));
      break;
    default:
      break;
  }
  // docs/device-behaviours.md, "Sort requests".
  // Sorts still asked for are carried out now, name before data before type.
  ApplySortRequests(from);
  return 0;
}

int FirstSelectedRow(int start) {
  HWND list = AppState.ValueList;
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = start < 0 ? 0 : start; row < count; ++row) {
    if (SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) ==
        LVIS_SELECTED) {
      return row;
    }
  }
  return -1;
}
