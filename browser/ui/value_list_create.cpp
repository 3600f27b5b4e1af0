/*
 * Builds the value list as a child of the given window: a report-style list view with three equal
 * columns and small images. Columns and images are sent to the finished control, and its handle
 * then goes into AppState.ValueList, where FirstSelectedRow reads it.
 */
#include "browser/ui/value_list.h"
#include "common/ui/app_state.h"
#include "common/ui/control_ids.h"
#include "resources/resource_ids.h"

namespace {

// The order is shared with other code: InsertValueRow fills sub-items 1 and 2 as data and type,
// and CompareValueRows sorts by the same indexes.
const WCHAR* const kColumnTitles[3] = {u"Name", u"Data", u"Type"};

}  // namespace

HWND CreateValueList(HWND window, const RECT* rect) {
  // The list class exists only once it is registered.
  const INITCOMMONCONTROLSEX classes = {8, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);

  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LVS_REPORT | LVS_EDITLABELS;
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", style, rect->left, rect->top,
                              rect->right - rect->left, rect->bottom - rect->top, window,
                              reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(kValueListId)),
                              AppState.Instance, nullptr);

  if (!IsWindow(list)) return nullptr;

  RECT client = {};
  GetClientRect(window, &client);
  // The width comes from the parent's client area, not from rect, and rounds down: 320 pixels give
  // 106 a column.
  const int columnWidth = (client.right - client.left) / 3;
  for (int i = 0; i < 3; ++i) {
    LVCOLUMNW column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | LVCF_ORDER;
    column.fmt = LVCFMT_LEFT;
    column.cx = columnWidth;
    column.pszText = const_cast<WCHAR*>(kColumnTitles[i]);
    column.iSubItem = i;
    column.iOrder = i;
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i),
                 reinterpret_cast<LPARAM>(&column));
  }

  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLORDDB, 4, 0);
  if (images != nullptr) {
    ImageList_Add(images, LoadBitmapW(AppState.Instance, MAKEINTRESOURCEW(IDB_ITEM_IMAGES)),
                  nullptr);
    // Without LVS_SHAREIMAGELISTS in its style the list view owns these images and destroys them
    // with itself.
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
  }

  AppState.ValueList = list;
  return list;
}
