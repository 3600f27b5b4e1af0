// Makes the common control classes available: until InitCommonControlsEx
// asks for them, windows of these classes cannot be created.
#include "platform/controls.h"
#include "platform/shell/list_view_control.h"
#include "platform/shell/tree_view_control.h"

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  if (init->dwICC & ICC_TREEVIEW_CLASSES) shell::RegisterControlClass(shell::TreeViewClass());
  if (init->dwICC & ICC_LISTVIEW_CLASSES) shell::RegisterControlClass(shell::ListViewClass());
  return TRUE;
}
