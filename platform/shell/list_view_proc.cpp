// The window procedure of "SysListView32": decodes the messages and hands
// them to the control.
#include "platform/shell/list_view_control.h"

namespace shell {
namespace {

QWidget* CreateListWidget(WindowRecord& record, QWidget* parent) {
  auto control = std::make_unique<ListControl>(record.handle, record.style);
  QWidget* widget = control->CreateWidget(parent);
  record.data = std::move(control);
  return widget;
}

int Index(WPARAM wParam) { return static_cast<int>(static_cast<INT_PTR>(wParam)); }

template <typename Record>
Record* RecordOf(LPARAM lParam) {
  return reinterpret_cast<Record*>(lParam);
}

LRESULT HandleListMessage(ListControl& list, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LVM_INSERTCOLUMNW: {
      const auto* column = RecordOf<const LVCOLUMNW>(lParam);
      return column ? list.InsertColumn(Index(wParam), *column) : -1;
    }
    case LVM_DELETECOLUMN:
      return list.DeleteColumn(Index(wParam));
    case LVM_GETCOLUMNWIDTH:
      return list.ColumnWidth(Index(wParam));
    case LVM_GETCOLUMNW: {
      auto* column = RecordOf<LVCOLUMNW>(lParam);
      return column ? list.GetColumn(Index(wParam), *column) : FALSE;
    }
    case LVM_GETCOLUMNCOUNT:
      return list.Model().ColumnCount();
    case LVM_INSERTITEMW: {
      const auto* item = RecordOf<const LVITEMW>(lParam);
      return item ? list.InsertItem(*item) : -1;
    }
    case LVM_SETITEMW: {
      const auto* item = RecordOf<const LVITEMW>(lParam);
      return item ? list.SetItem(*item) : FALSE;
    }
    case LVM_SETITEMTEXTW: {
      const auto* item = RecordOf<const LVITEMW>(lParam);
      return item ? list.SetItemText(Index(wParam), *item) : FALSE;
    }
    case LVM_GETITEMTEXTW: {
      auto* item = RecordOf<LVITEMW>(lParam);
      return item ? list.GetItemText(Index(wParam), *item) : 0;
    }
    case LVM_GETITEMW: {
      auto* item = RecordOf<LVITEMW>(lParam);
      return item ? list.GetItem(*item) : FALSE;
    }
    case LVM_DELETEITEM:
      return list.DeleteItem(Index(wParam));
    case LVM_DELETEALLITEMS:
      return list.DeleteAllItems();
    case LVM_GETITEMCOUNT:
      return list.Model().RowCount();
    case LVM_GETITEMSTATE:
      return static_cast<LRESULT>(list.ItemState(Index(wParam), static_cast<UINT>(lParam)));
    case LVM_SETITEMSTATE: {
      const auto* item = RecordOf<const LVITEMW>(lParam);
      return item ? list.SetItemState(Index(wParam), *item) : FALSE;
    }
    case LVM_GETNEXTITEM:
      return list.NextItem(Index(wParam), lParam);
    case LVM_GETITEMRECT: {
      auto* rect = RecordOf<RECT>(lParam);
      return rect ? list.ItemRect(Index(wParam), *rect) : FALSE;
    }
    case LVM_ENSUREVISIBLE:
      return list.EnsureVisible(Index(wParam));
    case LVM_UPDATE:
      return list.Update(Index(wParam));
    case LVM_SORTITEMS:
      return list.SortItems(static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    case LVM_SETIMAGELIST:
      return reinterpret_cast<LRESULT>(list.SetImageList(wParam, reinterpret_cast<HIMAGELIST>(lParam)));
    case LVM_EDITLABELW:
      return reinterpret_cast<LRESULT>(list.EditLabel(Index(wParam)));
    default:
      return 0;
  }
}

bool IsListMessage(UINT message) { return message >= LVM_FIRST && message < LVM_FIRST + 0x100; }

LRESULT ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ListControl* list = FindListControl(window);
  if (list == nullptr || !IsListMessage(message)) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  try {
    return HandleListMessage(*list, message, wParam, lParam);
  } catch (...) {
    // Nothing may escape into the application: a failure is a zero result.
    return 0;
  }
}

}  // namespace

const ControlClass& ListViewClass() {
  static const ControlClass listClass{WC_LISTVIEWW, &CreateListWidget, &ListViewProc};
  return listClass;
}

}  // namespace shell
