// The end of a label edit in the value list: the value is written under the
// new name, with the old value's type and data as the store holds them,
// and the old name is deleted; both undone when either step fails.
#include "edit/ui/rename_value.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/engine/scoped_registry_key.h"
#include "common/engine/text.h"
#include "common/ui/app_state.h"

#include "edit/ui/rename_copy_internal.h"
#include "edit/ui/row_value_name.h"
#include "platform/dialogs.h"
#include "platform/registry_store.h"
#include "platform/shell_api.h"

namespace {

// A renamed REG_SZ value is stored with at least this many bytes, its text
// followed by zeros.
constexpr DWORD kStringValueBytes = 6144;
constexpr int kReadAttempts = 4;

// The row behind a list item's parameter, or null when it is not the
// address of a row of the row store.
ValueRow* RowOf(LPARAM param) {
  const auto first = reinterpret_cast<std::uintptr_t>(&AppState.ValueRows[0]);
  const auto address = static_cast<std::uintptr_t>(param);
  if (address < first) return nullptr;
  const std::uintptr_t offset = address - first;
  if (offset % sizeof(ValueRow) != 0 || offset / sizeof(ValueRow) >= kValueRowCount) {
    return nullptr;
  }
  return &AppState.ValueRows[offset / sizeof(ValueRow)];
}

LPARAM ItemParam(int item) {
  LVITEMW read = {};
  read.mask = LVIF_PARAM;
  read.iItem = item;
  if (!SendMessageW(AppState.ValueList, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read))) {
    return 0;
  }
  return read.lParam;
}

// The list item that shows row, or -1.
int ItemOfRow(const ValueRow* row) {
  const int count = static_cast<int>(SendMessageW(AppState.ValueList, LVM_GETITEMCOUNT, 0, 0));
  for (int item = 0; item < count; ++item) {
    if (RowOf(ItemParam(item)) == row) return item;
  }
  return -1;
}

// The value the rename overwrote no longer exists under its own row. A
// row's name is resolved as the other commands do; a row whose name cannot
// be told apart stays.
void DropRowsNamed(HKEY key, const std::u16string& name, const ValueRow* keep) {
  for (int item = static_cast<int>(SendMessageW(AppState.ValueList, LVM_GETITEMCOUNT, 0, 0)) - 1;
       item >= 0; --item) {
    ValueRow* row = RowOf(ItemParam(item));
    std::u16string rowName;
    if (row != nullptr && row != keep && StoredRowValueName(row, key, &rowName) &&
        lstrcmpiW(rowName.c_str(), name.c_str()) == 0) {
      SendMessageW(AppState.ValueList, LVM_DELETEITEM, static_cast<WPARAM>(item), 0);
    }
  }
}

struct WholeValue {
  DWORD type = 0;
  std::vector<BYTE> data;
};

bool ReadWholeValue(HKEY key, const WCHAR* name, WholeValue* value) {
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    DWORD bytes = 0;
    if (RegQueryValueExW(key, name, nullptr, &value->type, nullptr, &bytes) != ERROR_SUCCESS) {
      return false;
    }
    value->data.resize(bytes);
    const LONG result =
        RegQueryValueExW(key, name, nullptr, &value->type, value->data.data(), &bytes);
    if (result == ERROR_MORE_DATA) continue;
    if (result != ERROR_SUCCESS) return false;
    value->data.resize(bytes);
    return true;
  }
  return false;
}

// The name the store keeps for the value that name (in any letter case)
// stands for; name itself when it cannot be read.
std::u16string StoredValueName(HKEY key, const WCHAR* name) {
  DWORD longest = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       &longest, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
    std::vector<WCHAR> buffer(longest + 1);
    for (DWORD index = 0;; ++index) {
      DWORD units = static_cast<DWORD>(buffer.size());
      if (RegEnumValueW(key, index, buffer.data(), &units, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS) {
        break;
      }
      if (lstrcmpiW(buffer.data(), name) == 0) return std::u16string(buffer.data(), units);
    }
  }
  return std::u16string(name);
}

