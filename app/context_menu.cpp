/*
 * Shows the context menu at the point of a right button press and translates its commands into
 * those of the Edit menu. Before the popup opens, the gray state of its items is copied from the
 * main menu. A choice arrives later as WM_COMMAND: most ids are swapped by ResolveCommandAlias,
 * while New runs ShowNewPopup from ContextCommandTable. That handler depends on the point the
 * button press left in AppState.
 */
#include "app/command_aliases.h"
#include "app/main_window.h"
#include "common/ui/app_state.h"
#include "platform/menus.h"
#include "resources/resource_ids.h"

namespace {

struct CommandAlias {
  UINT contextId;
  UINT commandId;
};

const CommandAlias kContextAliases[] = {
    {IDC_CONTEXT_DELETE, IDC_DELETE},
    {IDC_CONTEXT_RENAME, IDC_RENAME},
    {IDC_CONTEXT_COPY, IDC_COPY},
    {IDC_CONTEXT_PASTE, IDC_PASTE},
};

constexpr UINT kPopupAtPoint = TPM_LEFTALIGN | TPM_BOTTOMALIGN;

HMENU MainMenu() {
  return reinterpret_cast<HMENU>(SendMessageW(AppState.MainMenuBar, SHCMBM_GETMENU, 0, 0));
}

// The context menu offers a command only when the Edit menu does.
void MirrorGrayedItem(HMENU mainMenu, UINT commandId, UINT contextId) {
  const UINT state = GetMenuState(mainMenu, commandId, MF_BYCOMMAND);
  // A command missing from the main menu, for which GetMenuState returns -1, counts as grayed.
  const bool grayed = state == static_cast<UINT>(-1) || (state & MF_GRAYED) != 0;
  EnableMenuItem(AppState.ContextMenu, contextId, grayed ? MF_GRAYED : MF_ENABLED);
}

// The innermost popup of menu that holds the command, found by the command
// rather than by position, so that items added above it change nothing.
HMENU PopupHolding(HMENU menu, UINT commandId) {
  const int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    HMENU popup = GetSubMenu(menu, position);
    // A lookup by command also searches nested popups, so this popup may hold the command deeper
    // down. The recursion then narrows it; a null result from there means popup itself holds the
    // item.
    if (popup == nullptr || GetMenuState(popup, commandId, MF_BYCOMMAND) == static_cast<UINT>(-1)) {
      continue;
    }
    HMENU inner = PopupHolding(popup, commandId);
    return inner != nullptr ? inner : popup;
  }
  return nullptr;
}

LRESULT ShowNewPopup(HWND window, UINT, LPARAM, UINT) {
  HMENU mainMenu = MainMenu();
  HMENU newPopup = mainMenu != nullptr ? PopupHolding(mainMenu, IDC_NEW_KEY) : nullptr;
  if (newPopup == nullptr) return 0;
  TrackPopupMenuEx(newPopup, kPopupAtPoint, AppState.ContextMenuPoint.x,
                   AppState.ContextMenuPoint.y, window, nullptr);
  return 0;
}

}  // namespace

const CommandRow ContextCommandTable[kContextCommandCount] = {
    {IDC_CONTEXT_NEW, ShowNewPopup},
};

UINT ResolveCommandAlias(UINT commandId) {
  for (const CommandAlias& alias : kContextAliases) {
    if (alias.contextId == commandId) return alias.commandId;
  }
  return commandId;
}

LRESULT OnRightButtonDown(HWND window, UINT, WPARAM, LPARAM lParam) {
  const auto bits = static_cast<std::uintptr_t>(lParam);
  POINT point = {static_cast<LONG>(LOWORD(bits)), static_cast<LONG>(HIWORD(bits))};
  ClientToScreen(window, &point);
  // Stored before the null check and kept after the popup closes, because ShowNewPopup opens its
  // own popup at the same place.
  AppState.ContextMenuPoint = point;
  if (AppState.ContextMenu == nullptr) return 0;

  // Without a main menu the items keep the state they had.
  if (HMENU mainMenu = MainMenu()) {
    MirrorGrayedItem(mainMenu, IDC_COPY, IDC_CONTEXT_COPY);
    MirrorGrayedItem(mainMenu, IDC_PASTE, IDC_CONTEXT_PASTE);
    MirrorGrayedItem(mainMenu, IDC_DELETE, IDC_CONTEXT_DELETE);
    MirrorGrayedItem(mainMenu, IDC_RENAME, IDC_CONTEXT_RENAME);
  }
  TrackPopupMenuEx(AppState.ContextMenu, kPopupAtPoint, point.x, point.y, window, nullptr);
  return 0;
}
