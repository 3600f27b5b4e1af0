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

void ApplySortRequests(HWND list) {
  for (int column = 0; column < 3; ++column) {
    if (AppState.SortRequest[column] == 1) {
      SendMessageW(list, LVM_SORTITEMS, static_cast<WPARAM>(column),
                   reinterpret_cast<LPARAM>(&CompareValueRows));
      AppState.SortRequest[column] = 0;
    }
  }
}

namespace {

LRESULT Arrange(int column) {
  AppState.SortRequest[column] = 1;
  // The list sends no notification of its own until it is touched.
  ApplySortRequests(AppState.ValueList);
  return 0;
}

}  // namespace

LRESULT ArrangeByName(HWND, UINT, LPARAM, UINT) { return Arrange(0); }
LRESULT ArrangeByData(HWND, UINT, LPARAM, UINT) { return Arrange(1); }
LRESULT ArrangeByType(HWND, UINT, LPARAM, UINT) { return Arrange(2); }
