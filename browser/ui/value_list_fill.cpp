#include "browser/ui/value_format.h"
#include "browser/ui/value_list.h"
#include "common/engine/text.h"
#include "common/ui/app_state.h"
#include "common/ui/control_ids.h"
#include "platform/registry.h"
#include "platform/shell_api.h"
#include "resources/resource_ids.h"

namespace {

constexpr DWORD kEnumNameUnits = 260;

}  // namespace

int ListValues(HWND window, HKEY root, const WCHAR* path) {
  HKEY key = root;
  const bool opened = path[0] != 0;
  if (opened && RegOpenKeyExW(root, path, 0, 0, &key) != ERROR_SUCCESS) return 0;

  SendMessageW(GetDlgItem(window, kValueListId), LVM_DELETEALLITEMS, 0, 0);

  WCHAR name[kEnumNameUnits];
  alignas(WCHAR) BYTE data[kListedDataBytes];
// Kept as the device does it: docs/device-behaviours.md, "A value list of at most 512 rows".
  // The row store has room for the first 512 values.
  for (DWORD i = 0; i < static_cast<DWORD>(kValueRowCount); ++i) {
    DWORD nameUnits = kEnumNameUnits;
    DWORD dataBytes = kListedDataBytes;
    DWORD type = 0;
    if (RegEnumValueW(key, i, name, &nameUnits, nullptr, &type, data, &dataBytes) !=
        ERROR_SUCCESS) {
      break;
    }
    AddValueRow(window, static_cast<int>(i), name, data, dataBytes, type);
  }

  if (opened) RegCloseKey(key);
  return 1;
}

void InsertValueRow(HWND window, int row, const WCHAR* name, const WCHAR* dataText,
                    const WCHAR* typeName) {
  if (row < 0 || row >= kValueRowCount) return;
  HWND list = GetDlgItem(window, kValueListId);

  ValueRow& stored = AppState.ValueRows[row];
  CopyTextCut(stored.Name, kRowTextUnits, name, kRowTextUnits);
  CopyTextCut(stored.DataText, kRowTextUnits, dataText, kRowTextUnits);
  CopyTextCut(stored.TypeName, kRowTextUnits, typeName, kRowTextUnits);

  LVITEMW item = {};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  item.iItem = row;
  item.iSubItem = 0;
  item.pszText = stored.Name;
  item.iImage = lstrcmpW(typeName, u"REG_SZ") == 0 ? kImageTextValue : kImageBinaryValue;
  item.lParam = reinterpret_cast<LPARAM>(&stored);
  SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));

  LVITEMW subItem = {};
  subItem.mask = LVIF_TEXT;
  subItem.iItem = row;
  subItem.iSubItem = 1;
  subItem.pszText = stored.DataText;
  SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&subItem));
  subItem.iSubItem = 2;
  subItem.pszText = stored.TypeName;
  SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&subItem));
}

void AddValueRow(HWND window, int row, const WCHAR* name, const BYTE* data, DWORD dataBytes,
                 DWORD type) {
  WCHAR dataText[kRowTextUnits] = {};
  FormatValueData(dataText, data, dataBytes, type);
  InsertValueRow(window, row, name, dataText, ValueTypeName(type));
}
