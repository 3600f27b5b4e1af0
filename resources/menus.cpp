// Menus: the main window's four popups (102), the dialogs' Done and Cancel
// (115), the About dialog's OK (157) and the context menu (170).
#include <iterator>

#include "platform/menus.h"
#include "resources/resource_ids.h"
#include "resources/tables.h"

namespace {

constexpr MenuItemTemplate Separator = {0, nullptr, MF_SEPARATOR, nullptr, 0};

// The cast is needed because braces refuse to narrow an int that is not a constant expression to
// UINT, and a parameter never is one.
constexpr MenuItemTemplate Item(int id, const WCHAR* text) {
  return {static_cast<UINT>(id), text, MF_STRING, nullptr, 0};
}

// Takes the array by reference to deduce its length, so each item array has to be defined before
// the menu that holds it. That is why the innermost arrays come first.
template <std::size_t N>
constexpr MenuItemTemplate Popup(const WCHAR* text, const MenuItemTemplate (&items)[N]) {
  // The id is 0 because a popup opens its items and is no command itself.
  return {0, text, MF_POPUP, items, N};
}

const MenuItemTemplate FileItems[] = {
    Item(IDC_IMPORT, u"Import"),
    Item(IDC_EXPORT, u"Export"),
    Item(IDC_EXIT, u"Exit"),
};

// Opened by New in the Edit menu only; New in the context menu is a plain command with its own id.
const MenuItemTemplate NewItems[] = {
    Item(IDC_NEW_KEY, u"Key"),
    Item(IDC_NEW_STRING, u"String Value"),
    Item(IDC_NEW_MULTI_STRING, u"Multi Line String Value"),
    Item(IDC_NEW_BINARY, u"Binary Value"),
    Item(IDC_NEW_DWORD, u"DWORD Value"),
};

// Undo and Redo name their step once the menu opens.
const MenuItemTemplate EditItems[] = {
    Item(IDC_UNDO, u"Undo"),
    Item(IDC_REDO, u"Redo"),
    Separator,
    Popup(u"New", NewItems),
    Separator,
    Item(IDC_DELETE, u"Delete"),
    Item(IDC_RENAME, u"Rename"),
    Separator,
    Item(IDC_FIND_NEXT, u"Find Next"),
    Item(IDC_FIND, u"Find"),
    Separator,
    Item(IDC_COPY, u"Copy"),
    Item(IDC_PASTE, u"Paste"),
};

const MenuItemTemplate ArrangeItems[] = {
    Item(IDC_ARRANGE_BY_NAME, u"Arrange By Name"),
    Item(IDC_ARRANGE_BY_DATA, u"Arrange By Data"),
    Item(IDC_ARRANGE_BY_TYPE, u"Arrange By Type"),
};

// The favorites themselves are added after these two while the program runs.
const MenuItemTemplate FavoritesItems[] = {
    Item(IDC_ADD_FAVORITE, u"Add to Favorites"),
    Item(IDC_REMOVE_FAVORITE, u"Remove from Favorites"),
};

const MenuItemTemplate ViewItems[] = {
    Popup(u"Arrange", ArrangeItems),
    Separator,
    Item(IDC_REFRESH, u"Refresh"),
    Separator,
    Item(IDC_SHOW_PATH, u"Show Path"),
    Item(IDC_GO_TO_KEY, u"Go To Key..."),
    Separator,
    Popup(u"Favorites", FavoritesItems),
};

const MenuItemTemplate HelpItems[] = {
    Item(IDC_ABOUT, u"About"),
    Item(IDC_HOW_TO_USE, u"How to Use"),
};

// The order matters: the buttons of MainBar in menu_bars.cpp name these popups by index, 0 for
// File to 3 for Help. Swapping View and Help here alone would make the View button, index 2, open
// Help.
const MenuItemTemplate MainMenu[] = {
    Popup(u"File", FileItems),
    Popup(u"Edit", EditItems),
    Popup(u"View", ViewItems),
    Popup(u"Help", HelpItems),
};

// Uses the same two ids as the buttons of DialogBar, so menu and bar name the same commands.
const MenuItemTemplate DialogMenu[] = {
    Item(IDC_DONE, u"Done"),
    Item(IDC_CANCEL, u"Cancel"),
};

// This item has an id of its own, while the button of AboutBar uses IDOK.
const MenuItemTemplate AboutMenu[] = {
    Item(IDC_ABOUT_MENU_OK, u"OK"),
};

// These ids are separate from those of the Edit menu, even where the text is the same, so a change
// to an Edit item does not carry over.
const MenuItemTemplate ContextItems[] = {
    Item(IDC_CONTEXT_NEW, u"New"),
    Item(IDC_CONTEXT_DELETE, u"Delete"),
    Item(IDC_CONTEXT_RENAME, u"Rename"),
    Separator,
    Item(IDC_CONTEXT_COPY, u"Copy"),
    Item(IDC_CONTEXT_PASTE, u"Paste"),
};

// The context menu is shown as a popup, so the resource holds just one.
const MenuItemTemplate ContextMenu[] = {
    Popup(u"Context", ContextItems),
};

}  // namespace

// The sizes count top-level entries only, 4 for the main menu and 1 for the context menu; Popup()
// records the length of each nested array. The first three ids also appear in MenuBarTable, while
// the context menu has no bar.
const MenuTemplate MenuTable[4] = {
    {IDM_MAIN_MENU, MainMenu, std::size(MainMenu)},
    {IDM_DIALOG_MENU, DialogMenu, std::size(DialogMenu)},
    {IDM_ABOUT_MENU, AboutMenu, std::size(AboutMenu)},
    {IDM_CONTEXT_MENU, ContextMenu, std::size(ContextMenu)},
};
