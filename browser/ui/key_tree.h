// The key tree: the registry as a tree of keys under the four roots, read
// lazily as items expand, and the current selection every command works on.
#pragma once

#include "common/ui/handler_forms.h"
#include "platform/controls.h"
#include "platform/win_types.h"

// Creates the tree (control id 2) in window; null when it cannot be made.
HWND CreateKeyTree(HWND window, const RECT* rect);
// Inserts a key item, sorted among its siblings; the new item.
HTREEITEM InsertKeyItem(HWND window, HTREEITEM parent, const WCHAR* text, LPARAM param,
                        int hasChildren);
// Inserts the subkeys of the key at keyPath (256 units) below item; their
// number. An item without subkeys loses its expand button.
int FillSubkeys(HWND window, HTREEITEM item, HKEY root, WCHAR* keyPath);
// The number of subkeys of keyPath\name. keyPath is a 256-unit buffer that
// is used to build the path and is left as it was; 0 when the path would not
// fit or the key cannot be read.
DWORD CountSubkeys(HKEY root, WCHAR* keyPath, const WCHAR* name);
// The item's root handle and key path (256 units). root is left untouched
// when the top-level item cannot be read, and set to null when the item's
// path does not fit 256 units: either way the item names no key.
void GetItemKey(HWND window, HTREEITEM item, HKEY* root, WCHAR* path);

LRESULT OnKeyTreeNotify(HWND window, UINT_PTR controlId, HWND from, NMHDR* record);

// Commands: View > Refresh and View > Show Path.
LRESULT RefreshTree(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
LRESULT ShowPath(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