// Asks before the rename replaces another value; true for Yes.
bool MayReplace(HKEY key, const WCHAR* newName) {
  const std::u16string text =
      u"A value named " + StoredValueName(key, newName) + u" already exists. Replace it?";
  return MessageBoxW(AppState.MainWindow, text.c_str(), u"Confirmation!",
                     MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

void EditAgain(int item) {
  SetFocus(AppState.ValueList);
  SendMessageW(AppState.ValueList, LVM_EDITLABELW, static_cast<WPARAM>(item), 0);
}

// Writes the value under newName and deletes oldName; false at the first
// step that fails.
bool MoveValue(HKEY key, const WCHAR* oldName, const WCHAR* newName) {
  WholeValue value;
  if (!ReadWholeValue(key, oldName, &value)) return false;
  if (value.type == REG_SZ && value.data.size() < kStringValueBytes) {
    value.data.resize(kStringValueBytes, 0);
  }
  return NoteValueAboutToChange(key, newName) &&
         RegSetValueExW(key, newName, 0, value.type, value.data.data(),
                        static_cast<DWORD>(value.data.size())) == ERROR_SUCCESS &&
         RegDeleteValueW(key, oldName) == ERROR_SUCCESS;
}

}  // namespace

LRESULT RenameValue(NMLVDISPINFOW* record) {
  if (record == nullptr) return 0;
  ValueRow* row = RowOf(record->item.lParam);
  if (row == nullptr || record->item.pszText == nullptr) return 0;
  const WCHAR* newName = record->item.pszText;
  if (newName[0] == 0) {
    MessageBoxW(AppState.MainWindow, u"Input key name.", nullptr, MB_ICONERROR);
    EditAgain(record->item.iItem);
    return 0;
  }
  // The label as shown, confirmed unchanged, renames nothing (for a cut name
  // too, whose whole name is longer).
  if (lstrcmpiW(newName, row->Name) == 0) return 0;
  if (AppState.CurrentRoot == nullptr) return 0;

  HKEY key = nullptr;
  if (RegOpenKeyExW(AppState.CurrentRoot, AppState.CurrentKeyPath, 0, 0, &key) !=
      ERROR_SUCCESS) {
    ReportUndoneFailure(u"The value could not be renamed.", true);
    return 0;
  }
  ScopedRegistryKey guard(key);
  // The row keeps at most 255 units of the name: the whole name comes from
  // the store, and a name that could be another value's is left alone.
  std::u16string oldName;
  if (!StoredRowValueName(row, key, &oldName)) {
    MessageBoxW(AppState.MainWindow,
                u"The value's name is too long to be told apart from others, "
                u"so it can't be renamed here.",
                u"Sorry!", MB_OK | MB_ICONERROR);
    return 0;
  }
  if (lstrcmpiW(newName, oldName.c_str()) == 0) return 0;

  const bool overwrites =
      RegQueryValueExW(key, newName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  if (overwrites && !MayReplace(key, newName)) return 0;
  {
    RegistryStoreAction action(u"Rename Value");
    CopyUndoSession undo(AppState.CurrentRoot, AppState.CurrentKeyPath);
    if (!MoveValue(key, oldName.c_str(), newName)) {
      ReportUndoneFailure(u"The value could not be renamed.", undo.Undo());
      return 0;
    }
  }
  MessageBoxW(AppState.MainWindow, u"delete", u"delete", MB_OK);

  // The row store and the list name the value as it is now.
  if (overwrites) DropRowsNamed(key, newName, row);
  CopyTextCut(row->Name, kRowTextUnits, newName, TextLength(newName));
  const int item = ItemOfRow(row);
  if (item >= 0) SendMessageW(AppState.ValueList, LVM_UPDATE, static_cast<WPARAM>(item), 0);
  return 1;
}
