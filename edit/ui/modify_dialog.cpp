// The Modify dialog: a double-tapped value's name and type, read only, and
// its data to change; a multi-line value's strings in the multi-line
// dialog, one per line. The value is replaced in one step, so that it keeps
// its place and a refused change leaves the old value.
#include <string>
#include <string_view>
#include <vector>

#include "browser/ui/value_format.h"
#include "common/engine/scoped_registry_key.h"
#include "common/ui/app_state.h"
#include "common/ui/dialog_frame.h"
#include "edit/ui/modify_delete.h"
#include "edit/ui/modify_value.h"
#include "edit/ui/value_bytes.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/registry_store.h"
#include "resources/resource_ids.h"

namespace {

// Short strings keep the 256 bytes of the dialog's text buffer.
constexpr std::size_t kModifiedStringBytes = 256;

// The value being modified; read by OpenModifyDialog before the dialog runs
// and used by the dialog procedure until it ends.
ModifyTarget openTarget;

// The whole text of a field, however long.
std::u16string FieldText(HWND dialog, int id) {
  const LRESULT length = SendDlgItemMessageW(dialog, id, WM_GETTEXTLENGTH, 0, 0);
  std::vector<WCHAR> text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, 0);
  GetDlgItemTextW(dialog, id, text.data(), static_cast<int>(text.size()));
  return std::u16string(text.data());
}

// The cell holds what a listing would: at most a row's 255 units.
void ShowTypedText(std::u16string_view text) {
  const std::u16string shown(text.substr(0, kPathUnits - 1));
  LVITEMW cell = {};
  cell.iSubItem = 1;
  cell.pszText = const_cast<WCHAR*>(shown.c_str());
  SendMessageW(AppState.ValueList, LVM_SETITEMTEXTW, static_cast<WPARAM>(AppState.ActivatedRow.iItem),
               reinterpret_cast<LPARAM>(&cell));
}

// Replaces the value with bytes; the cell shows shown. The dialog ends.
void StoreModifiedValue(HWND dialog, const std::vector<BYTE>& bytes, std::u16string_view shown) {
  LONG result = ERROR_FILE_NOT_FOUND;
  {
    RegistryStoreAction action(u"Modify Value");
    ScopedRegistryKey key(AppState.CurrentRoot, AppState.CurrentKeyPath);
    if (key.IsOpen()) {
      result = RegSetValueExW(key.Get(), openTarget.name.c_str(), 0, openTarget.type,
                              bytes.data(), static_cast<DWORD>(bytes.size()));
    }
  }
  if (result == ERROR_SUCCESS) {
    ShowTypedText(shown);
  } else {
    MessageBoxW(dialog, u"The value could not be changed; it keeps its old data.", u"Modify",
                MB_OK);
  }
  EndDialog(dialog, IDOK);
}

INT_PTR ConfirmModification(HWND dialog) {
  const std::u16string text = FieldText(dialog, IDE_MODIFY_DATA);
  std::vector<BYTE> bytes;
  // The warning has been shown; the dialog stays open.
  if (!TextToValueBytes(dialog, openTarget.type, text.c_str(), kModifiedStringBytes, &bytes)) {
    return FALSE;
  }
  StoreModifiedValue(dialog, bytes, text);
  return TRUE;
}

INT_PTR ConfirmMultiLineModification(HWND dialog) {
  const std::u16string text = FieldText(dialog, IDE_MULTI_DATA);
  // The cell shows the first string, as the list does.
  const std::u16string firstLine = text.substr(0, text.find_first_of(u"\r\n"));
  StoreModifiedValue(dialog, LinesToMultiString(text), firstLine);
  return TRUE;
}

// The multi-line dialog: the name, not editable, and the strings.
INT_PTR ModifyMultiLineDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    InitDialogFrame(dialog, IDM_DIALOG_MENU);
    SetWindowTextW(dialog, u"Modify");
    SetDlgItemTextW(dialog, IDE_MULTI_NAME, openTarget.name.c_str());
    EnableWindow(GetDlgItem(dialog, IDE_MULTI_NAME), FALSE);
    SendDlgItemMessageW(dialog, IDE_MULTI_DATA, EM_LIMITTEXT, kModifyFieldUnits, 0);
    SetDlgItemTextW(dialog, IDE_MULTI_DATA, openTarget.dataText.c_str());
    // The name takes no input: typing goes to the strings.
    SetFocus(GetDlgItem(dialog, IDE_MULTI_DATA));
    return FALSE;
  }
  if (message != WM_COMMAND) return FALSE;
  const WORD command = LOWORD(wParam);
  if (command == IDOK || command == IDC_DONE) return ConfirmMultiLineModification(dialog);
  if (command == IDC_CANCEL) {
    EndDialog(dialog, IDC_CANCEL);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

INT_PTR ModifyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    InitDialogFrame(dialog, kNoMenuBar);
    SetDlgItemTextW(dialog, IDE_MODIFY_NAME, openTarget.name.c_str());
    SetDlgItemTextW(dialog, IDE_MODIFY_TYPE, ValueTypeName(openTarget.type));
    // A string as long as the registry keeps; the digits of the other
    // types are bounded by what is read back (TextToValueBytes).
    SendDlgItemMessageW(dialog, IDE_MODIFY_DATA, EM_LIMITTEXT, kModifyFieldUnits, 0);
    SetDlgItemTextW(dialog, IDE_MODIFY_DATA, openTarget.dataText.c_str());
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
  if (openTarget.type == REG_MULTI_SZ) {
    RunOrientedDialog(mainWindow, IDD_NEW_MULTI_PORTRAIT, IDD_NEW_MULTI_LANDSCAPE,
                      IDD_NEW_MULTI_SQUARE, ModifyMultiLineDialogProc);
    return;
  }
  RunOrientedDialog(mainWindow, IDD_MODIFY_PORTRAIT, IDD_MODIFY_LANDSCAPE, IDD_MODIFY_SQUARE,
                    ModifyDialogProc);
}
