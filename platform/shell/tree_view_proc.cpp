// The window procedure of "SysTreeView32": decodes the messages and hands
// them to the control.
#include "platform/shell/tree_view_control.h"

namespace shell {
namespace {

// The control builds its widget first and is then moved into the record, which owns it from there
// on; the widget pointer goes back to the caller.
QWidget* CreateTreeWidget(WindowRecord& record, QWidget* parent) {
  auto control = std::make_unique<TreeControl>(record.handle, record.style);
  QWidget* widget = control->CreateWidget(parent);
  record.data = std::move(control);
  return widget;
}

// Unpacks wParam and lParam into typed calls. Messages that carry a structure check its pointer
// first and answer 0 or FALSE for null.
LRESULT HandleTreeMessage(TreeControl& tree, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TVM_INSERTITEMW: {
      const auto* insert = reinterpret_cast<const TVINSERTSTRUCTW*>(lParam);
      return insert ? reinterpret_cast<LRESULT>(tree.InsertItem(*insert)) : 0;
    }
    case TVM_DELETEITEM:
      return tree.DeleteItem(reinterpret_cast<HTREEITEM>(lParam));
    case TVM_EXPAND:
      return tree.Expand(reinterpret_cast<HTREEITEM>(lParam), wParam);
    case TVM_SELECTITEM:
      // Scrolling an item to the top leaves the selection alone. Of the remaining actions only
      // TVGN_CARET selects; others answer FALSE.
      if (wParam == TVGN_FIRSTVISIBLE) return tree.ScrollToTop(reinterpret_cast<HTREEITEM>(lParam));
      if (wParam != TVGN_CARET) return FALSE;
      return tree.SelectItem(reinterpret_cast<HTREEITEM>(lParam));
    case TVM_GETNEXTITEM:
      return reinterpret_cast<LRESULT>(tree.NextItem(wParam, reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_GETITEMW: {
      auto* item = reinterpret_cast<TVITEMW*>(lParam);
      return item ? tree.GetItem(*item) : FALSE;
    }
    case TVM_SETITEMW: {
      const auto* item = reinterpret_cast<const TVITEMW*>(lParam);
      return item ? tree.SetItem(*item) : FALSE;
    }
    case TVM_GETCOUNT:
      return static_cast<LRESULT>(tree.Items().Count());
    case TVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      // By Win32 convention the caller stores the item handle at the start of the rectangle, so
      // the same memory is both input and output and no handle is passed separately.
      return rect ? tree.GetItemRect(wParam != 0, *rect) : FALSE;
    }
    case TVM_SETIMAGELIST:
      // Only the normal image list is supported; a request for another kind answers 0 and changes
      // nothing.
      if (wParam != TVSIL_NORMAL) return 0;
      return reinterpret_cast<LRESULT>(tree.SetImageList(reinterpret_cast<HIMAGELIST>(lParam)));
    case TVM_EDITLABELW:
      return reinterpret_cast<LRESULT>(tree.EditLabel(reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_ENDEDITLABELNOW:
      return tree.EndEditLabelNow(wParam != 0);
    default:
      return 0;
  }
}

bool IsTreeMessage(UINT message) {
  // The upper bound is exclusive: with TV_FIRST at 0x1100 the range is 0x1100 to 0x11FF. A message
  // in it that the switch does not know answers 0 and does not reach DefWindowProcW.
  return message >= TV_FIRST && message < TV_FIRST + 0x100;
}

LRESULT TreeViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TreeControl* tree = FindTreeControl(window);
  if (tree == nullptr || !IsTreeMessage(message)) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  try {
    return HandleTreeMessage(*tree, message, wParam, lParam);
  } catch (...) {
    // Nothing may escape into the application: a failure is a zero result.
    return 0;
  }
}

}  // namespace

const ControlClass& TreeViewClass() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const ControlClass treeClass{WC_TREEVIEWW, &CreateTreeWidget, &TreeViewProc};
  return treeClass;
}

}  // namespace shell
