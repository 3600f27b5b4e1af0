#include "browser/ui/key_tree.h"
#include "common/engine/text.h"
#include "common/ui/app_state.h"
#include "common/ui/control_ids.h"
#include "platform/registry.h"

namespace {

constexpr DWORD kEnumNameUnits = 260;

// Appends a backslash and name to path (256 units); false, with path
// unchanged, when the result would not fit.
bool AppendComponent(WCHAR* path, const WCHAR* name) {
  if (TextLength(path) + 1 + TextLength(name) + 1 > kPathUnits) return false;
  AppendText(path, kPathUnits, u"\\");
  AppendText(path, kPathUnits, name);
  return true;
}

}  // namespace

int FillSubkeys(HWND window, HTREEITEM item, HKEY root, WCHAR* keyPath) {
  // An item whose key cannot be named keeps its button, as a key that
  // cannot be opened does.
  if (root == nullptr) return 0;
  HKEY key = root;
  const bool opened = keyPath[0] != 0;
  if (opened && RegOpenKeyExW(root, keyPath, 0, 0, &key) != ERROR_SUCCESS) return 0;

  int inserted = 0;
  WCHAR name[kEnumNameUnits];
  for (DWORD i = 0;; ++i) {
    DWORD nameUnits = kEnumNameUnits;
    if (RegEnumKeyExW(key, i, name, &nameUnits, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    const DWORD subkeys = CountSubkeys(root, keyPath, name);
    InsertKeyItem(window, item, name, 0, subkeys != 0 ? 1 : 0);
    ++inserted;
  }

  if (opened) RegCloseKey(key);
  if (inserted > 0) return inserted;

  TVITEMW noChildren = {};
  noChildren.mask = TVIF_CHILDREN;
  noChildren.hItem = item;
  noChildren.cChildren = 0;
  SendMessageW(GetDlgItem(window, kKeyTreeId), TVM_SETITEMW, 0,
               reinterpret_cast<LPARAM>(&noChildren));
  return 0;
}

DWORD CountSubkeys(HKEY root, WCHAR* keyPath, const WCHAR* name) {
  const int length = TextLength(keyPath);
  // A key whose path does not fit cannot be opened by any command: it gets
  // no expand button.
  if (!AppendComponent(keyPath, name)) return 0;

  DWORD subkeys = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, keyPath, 0, 0, &key) == ERROR_SUCCESS) {
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      subkeys = 0;
    }
    RegCloseKey(key);
  }

  keyPath[length] = 0;
  return subkeys;
}

void GetItemKey(HWND window, HTREEITEM item, HKEY* root, WCHAR* path) {
  HWND tree = GetDlgItem(window, kKeyTreeId);
  HTREEITEM parent = reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));

  WCHAR text[kPathUnits] = {};
  TVITEMW read = {};
  read.hItem = item;
  read.pszText = text;
  read.cchTextMax = kPathUnits;

  if (parent != nullptr) {
    GetItemKey(window, parent, root, path);
    if (*root == nullptr) return;  // the parent names no key
    read.mask = TVIF_TEXT;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
    // A cut path would name another key: the item names none.
    if (!AppendComponent(path, text)) *root = nullptr;
    return;
  }

  path[0] = 0;
  read.mask = TVIF_TEXT | TVIF_PARAM;
  if (SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read))) {
    *root = reinterpret_cast<HKEY>(read.lParam);
  }
}
