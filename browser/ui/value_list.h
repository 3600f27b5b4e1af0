// The value list: the selected key's values in three columns (name, data
// as text, type name), with a copy of every row's texts in AppState's row
// store.
#pragma once

#include "common/ui/handler_forms.h"
#include "platform/controls.h"
#include "platform/win_types.h"

// Creates the list (control id 1) in window; null when it cannot be made.
HWND CreateValueList(HWND window, const RECT* rect);
// Lists the values of root\path (path empty: the root itself), at most the
// row store's 512; 1, or 0 when the key cannot be opened.
int ListValues(HWND window, HKEY root, const WCHAR* path);
// Formats one value and inserts it as row `row`.
void AddValueRow(HWND window, int row, const WCHAR* name, const BYTE* data, DWORD dataBytes,
                 DWORD type);
// Stores the three texts in row `row` of the row store, each cut at 255
// units, and inserts the row into the list.
void InsertValueRow(HWND window, int row, const WCHAR* name, const WCHAR* dataText,
                    const WCHAR* typeName);

LRESULT OnValueListNotify(HWND window, UINT_PTR controlId, HWND from, NMHDR* record);
// Compares the rows behind two list items by column 0 (name), 1 (data) or 2
// (type), ignoring case.
int CompareValueRows(LPARAM first, LPARAM second, LPARAM column);

// Carries out the sorts asked for (AppState.SortRequest), name before data
// before type, and clears the requests.
void ApplySortRequests(HWND list);
// docs/device-behaviours.md, "Sort requests".
// View > Arrange: ask for a sort and carry it out at once, so that the
// list shows the new order without waiting to be touched.
LRESULT ArrangeByName(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
LRESULT ArrangeByData(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
LRESULT ArrangeByType(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);

// The first selected row at or after start, or -1.
int FirstSelectedRow(int start);
