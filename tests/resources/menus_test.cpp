// Menus, menu bars and the string resources of the bar labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/menus.h"
#include "resources/resources.h"
#include "tests/resources/template_queries.h"

namespace {

// An expected menu item: a command (id and text), a separator (no text) or
// a popup (text and items).
struct Expected {
  // Zero for separators and popups. ExpectItems compares it for commands, requires zero of a
  // separator and does not look at a popup's id.
  UINT id;
  const WCHAR* text;
  std::vector<Expected> items;
  // Tells a popup from a command, since both have a text; it is tested before the null text that
  // marks a separator.
  bool popup = false;
};

Expected Command(UINT id, const WCHAR* text) { return {id, text, {}, false}; }
Expected Separator() { return {0, nullptr, {}, false}; }
Expected Popup(const WCHAR* text, std::vector<Expected> items) {
  return {0, text, std::move(items), true};
}

// Compares one level of a menu and calls itself for each popup. A fatal failure leaves only the
// current level: the caller goes on with its next item, so one run can report faults in several
// popups.
void ExpectItems(const MenuItemTemplate* items, std::size_t count,
                 const std::vector<Expected>& expected, const std::string& where) {
  // The counts must agree before the loop, because the same index is used in both lists.
  ASSERT_EQ(count, expected.size()) << where;
  for (std::size_t i = 0; i < count; ++i) {
    const MenuItemTemplate& item = items[i];
    const Expected& want = expected[i];
    // Builds the path shown with a failure, such as "menu 102 > Edit > New".
    const std::string here = where + " > " + (want.text ? Narrow(want.text) : "separator");
    SCOPED_TRACE(here);
    // For a separator both texts are null, which SameText counts as equal.
    EXPECT_TRUE(SameText(item.text, want.text)) << Narrow(item.text);
    if (want.popup) {
      // Only the two bits that decide the kind of item are compared; other flags may be set
      // without failing the test.
      EXPECT_EQ(item.flags & (MF_POPUP | MF_SEPARATOR), MF_POPUP);
      ASSERT_NE(item.popupItems, nullptr);
      ExpectItems(item.popupItems, item.popupCount, want.items, here);
    } else if (want.text == nullptr) {
      EXPECT_EQ(item.flags & (MF_POPUP | MF_SEPARATOR), MF_SEPARATOR);
      EXPECT_EQ(item.id, 0u);
    } else {
      // The grayed bit joins the mask here, so a command that starts out disabled fails.
      EXPECT_EQ(item.flags & (MF_POPUP | MF_SEPARATOR | MF_GRAYED), 0u) << "a plain, enabled item";
      EXPECT_EQ(item.id, want.id);
      EXPECT_EQ(item.popupCount, 0u);
    }
  }
}

struct MenuCase {
  int id;
  std::vector<Expected> items;
};

// The order of the items matters, as ExpectItems compares by position. The top-level order of menu
// 102 also gives the popup indexes in BarCases: File is 0, Help is 3.
std::vector<MenuCase> MenuCases() {
  return {
      {102,
       {Popup(u"File", {Command(40006, u"Import"), Command(40007, u"Export"),
                        Command(40008, u"Exit")}),
        Popup(u"Edit",
              {Command(40070, u"Undo"), Command(40071, u"Redo"), Separator(),
               Popup(u"New", {Command(40013, u"Key"), Command(40014, u"String Value"),
                              Command(40015, u"Multi Line String Value"),
                              Command(40016, u"Binary Value"), Command(40017, u"DWORD Value")}),
               Separator(), Command(40020, u"Delete"), Command(40021, u"Rename"), Separator(),
               Command(40022, u"Find Next"), Command(40023, u"Find"), Separator(),
               Command(40043, u"Copy"), Command(40044, u"Paste")}),
        Popup(u"View",
              {Popup(u"Arrange", {Command(40031, u"Arrange By Name"),
                                  Command(40032, u"Arrange By Data"),
                                  Command(40042, u"Arrange By Type")}),
               Separator(), Command(40033, u"Refresh"), Separator(),
               Command(40041, u"Show Path"), Command(40072, u"Go To Key..."), Separator(),
               Popup(u"Favorites", {Command(40073, u"Add to Favorites"),
                                    Command(40074, u"Remove from Favorites")})}),
        Popup(u"Help", {Command(40003, u"About"), Command(40052, u"How to Use")})}},
      {170,
       {Popup(u"Context", {Command(40057, u"New"), Command(40058, u"Delete"),
                           Command(40060, u"Rename"), Separator(), Command(40061, u"Copy"),
                           Command(40062, u"Paste")})}},
      {115, {Command(40034, u"Done"), Command(40037, u"Cancel")}},
      {157, {Command(65535, u"OK")}},
  };
}

TEST(Menus, EachMenuHasItsItemsInOrder) {
  for (const MenuCase& c : MenuCases()) {
    const MenuTemplate* menu = FindMenuTemplate(&HivepadResources, c.id);
    ASSERT_NE(menu, nullptr) << c.id;
    ExpectItems(menu->items, menu->count, c.items, "menu " + std::to_string(c.id));
  }
}

// With the test above finding four different ids, a count of four leaves no room for another menu.
// The second check shows that looking up an absent id gives null.
TEST(Menus, TheTableHoldsJustTheFourMenus) {
  ASSERT_EQ(HivepadResources.menuCount, 4u);
  EXPECT_EQ(FindMenuTemplate(&HivepadResources, 139), nullptr);
}

// Gathers the ids of commands at every depth. A popup's own id is passed over, and so are
// separators, whose id is 0.
void CollectIds(const MenuItemTemplate* items, std::size_t count, std::vector<UINT>* ids) {
  for (std::size_t i = 0; i < count; ++i) {
    if (items[i].flags & MF_POPUP) {
      CollectIds(items[i].popupItems, items[i].popupCount, ids);
    } else if (items[i].id != 0) {
      ids->push_back(items[i].id);
    }
  }
}

// A command reached from two places would be ambiguous to the dispatch.
TEST(Menus, NoCommandIdAppearsTwiceInAMenu) {
  for (std::size_t m = 0; m < HivepadResources.menuCount; ++m) {
    // The list starts afresh for each menu, so two menus may share an id.
    std::vector<UINT> ids;
    CollectIds(HivepadResources.menus[m].items, HivepadResources.menus[m].count, &ids);
    // Sorting puts equal ids side by side, where adjacent_find sees them; it returns the end when
    // there is no such pair.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end())
        << "menu " << HivepadResources.menus[m].id;
  }
}

struct ButtonCase {
  int commandId;
  int stringId;
  const WCHAR* label;
  BYTE style;
  // Position among the top-level items of the bar's menu, or -1 for a button that opens no popup.
  int popupIndex;
};

// The one id finds the bar and is also the id its menu must have.
struct BarCase {
  int id;
  std::vector<ButtonCase> buttons;
};

// Menu 170 has no entry because no bar is expected for it. For 157 the button carries IDOK while
// the menu's item carries 65535, so each table is checked against its own number.
std::vector<BarCase> BarCases() {
  constexpr BYTE dropDown = TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE;
  constexpr BYTE button = TBSTYLE_BUTTON | TBSTYLE_AUTOSIZE;
  return {
      {102,
       {{40005, 40011, u"File", dropDown, 0},
        {40009, 40026, u"Edit", dropDown, 1},
        {40024, 40050, u"View", dropDown, 2},
        {40054, 40056, u"Help", dropDown, 3}}},
      {115, {{40034, 40036, u"Done", button, -1}, {40037, 40039, u"Cancel", button, -1}}},
      {157, {{IDOK, 40047, u"OK", button, -1}}},
  };
}

// Follows each button through three tables: the bar gives the label's string id, the string table
// its text, and the menu the popup at the button's index.
TEST(MenuBars, EachBarHasItsButtonsLabelsAndPopups) {
  for (const BarCase& c : BarCases()) {
    SCOPED_TRACE(c.id);
    const MenuBarTemplate* bar = FindMenuBarTemplate(&HivepadResources, c.id);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->menuId, c.id);
    const MenuTemplate* menu = FindMenuTemplate(&HivepadResources, bar->menuId);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(bar->count, c.buttons.size());
    for (std::size_t i = 0; i < bar->count; ++i) {
      const MenuBarButtonTemplate& button = bar->buttons[i];
      const ButtonCase& want = c.buttons[i];
      SCOPED_TRACE(want.commandId);
      EXPECT_EQ(button.commandId, want.commandId);
      EXPECT_EQ(button.labelStringId, want.stringId);
      // A string id that is not in the table gives null, which fails here because the expected
      // label is never null.
      EXPECT_TRUE(SameText(FindStringResource(&HivepadResources, button.labelStringId),
                           want.label));
      EXPECT_EQ(button.state, TBSTATE_ENABLED);
      EXPECT_EQ(button.style, want.style);
      EXPECT_EQ(button.popupIndex, want.popupIndex);
      // The sign is tested before the cast below, which would turn -1 into a huge index.
      if (want.popupIndex >= 0) {
        // The button opens the popup of the same name.
        ASSERT_LT(static_cast<std::size_t>(want.popupIndex), menu->count);
        const MenuItemTemplate& popup = menu->items[want.popupIndex];
        EXPECT_NE(popup.flags & MF_POPUP, 0u);
        EXPECT_TRUE(SameText(popup.text, want.label));
      }
    }
  }
}

// Unlike the bar test, this one goes through every bar in the resources, so a bar missing from
// BarCases still has its labels checked. The last line shows that an unknown id gives null.
TEST(Strings, EveryStringIdIsUniqueAndEveryBarLabelResolves) {
  std::vector<int> ids;
  for (std::size_t i = 0; i < HivepadResources.stringCount; ++i) {
    ids.push_back(HivepadResources.strings[i].id);
    EXPECT_NE(HivepadResources.strings[i].text, nullptr);
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  for (std::size_t b = 0; b < HivepadResources.menuBarCount; ++b) {
    const MenuBarTemplate& bar = HivepadResources.menuBars[b];
    for (std::size_t i = 0; i < bar.count; ++i) {
      EXPECT_NE(FindStringResource(&HivepadResources, bar.buttons[i].labelStringId), nullptr);
    }
  }
  EXPECT_EQ(FindStringResource(&HivepadResources, 40012), nullptr);
}

}  // namespace
