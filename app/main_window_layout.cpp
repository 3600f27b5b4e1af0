/*
 * Splits the main window's client area between the key tree and the value list whenever its size
 * changes. The split percentage is applied to the width on wide screens and to the height on
 * narrow ones, and the list's columns are then built anew from the window's width.
 */
#include "app/main_window.h"
#include "common/ui/app_state.h"
#include "common/ui/control_ids.h"
#include "platform/controls.h"

namespace {

// Screens at least this wide show the tree beside the list.
constexpr int kSideBySideScreenWidth = 480;

const WCHAR* const kColumnTitles[3] = {u"Name", u"Data", u"Type"};

void RebuildColumns(HWND list, int width) {
  LVCOLUMNW column = {};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | LVCF_IMAGE | LVCF_ORDER;
  column.fmt = LVCFMT_LEFT;
  column.cx = width / 3;
  column.iImage = 6;
  for (int i = 0; i < 3; ++i) {
    column.pszText = const_cast<WCHAR*>(kColumnTitles[i]);
    column.iSubItem = i;
    column.iOrder = i;
    // Deleting column i before inserting it at the same index keeps the count at three. On the
    // first layout there is nothing to delete, and that result is not looked at.
    SendMessageW(list, LVM_DELETECOLUMN, static_cast<WPARAM>(i), 0);
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i),
                 reinterpret_cast<LPARAM>(&column));
  }
}

}  // namespace

LRESULT OnSize(HWND window, UINT, WPARAM, LPARAM) {
  HWND tree = GetDlgItem(window, kKeyTreeId);
  HWND list = GetDlgItem(window, kValueListId);
  RECT client = {};
  GetClientRect(window, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;

  if (GetSystemMetrics(SM_CXSCREEN) >= kSideBySideScreenWidth) {
    const int treeWidth = AppState.SplitPercent * width / 100;
    SetWindowPos(tree, nullptr, client.left, client.top, treeWidth, height, SWP_NOZORDER);
    SetWindowPos(list, nullptr, treeWidth, client.top, width - treeWidth, height, SWP_NOZORDER);
  } else {
    // With a split of 40 and a height of 268 the tree gets 107 pixels; the list takes the
    // remaining 161, so rounding leaves no gap.
    const int treeHeight = AppState.SplitPercent * height / 100;
    SetWindowPos(tree, nullptr, client.left, client.top, width, treeHeight, SWP_NOZORDER);
    SetWindowPos(list, nullptr, client.left, treeHeight, width, height - treeHeight,
                 SWP_NOZORDER);
  }

  if (list != nullptr) RebuildColumns(list, width);
  return 0;
}
