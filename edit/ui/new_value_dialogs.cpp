// Edit > New > String, Multi Line String, Binary and DWORD Value: a value in
// the selected key, shown by listing the key again.
#include <vector>

#include "common/engine/scoped_registry_key.h"
#include "common/ui/app_state.h"
#include "common/ui/dialog_frame.h"
#include "edit/ui/new_commands.h"
#include "edit/ui/relist.h"
#include "edit/ui/value_bytes.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/registry_store.h"
#include "resources/resource_ids.h"

namespace {

// A new string value is stored in the 512 bytes of its field's buffer: the
// text, its terminator and zeros.
constexpr DWORD kNewStringBytes = 512;

struct NewValueForm {
  int nameField;
  int dataField;
  DWORD type;
  const WCHAR* failureText;  // also the failure's caption
  const WCHAR* stepName;     // what Edit > Undo calls the new value
};

constexpr NewValueForm kStringForm = {IDE_STRING_NAME, IDE_STRING_DATA, REG_SZ, u"fail",
                                     u"New String"};
constexpr NewValueForm kMultiLineForm = {IDE_MULTI_NAME, IDE_MULTI_DATA, REG_MULTI_SZ, u"fail",
                                        u"New Multi-String"};
constexpr NewValueForm kBinaryForm = {IDE_BINARY_NAME, IDE_BINARY_DATA, REG_BINARY, u"fail",
                                     u"New Binary"};
constexpr NewValueForm kDwordForm = {IDE_DWORD_NAME, IDE_DWORD_DATA, REG_DWORD, u"Fail",
                                    u"New DWORD"};

// OK goes on with the empty field; anything else keeps the dialog open.
bool AcceptEmpty(HWND dialog, const WCHAR* text, const WCHAR* question) {
  if (text[0] != 0) return true;
  return MessageBoxW(dialog, question, u"Warning!", MB_OKCANCEL) == IDOK;
}

INT_PTR ConfirmNewValue(HWND dialog, WORD command, const NewValueForm& form) {
  WCHAR name[kPathUnits] = {};
  WCHAR data[kPathUnits] = {};
  GetDlgItemTextW(dialog, form.nameField, name, kPathUnits);
  GetDlgItemTextW(dialog, form.dataField, data, kPathUnits);
  if (!AcceptEmpty(dialog, name, u"Name is vacant! OK to take default name,cancel to input.")) {
    return TRUE;
  }
  if (!AcceptEmpty(dialog, data, u"Data is vacant! OK has none data ,cancel to input.")) {
    return TRUE;
  }
  std::vector<BYTE> bytes;
  if (!TextToValueBytes(dialog, form.type, data, kNewStringBytes, &bytes)) return TRUE;

  {
    RegistryStoreAction action(form.stepName);
    ScopedRegistryKey key(AppState.CurrentRoot, AppState.CurrentKeyPath);
    const LONG result =
        key.IsOpen() ? RegSetValueExW(key.Get(), name, 0, form.type, bytes.data(),
                                      static_cast<DWORD>(bytes.size()))
                     : ERROR_FILE_NOT_FOUND;
    // Whichever button is chosen, the list is shown again and the dialog ends.
    if (result != ERROR_SUCCESS) {
      MessageBoxW(dialog, form.failureText, form.failureText, MB_ABORTRETRYIGNORE);
    }
  }
  RelistSelectedKey();
  EndDialog(dialog, command);
  return TRUE;
}

INT_PTR NewValueDialogProc(HWND dialog, UINT message, WPARAM wParam, const NewValueForm& form) {
  if (message == WM_INITDIALOG) {
    InitDialogFrame(dialog, IDM_DIALOG_MENU);
    // Both fields are read into buffers of kPathUnits: typing stops where
    // they end, so what is stored is what the fields show.
    SendDlgItemMessageW(dialog, form.nameField, EM_LIMITTEXT, kPathUnits - 1, 0);
    SendDlgItemMessageW(dialog, form.dataField, EM_LIMITTEXT, kPathUnits - 1, 0);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const WORD command = LOWORD(wParam);
  if (command == IDOK || command == IDC_DONE) return ConfirmNewValue(dialog, command, form);
  // Cancel, or Escape on the keyboard (IDCANCEL).
  if (command == IDC_CANCEL || command == IDCANCEL) {
    EndDialog(dialog, IDC_CANCEL);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

INT_PTR NewStringDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  return NewValueDialogProc(dialog, message, wParam, kStringForm);
}

INT_PTR NewMultiLineDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  return NewValueDialogProc(dialog, message, wParam, kMultiLineForm);
}

INT_PTR NewBinaryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  return NewValueDialogProc(dialog, message, wParam, kBinaryForm);
}

INT_PTR NewDwordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  return NewValueDialogProc(dialog, message, wParam, kDwordForm);
}

LRESULT NewStringValueCommand(HWND window, UINT, LPARAM, UINT) {
  RunOrientedDialog(window, IDD_NEW_STRING_PORTRAIT, IDD_NEW_STRING_LANDSCAPE,
                    IDD_NEW_STRING_SQUARE, NewStringDialogProc);
  return 0;
}

LRESULT NewMultiLineValueCommand(HWND window, UINT, LPARAM, UINT) {
  RunOrientedDialog(window, IDD_NEW_MULTI_PORTRAIT, IDD_NEW_MULTI_LANDSCAPE, IDD_NEW_MULTI_SQUARE,
                    NewMultiLineDialogProc);
  return 0;
}

LRESULT NewBinaryValueCommand(HWND window, UINT, LPARAM, UINT) {
  RunOrientedDialog(window, IDD_NEW_BINARY_PORTRAIT, IDD_NEW_BINARY_LANDSCAPE,
                    IDD_NEW_BINARY_SQUARE, NewBinaryDialogProc);
  return 0;
}

LRESULT NewDwordValueCommand(HWND window, UINT, LPARAM, UINT) {
  RunOrientedDialog(window, IDD_NEW_DWORD_PORTRAIT, IDD_NEW_DWORD_LANDSCAPE, IDD_NEW_DWORD_SQUARE,
                    NewDwordDialogProc);
  return 0;
}
