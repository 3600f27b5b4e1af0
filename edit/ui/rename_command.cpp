// Edit > Rename: a selected row of the value list takes precedence over the
// selected key.
#include "edit/ui/rename_command.h"

#include "browser/ui/value_list.h"
#include "common/ui/app_state.h"
#include "platform/dialogs.h"

LRESULT RenameCommand(HWND window, UINT, LPARAM, UINT) {
  const int row = FirstSelectedRow(0);
  const LRESULT item = SendMessageW(AppState.KeyTree, TVM_GETNEXTITEM, TVGN_CARET, 0);
  // The menu grays Rename on a root; a command that comes anyway is told why
  // instead of opening an edit that can only fail.
  if (row < 0 && item != 0 && AppState.CurrentRoot != nullptr && AppState.CurrentKeyPath[0] == 0) {
    MessageBoxW(window, u"A root key cannot be renamed. Select a key below it, or a value.",
                u"Rename", MB_OK);
    return 0;
  }
  if (row >= 0) {
    SetFocus(AppState.ValueList);
    SendMessageW(AppState.ValueList, LVM_EDITLABELW, static_cast<WPARAM>(row), 0);
  } else if (item != 0) {
    SetFocus(AppState.KeyTree);
    SendMessageW(AppState.KeyTree, TVM_EDITLABELW, 0, item);
  }
  return 0;
}
