// Menus built from the program's menu resources.
#include "platform/menus.h"

#include "platform/resource_module.h"
#include "platform/shell/menu_table.h"

namespace shell {
namespace {

constexpr int kMaxMenuDepth = 16;  // a resource that nests deeper is broken

// Adds the menu's record first, builds the items in a local list, calling itself for each popup,
// and stores the list at the end. The top menu has depth 0, so popups are built down to depth 16;
// a popup item in a menu at that depth keeps its MF_POPUP flag but has a null handle.
HMENU BuildMenu(const MenuItemTemplate* items, std::size_t count, int depth) {
  MenuRecord& menu = AddMenu();
  const HMENU handle = menu.handle;
  std::vector<MenuItemRecord> built;
  for (std::size_t i = 0; items != nullptr && i < count; ++i) {
    const MenuItemTemplate& source = items[i];
    MenuItemRecord item;
    item.id = source.id;
    item.text = source.text != nullptr ? source.text : u"";
    item.flags = source.flags;
    if ((source.flags & MF_POPUP) != 0) {
      // A popup item opens a menu and stands for no command, so the id in the resource is dropped.
      item.id = 0;
      if (depth < kMaxMenuDepth) {
        item.popup = BuildMenu(source.popupItems, source.popupCount, depth + 1);
      }
    }
    built.push_back(std::move(item));
  }
  // Looked up again: building the popups added records.
  FindMenu(handle)->items = std::move(built);
  return handle;
}

MenuItemRecord* FindItem(HMENU menu, UINT item, UINT flags) {
  // Without MF_BYPOSITION, item is a command id and the search goes down into the popups. With it,
  // item is a zero-based position in this menu alone.
  if ((flags & MF_BYPOSITION) != 0) {
    MenuRecord* record = FindMenu(menu);
    if (record == nullptr || item >= record->items.size()) return nullptr;
    return &record->items[item];
  }
  return FindMenuCommand(menu, item);
}

// Goes on after a match and into each popup, so all items sharing the command change together.
// state may hold only MF_GRAYED and MF_DISABLED, since it is merged into the flags as it is.
void SetGrayed(HMENU menu, UINT id, UINT state) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr) return;
  for (MenuItemRecord& item : record->items) {
    if ((item.flags & (MF_POPUP | MF_SEPARATOR)) == 0 && item.id == id) {
      // Both bits are cleared before the new ones go in, and the others stay: a checked, grayed
      // item given state 0 is enabled and still checked.
      item.flags = (item.flags & ~(MF_GRAYED | MF_DISABLED)) | state;
    }
    if (item.popup != nullptr) SetGrayed(item.popup, id, state);
  }
}

}  // namespace
}  // namespace shell

HMENU LoadMenuW(HINSTANCE instance, const WCHAR* name) {
  // MAKEINTRESOURCEW puts a number in the pointer itself, so name is read as a value and never
  // dereferenced.
  const auto value = reinterpret_cast<std::uintptr_t>(name);
  if (value == 0 || value > 0xFFFF) return nullptr;  // menus are found by number
  const MenuTemplate* found = FindMenuTemplate(instance, static_cast<int>(value));
  if (found == nullptr) return nullptr;
  // The caller owns the new menu and ends it with DestroyMenu; each load builds a separate copy.
  return shell::BuildMenu(found->items, found->count, 0);
}

HMENU GetSubMenu(HMENU menu, int position) {
  const shell::MenuRecord* record = shell::FindMenu(menu);
  if (record == nullptr || position < 0 ||
      static_cast<std::size_t>(position) >= record->items.size()) {
    return nullptr;
  }
  // Null as well for an item that opens no popup.
  return record->items[static_cast<std::size_t>(position)].popup;
}

int GetMenuItemCount(HMENU menu) {
  const shell::MenuRecord* record = shell::FindMenu(menu);
  // An unknown menu gives -1, which tells it apart from an empty one with 0.
  return record != nullptr ? static_cast<int>(record->items.size()) : -1;
}

int EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  shell::MenuItemRecord* found = shell::FindItem(menu, item, enable);
  if (found == nullptr) return -1;
  // Read before the change. With several items for one command, this is the state of the first one
  // found, depth first.
  const int previous = static_cast<int>(found->flags & (MF_GRAYED | MF_DISABLED));
  const UINT state = enable & (MF_GRAYED | MF_DISABLED);
  if ((enable & MF_BYPOSITION) != 0) {
    found->flags = (found->flags & ~(MF_GRAYED | MF_DISABLED)) | state;
  } else {
    // Every item with the command, wherever it sits.
    shell::SetGrayed(menu, item, state);
  }
  return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  const shell::MenuItemRecord* found = shell::FindItem(menu, item, flags);
  if (found == nullptr) return static_cast<UINT>(-1);
  // An enabled, unchecked command gives 0, so failure has to be the separate value -1.
  return found->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
}

