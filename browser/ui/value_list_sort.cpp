#include "browser/ui/value_list.h"
#include "common/ui/app_state.h"
#include "platform/shell_api.h"

int CompareValueRows(LPARAM first, LPARAM second, LPARAM column) {
  const auto* a = reinterpret_cast<const ValueRow*>(first);
  const auto* b = reinterpret_cast<const ValueRow*>(second);
  if (a == nullptr || b == nullptr) return 0;
  switch (column) {
    case 0:
      return lstrcmpiW(a->Name, b->Name);
    case 1:
      return lstrcmpiW(a->DataText, b->DataText);
    case 2:
      return lstrcmpiW(a->TypeName, b->TypeName);
    default:
      return 0;
  }
}

// The sorts themselves wait for the list's next notification.
// Kept as the device does it: docs/device-behaviours.md, "Deferred Arrange".
LRESULT ArrangeByName(HWND, UINT, LPARAM, UINT) {
  AppState.SortRequest[0] = 1;
  return 0;
}

LRESULT ArrangeByData(HWND, UINT, LPARAM, UINT) {
  AppState.SortRequest[1] = 1;
  return 0;
}

LRESULT ArrangeByType(HWND, UINT, LPARAM, UINT) {
  AppState.SortRequest[2] = 1;
  return 0;
}
