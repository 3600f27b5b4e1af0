/*
 * Keeps the table that turns HMENU handles into menu records. A popup is a record of its own,
 * which its parent's item names by handle, so work on a whole tree follows those handles back
 * through the table.
 */
#include "platform/shell/menu_table.h"

#include <cstdint>
#include <map>
#include <memory>

namespace shell {
namespace {

// Menu handles live apart from window handles.
std::uintptr_t nextMenuHandle = 0x40000000;
std::map<std::uintptr_t, std::unique_ptr<MenuRecord>> menus;

}  // namespace

MenuRecord* FindMenu(HMENU menu) {
  auto found = menus.find(reinterpret_cast<std::uintptr_t>(menu));
  return found == menus.end() ? nullptr : found->second.get();
}

MenuRecord& AddMenu() {
  auto record = std::make_unique<MenuRecord>();
  record->handle = reinterpret_cast<HMENU>(nextMenuHandle);
  nextMenuHandle += 0x10;
  // The record stays at the same heap address when its unique_ptr moves into the map, so this
  // reference remains good.
  MenuRecord& added = *record;
  menus.emplace(reinterpret_cast<std::uintptr_t>(added.handle), std::move(record));
  return added;
}

bool DestroyMenuTree(HMENU menu) {
  auto found = menus.find(reinterpret_cast<std::uintptr_t>(menu));
  if (found == menus.end()) return false;
  // Taken out of the table before its popups are visited: the items stay readable, and a handle
  // met again in the tree finds nothing and ends the recursion.
  std::unique_ptr<MenuRecord> record = std::move(found->second);
  menus.erase(found);
  for (const MenuItemRecord& item : record->items) {
    if (item.popup != nullptr) DestroyMenuTree(item.popup);
  }
  return true;
}

void DestroyAllMenus() { menus.clear(); }

MenuItemRecord* FindMenuCommand(HMENU menu, UINT id) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr) return nullptr;
  for (MenuItemRecord& item : record->items) {
    // Popups and separators never match, even when their id equals the one sought.
    if ((item.flags & (MF_POPUP | MF_SEPARATOR)) == 0 && item.id == id) return &item;
    if (item.popup != nullptr) {
      if (MenuItemRecord* inside = FindMenuCommand(item.popup, id)) return inside;
    }
  }
  return nullptr;
}

}  // namespace shell