BOOL ModifyMenuW(HMENU menu, UINT item, UINT flags, UINT_PTR newId, const WCHAR* text) {
  shell::MenuItemRecord* found = shell::FindItem(menu, item, flags);
  // Only plain commands can be changed. When found by command, just the first match changes,
  // unlike in EnableMenuItem.
  if (found == nullptr || (found->flags & (MF_POPUP | MF_SEPARATOR)) != 0) return FALSE;
  found->id = static_cast<UINT>(newId);
  found->text = text != nullptr ? text : u"";
  // flags describes the whole new state: leaving out MF_CHECKED unchecks the item. MF_BYPOSITION
  // only says how to find it and is masked out.
  found->flags = (found->flags & ~(MF_GRAYED | MF_DISABLED | MF_CHECKED)) |
                 (flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED));
  return TRUE;
}

BOOL DestroyMenu(HMENU menu) { return shell::DestroyMenuTree(menu) ? TRUE : FALSE; }

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, const WCHAR* text) {
  shell::MenuRecord* record = shell::FindMenu(menu);
  // Popups cannot be added this way; they come from menu resources through BuildMenu.
  if (record == nullptr || (flags & MF_POPUP) != 0) return FALSE;
  shell::MenuItemRecord item;
  item.flags = flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_CHECKED);
  // A separator keeps id 0 and empty text, whatever the caller passed.
  if ((flags & MF_SEPARATOR) == 0) {
    item.id = static_cast<UINT>(id);
    item.text = text != nullptr ? text : u"";
  }
  record->items.push_back(std::move(item));
  return TRUE;
}

namespace shell {
namespace {

// Removes the first item with the command, from the menu or its popups.
bool DeleteCommandItem(HMENU menu, UINT id) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr) return false;
  for (std::size_t i = 0; i < record->items.size(); ++i) {
    const MenuItemRecord& item = record->items[i];
    if ((item.flags & (MF_POPUP | MF_SEPARATOR)) == 0 && item.id == id) {
      // The erase ends the life of the item reference and shifts the later items, so the function
      // returns at once.
      record->items.erase(record->items.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
    if (item.popup != nullptr && DeleteCommandItem(item.popup, id)) return true;
  }
  return false;
}

}  // namespace
}  // namespace shell

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
  if ((flags & MF_BYPOSITION) == 0) return shell::DeleteCommandItem(menu, item) ? TRUE : FALSE;
  shell::MenuRecord* record = shell::FindMenu(menu);
  if (record == nullptr || item >= record->items.size()) return FALSE;
  // Copied out first, because the erase destroys the item that holds it.
  const HMENU popup = record->items[item].popup;
  record->items.erase(record->items.begin() + static_cast<std::ptrdiff_t>(item));
  // The popup has its own record in the table, which would otherwise outlive the item that led to
  // it.
  if (popup != nullptr) shell::DestroyMenuTree(popup);
  return TRUE;
}

HMENU CreatePopupMenu() { return shell::AddMenu().handle; }

UINT GetMenuItemID(HMENU menu, int position) {
  const shell::MenuRecord* record = shell::FindMenu(menu);
  if (record == nullptr || position < 0 ||
      static_cast<std::size_t>(position) >= record->items.size()) {
    return static_cast<UINT>(-1);
  }
  const shell::MenuItemRecord& item = record->items[static_cast<std::size_t>(position)];
  if ((item.flags & MF_POPUP) != 0) return static_cast<UINT>(-1);
  // The 0 is given explicitly because a separator built from a resource keeps whatever id the
  // resource had.
  return (item.flags & MF_SEPARATOR) != 0 ? 0 : item.id;
}

int GetMenuStringW(HMENU menu, UINT item, WCHAR* text, int max, UINT flags) {
  const shell::MenuItemRecord* found = shell::FindItem(menu, item, flags);
  if (found == nullptr) return 0;
  const int length = static_cast<int>(found->text.size());
  // Without a buffer the call only measures, giving the full length without the terminator.
  if (text == nullptr || max <= 0) return length;
  // One place is kept for the terminator: a text of 10 with max 5 copies 4 characters, ends them
  // at text[4] and returns 4.
  const int copied = length < max - 1 ? length : max - 1;
  for (int i = 0; i < copied; ++i) text[i] = found->text[static_cast<std::size_t>(i)];
  text[copied] = 0;
  return copied;
}
