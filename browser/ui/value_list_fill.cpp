#include <vector>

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
// Another program may change the value between reading its size and its
// data; after this many tries the value is left out.
constexpr int kLongValueAttempts = 4;

// A value whose name or data does not fit the listing's buffers (a name
// past 259 units, more than 3,072 bytes of data) is read again into
// buffers of its own size, so that it is listed like any other: the row
// cuts its texts as it cuts every long text. False when it cannot be read.
bool AddLongValueRow(HWND window, int row, HKEY key, DWORD index, DWORD neededBytes) {
  for (int attempt = 0; attempt < kLongValueAttempts; ++attempt) {
    DWORD longestName = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         &longestName, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      return false;
    }
    std::vector<WCHAR> name(longestName + 1);
    std::vector<BYTE> data(neededBytes > 0 ? neededBytes : 1);
    DWORD nameUnits = static_cast<DWORD>(name.size());
    DWORD dataBytes = neededBytes;
    DWORD type = 0;
    const LONG result = RegEnumValueW(key, index, name.data(), &nameUnits, nullptr, &type,
                                      data.data(), &dataBytes);
    if (result == ERROR_SUCCESS) {
      AddValueRow(window, row, name.data(), data.data(), dataBytes, type);
      return true;
    }
    if (result != ERROR_MORE_DATA) return false;
    neededBytes = dataBytes;  // the size the data needs now
  }
  return false;
}

}  // namespace

int ListValues(HWND window, HKEY root, const WCHAR* path) {
  HKEY key = root;
  const bool opened = path[0] != 0;
  if (opened && RegOpenKeyExW(root, path, 0, 0, &key) != ERROR_SUCCESS) return 0;

  SendMessageW(GetDlgItem(window, kValueListId), LVM_DELETEALLITEMS, 0, 0);

  WCHAR name[kEnumNameUnits];
  alignas(WCHAR) BYTE data[kListedDataBytes];
  // docs/device-behaviours.md, "A value list of at most 512 rows".
  // The row store has room for the first 512 values. A value that cannot be
  // read as it changes under the listing is left out; the rest are listed.
  int row = 0;
  for (DWORD i = 0; row < kValueRowCount; ++i) {
    DWORD nameUnits = kEnumNameUnits;
    DWORD dataBytes = kListedDataBytes;
    DWORD type = 0;
    const LONG result = RegEnumValueW(key, i, name, &nameUnits, nullptr, &type, data, &dataBytes);
    if (result == ERROR_MORE_DATA) {
      if (AddLongValueRow(window, row, key, i, dataBytes)) ++row;
      continue;
    }
    if (result != ERROR_SUCCESS) break;
    AddValueRow(window, row, name, data, dataBytes, type);
    ++row;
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
