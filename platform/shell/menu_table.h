// Internal to the shell: the records behind HMENU handles.
#pragma once

#include <string>
#include <vector>

#include "platform/menus.h"

namespace shell {

struct MenuItemRecord {
  UINT id = 0;
  std::u16string text;
  UINT flags = 0;        // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED
  HMENU popup = nullptr; // MF_POPUP: the popup's own record
};

struct MenuRecord {
  HMENU handle = nullptr;
  std::vector<MenuItemRecord> items;
};

// Null for unknown and destroyed menus.
MenuRecord* FindMenu(HMENU menu);
// A new empty menu with a fresh handle.
MenuRecord& AddMenu();
// Destroys the menu and its popups.
bool DestroyMenuTree(HMENU menu);
void DestroyAllMenus();

// The item with the command id, in the menu or any of its popups
// (depth first); null when absent.
MenuItemRecord* FindMenuCommand(HMENU menu, UINT id);

inline bool IsItemGrayed(const MenuItemRecord& item) {
  return (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
}

}  // namespace shell
