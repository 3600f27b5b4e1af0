// WM_COMMAND and WM_NOTIFY of the main window, routed through their tables.
#include "app/command_aliases.h"
#include "app/dispatch_tables.h"
#include "app/main_window.h"
#include "app/registry_access.h"

// The alias is resolved first, so the read-only check and the tables see the Edit menu's id:
// IDC_CONTEXT_DELETE is refused, or handled, as IDC_DELETE.
LRESULT OnCommand(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
  const UINT commandId = ResolveCommandAlias(LOWORD(wParam));
  const UINT notifyCode = HIWORD(wParam);
  // One check for every command that changes the registry.
  if (CommandChangesRegistry(commandId) && RefuseChangeWhileReadOnly(window)) return 0;
  // A matching row ends the search even when its handler is null, so an id listed here does not
  // reach the two tables below.
  for (const CommandRow& row : CommandTable) {
    if (row.commandId != commandId) continue;
    return row.handler != nullptr ? row.handler(window, commandId, lParam, notifyCode) : 0;
  }
  for (const CommandRow& row : ContextCommandTable) {
    if (row.commandId == commandId) return row.handler(window, commandId, lParam, notifyCode);
  }
  for (const CommandRangeRow& row : CommandRangeTable) {
    if (commandId >= row.firstId && commandId <= row.lastId) {
      return row.handler(window, commandId, lParam, notifyCode);
    }
  }
  return 0;
}

LRESULT OnNotify(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
  auto* record = reinterpret_cast<NMHDR*>(lParam);
  if (record == nullptr) return 0;
  // Rows are matched by wParam, the sending control's id; notifications from other controls get 0.
  for (const NotifyRow& row : NotifyTable) {
    if (row.controlId != wParam) continue;
    return row.handler(window, wParam, record->hwndFrom, record);
  }
  return 0;
}
