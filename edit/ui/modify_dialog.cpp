// The Modify dialog: a double-tapped value's name and type, read only, and
// its data to change. The value is replaced in one step, so that it keeps
// its place and a refused change leaves the old value.
#include <vector>

#include "browser/ui/value_format.h"
#include "common/ui/app_state.h"
#include "common/ui/dialog_frame.h"
#include "edit/engine/open_key_guard.h"
#include "edit/ui/modify_delete.h"
#include "edit/ui/modify_value.h"
#include "edit/ui/value_bytes.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "resources/resource_ids.h"

namespace {

// Short strings keep the 256 bytes of the dialog's text buffer.
constexpr std::size_t kModifiedStringBytes = 256;

// The value being modified; read by OpenModifyDialog before the dialog runs
// and used by the dialog procedure until it ends.
ModifyTarget openTarget;

void ShowTypedText(const WCHAR* text) {
  LVITEMW cell = {};
  cell.iSubItem = 1;
  cell.pszText = const_cast<WCHAR*>(text);
  SendMessageW(AppState.ValueList, LVM_SETITEMTEXTW, static_cast<WPARAM>(AppState.ActivatedRow.iItem),
               reinterpret_cast<LPARAM>(&cell));
}

INT_PTR ConfirmModification(HWND dialog) {
  WCHAR text[kPathUnits] = {};
  GetDlgItemTextW(dialog, IDE_MODIFY_DATA, text, kPathUnits);
  std::vector<BYTE> bytes;
  // The warning has been shown; the dialog stays open.
  if (!TextToValueBytes(dialog, openTarget.type, text, kModifiedStringBytes, &bytes)) return FALSE;

  OpenKeyGuard key(AppState.CurrentRoot, AppState.CurrentKeyPath);
  const LONG result = key.IsOpen() ? RegSetValueExW(key.Get(), openTarget.name.c_str(), 0,
                                                    openTarget.type, bytes.data(),
                                                    static_cast<DWORD>(bytes.size()))
                                   : ERROR_FILE_NOT_FOUND;
  if (result == ERROR_SUCCESS) {
    ShowTypedText(text);
  } else {
    MessageBoxW(dialog, u"The value could not be changed; it keeps its old data.", u"Modify",
                MB_OK);
  }
  EndDialog(dialog, IDOK);
  return TRUE;
}

}  // namespace

INT_PTR ModifyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    InitDialogFrame(dialog, kNoMenuBar);
    SetDlgItemTextW(dialog, IDE_MODIFY_NAME, openTarget.name.c_str());
    SetDlgItemTextW(dialog, IDE_MODIFY_TYPE, ValueTypeName(openTarget.type));
    SetDlgItemTextW(dialog, IDE_MODIFY_DATA, openTarget.dataText);
    // The data is read back into a buffer of kPathUnits (and the text shown
    // always fits it): typing stops where it ends.
    SendDlgItemMessageW(dialog, IDE_MODIFY_DATA, EM_LIMITTEXT, kPathUnits - 1, 0);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const WORD command = LOWORD(wParam);
  if (command == IDOK) return ConfirmModification(dialog);
  if (command == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

void OpenModifyDialog(HWND mainWindow) {
  openTarget = ModifyTarget();
  const ModifyReadResult read =
      ReadModifyTarget(AppState.ValueList, AppState.ActivatedRow.iItem, &openTarget);
  if (read != ModifyReadResult::Ok) {
    MessageBoxW(mainWindow, ModifyRefusalText(read), u"Modify", MB_OK);
    return;
  }
  RunOrientedDialog(mainWindow, IDD_MODIFY_PORTRAIT, IDD_MODIFY_LANDSCAPE, IDD_MODIFY_SQUARE,
                    ModifyDialogProc);
}
