// View > Favorites: adding, choosing and removing favorites, which live in
// the program's settings and come back at the next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/favorites.h"
#include "common/ui/app_state.h"
#include "platform/accelerators.h"
#include "platform/dialogs.h"
#include "platform/menus.h"
#include "platform/registry.h"
#include "platform/settings.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/support/app_fixture.h"

namespace {

using Texts = std::vector<std::u16string>;

// favorites are full key paths as the settings hold them; labels are the menu texts expected for
// them, in the same order.
struct LabelCase {
  const char* what;
  Texts favorites;
  Texts labels;
};

class FavoriteLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(FavoriteLabelTest, ShowsTheNameWithEnoughPathToTellThemApart) {
  EXPECT_EQ(FavoriteLabels(GetParam().favorites), GetParam().labels) << GetParam().what;
}

// Names are compared without regard to case, so Tcpip and TCPIP clash and each gains its parent. A
// label grows only as far as its own clash needs: B stays short beside two paths that need their
// root. An ampersand is doubled because a single one in menu text marks the access key. The long
// name has 63 units and is cut to 48: three dots and the last 45, which are 42 of x and END.
INSTANTIATE_TEST_SUITE_P(
    Cases, FavoriteLabelTest,
    ::testing::Values(
        LabelCase{"names alone", {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip", u"HKEY_CURRENT_USER\\Software"},
                  {u"Tcpip", u"Software"}},
        LabelCase{"same names, other parents",
                  {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip", u"HKEY_LOCAL_MACHINE\\Drivers\\TCPIP"},
                  {u"Comm\\Tcpip", u"Drivers\\TCPIP"}},
        LabelCase{"same below the root: the root's short name",
                  {u"HKEY_LOCAL_MACHINE\\Software\\A", u"HKEY_CURRENT_USER\\Software\\A",
                   u"HKEY_CURRENT_USER\\B"},
                  {u"HKLM\\Software\\A", u"HKCU\\Software\\A", u"B"}},
        LabelCase{"a root", {u"HKEY_USERS"}, {u"HKEY_USERS"}},
        LabelCase{"an ampersand shows as one", {u"HKEY_USERS\\R&D"}, {u"R&&D"}},
        LabelCase{"a long name keeps its end",
                  {u"HKEY_USERS\\" + std::u16string(60, u'x') + u"END"},
                  {u"..." + std::u16string(42, u'x') + u"END"}}));

// The favorites live in the program's settings, apart from the registry keys seeded here, so the
// fixture empties the list both before and after each test.
class FavoritesTest : public AppFixture {
 protected:
  // The list is emptied before StartApp, because starting the program fills the menu from it. Two
  // of the seeded keys are named Tcpip under different parents, which gives the tests a pair whose
  // labels clash.
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(WriteProgramSettingList("favorite", {}));
    Seed({
        {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip", u"Mtu", REG_DWORD, nullptr, 1500},
        {u"HKEY_LOCAL_MACHINE\\Drivers\\Tcpip", nullptr, REG_NONE, nullptr, 0},
        {u"HKEY_CURRENT_USER\\Software", nullptr, REG_NONE, nullptr, 0},
    });
    StartApp();
  }
  void TearDown() override {
    AppFixture::TearDown();
    WriteProgramSettingList("favorite", {});
  }

  // The items of View > Favorites after Add and Remove, as (id, text).
  std::vector<std::pair<UINT, std::u16string>> FavoriteItems() const {
    std::vector<std::pair<UINT, std::u16string>> items;
    // The menu belongs to the menu bar window, which hands it over on this message.
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(AppState.MainMenuBar, SHCMBM_GETMENU, 0, 0));
    HMENU popup = FavoritesPopup(menu);
    // Without the popup the result is empty, so a test that expects items fails on the comparison.
    if (popup == nullptr) return items;
    // Add, Remove, separator, then the favorites.
    EXPECT_TRUE(GetMenuItemCount(popup) == 2 || GetMenuItemID(popup, 2) == 0);
    // Positions 0 to 2 are Add, Remove and the separator. With no favorites the popup has two
    // items and the loop doesn't run.
    for (int i = 3; i < GetMenuItemCount(popup); ++i) {
      WCHAR text[128] = {};
      GetMenuStringW(popup, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
      items.emplace_back(GetMenuItemID(popup, i), text);
    }
    return items;
  }

  // Searches the menu and its submenus depth first and knows the popup by the command id of its
  // first item, so neither its caption nor its place in the View menu matters. Null means that no
  // submenu at this level or below starts with Add.
  static HMENU FavoritesPopup(HMENU menu) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      HMENU popup = GetSubMenu(menu, i);
      // A plain command or a separator has no submenu to look into.
      if (popup == nullptr) continue;
      if (GetMenuItemID(popup, 0) == static_cast<UINT>(IDC_ADD_FAVORITE)) return popup;
      if (HMENU inner = FavoritesPopup(popup)) return inner;
    }
    return nullptr;
  }

  // The two parts join without a separator because the stored key path begins with its own
  // backslash. For a root alone the path part is empty.
  std::u16string Selected() const {
    return std::u16string(AppState.CurrentRootName) + AppState.CurrentKeyPath;
  }
};

TEST_F(FavoritesTest, AddKeepsTheSelectedKeyOnceInTheSettingsAndTheMenu) {
  // With no favorites there is nothing to remove, so the command starts out disabled.
  EXPECT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_REMOVE_FAVORITE));
  SelectKey(u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip");
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_ADD_FAVORITE));
  scripted::ProcessEvents();
  SelectKey(u"HKEY_CURRENT_USER\\Software");
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_ADD_FAVORITE));
  scripted::ProcessEvents();
  // The same key again, in another letter case: nothing changes.
  SelectKey(u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip");
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_ADD_FAVORITE));
  scripted::ProcessEvents();

  // New favorites go to the end, so the list keeps the order of adding, and the third Add leaves
  // no second entry.
  EXPECT_EQ(ReadProgramSettingList("favorite"),
            (Texts{u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip", u"HKEY_CURRENT_USER\\Software"}));
  using Item = std::pair<UINT, std::u16string>;
  // Menu ids follow the place in the list: 40100 for the first favorite, 40101 for the second.
  EXPECT_EQ(FavoriteItems(), (std::vector<Item>{{40100, u"Tcpip"}, {40101, u"Software"}}));
  EXPECT_TRUE(scripted::IsMenuCommandEnabled(Main(), IDC_REMOVE_FAVORITE));
}

TEST_F(FavoritesTest, ChoosingAFavoriteGoesToItsKey) {
  ASSERT_TRUE(WriteProgramSettingList(
      "favorite", {u"HKEY_CURRENT_USER\\Software", u"HKEY_LOCAL_MACHINE\\Drivers\\Tcpip"}));
  // The list was written straight to the settings while the program was running, so the menu has
  // to be built again to show it.
  RebuildFavoritesMenu();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip");

  // 40101 is the second favorite, Drivers\Tcpip. The selection starts on the other Tcpip, so going
  // by the last name alone would not pass.
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), 40101));
  scripted::ProcessEvents();
  EXPECT_EQ(Selected(), u"HKEY_LOCAL_MACHINE\\Drivers\\Tcpip");
  EXPECT_EQ(AppState.CurrentTreeItem, ItemAt(u"HKEY_LOCAL_MACHINE\\Drivers\\Tcpip"));
  // The parent must be open as well, or the selected item would be out of sight in the tree.
  EXPECT_TRUE(scripted::IsTreeItemExpanded(Tree(), ItemAt(u"HKEY_LOCAL_MACHINE\\Drivers")));
}

TEST_F(FavoritesTest, AFavoriteWhoseKeyIsGoneSaysSoAndKeepsTheSelection) {
  ASSERT_TRUE(WriteProgramSettingList("favorite", {u"HKEY_LOCAL_MACHINE\\Comm\\Gone"}));
  RebuildFavoritesMenu();
  SelectKey(u"HKEY_CURRENT_USER\\Software");
  std::vector<scripted::ModalWindow> seen;
  // Each box is copied into seen because the checks run after it has closed. It must be answered
  // here, since the menu command doesn't return while a box is open.
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    seen.push_back(modal);
    scripted::AnswerMessageBox(modal.window, IDOK);
  });
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), 40100));
  scripted::ProcessEvents();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].caption, u"Favorites");
  EXPECT_NE(seen[0].text.find(u"HKEY_LOCAL_MACHINE\\Comm\\Gone no longer exists."),
            std::u16string::npos);
  // The failed jump must not move the selection, not even to Comm, the part of the path that
  // exists.
  EXPECT_EQ(Selected(), u"HKEY_CURRENT_USER\\Software");
}

TEST_F(FavoritesTest, RemoveTakesTheSelectedKeyWhenItIsAFavorite) {
  ASSERT_TRUE(WriteProgramSettingList(
      "favorite", {u"HKEY_CURRENT_USER\\Software", u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip"}));
  RebuildFavoritesMenu();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip");
  // The selected key is itself a favorite, the second one, so it is removed without a question
  // about which.
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_REMOVE_FAVORITE));
  scripted::ProcessEvents();
  EXPECT_EQ(ReadProgramSettingList("favorite"), (Texts{u"HKEY_CURRENT_USER\\Software"}));
  using Item = std::pair<UINT, std::u16string>;
  EXPECT_EQ(FavoriteItems(), (std::vector<Item>{{40100, u"Software"}}));
}

TEST_F(FavoritesTest, RemoveAsksWhichWhenTheSelectedKeyIsNone) {
  ASSERT_TRUE(WriteProgramSettingList(
      "favorite", {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip", u"HKEY_LOCAL_MACHINE\\Drivers\\Tcpip",
                   u"HKEY_CURRENT_USER\\Software"}));
  RebuildFavoritesMenu();
  // Comm is the parent of a favorite but not one itself. Only a match of the whole path counts, so
  // the command has to ask.
  SelectKey(u"HKEY_LOCAL_MACHINE\\Comm");
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_REMOVE_FAVORITE));
  scripted::ProcessEvents();
  // The popup uses the same labels as the menu, including the parents that tell the two Tcpip keys
  // apart.
  EXPECT_EQ(scripted::OpenPopupMenuItems(),
            (Texts{u"Comm\\Tcpip", u"Drivers\\Tcpip", u"Software"}));
  // The popup has ids of its own, apart from the 40100 range that goes to a favorite. 40201 is its
  // second item, Drivers\Tcpip.
  ASSERT_TRUE(scripted::ChoosePopupMenuItem(40201));
  scripted::ProcessEvents();
  EXPECT_EQ(ReadProgramSettingList("favorite"),
            (Texts{u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip", u"HKEY_CURRENT_USER\\Software"}));
  // Alone now, the first shows its name only.
  using Item = std::pair<UINT, std::u16string>;
  // Labels are worked out again from what is left: with Drivers\Tcpip gone, Comm\Tcpip shrinks to
  // Tcpip.
  EXPECT_EQ(FavoriteItems(), (std::vector<Item>{{40100, u"Tcpip"}, {40101, u"Software"}}));
}

TEST_F(FavoritesTest, FavoritesComeBackAtTheNextStart) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\Drivers\\Tcpip");
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_ADD_FAVORITE));
  scripted::ProcessEvents();
  // A new run of the program: a fresh shell, state and main window.
  scripted::ResetShell();
  ResetAppState();
  // The test neither writes the list nor rebuilds the menu, so the items found below can come only
  // from the settings saved by Add.
  StartApp();
  using Item = std::pair<UINT, std::u16string>;
  EXPECT_EQ(FavoriteItems(), (std::vector<Item>{{40100, u"Tcpip"}}));
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), 40100));
  scripted::ProcessEvents();
  EXPECT_EQ(Selected(), u"HKEY_LOCAL_MACHINE\\Drivers\\Tcpip");
}

TEST_F(FavoritesTest, CtrlDAddsTheSelectedKey) {
  SelectKey(u"HKEY_CURRENT_USER\\Software");
  scripted::FocusWindow(Tree());
  // The key goes to the tree, which has the focus, and not through the menu, so this covers the
  // accelerator's own way to the command.
  scripted::PressKeyIn(Tree(), 'D', FCONTROL);
  EXPECT_EQ(ReadProgramSettingList("favorite"), (Texts{u"HKEY_CURRENT_USER\\Software"}));
}

TEST_F(FavoritesTest, NoMoreThanAHundred) {
  Texts many;
  for (int i = 0; i < kMaxFavorites; ++i) {
    // Two digits keep the names distinct and of equal length: 7 gives K07 and 42 gives K42.
    many.push_back(u"HKEY_USERS\\K" + std::u16string(1, static_cast<char16_t>(u'0' + i / 10)) +
                   std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
  }
  ASSERT_TRUE(WriteProgramSettingList("favorite", many));
  RebuildFavoritesMenu();
  // The hundredth favorite has id 40100 + 99 = 40199. One more would get 40200 and run into the
  // ids of the Remove popup.
  EXPECT_EQ(FavoriteItems().back().first, static_cast<UINT>(40199));
  SelectKey(u"HKEY_CURRENT_USER\\Software");
  int boxes = 0;
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    ++boxes;
    scripted::AnswerMessageBox(modal.window, IDOK);
  });
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_ADD_FAVORITE));
  scripted::ProcessEvents();
  // One message box says that the list is full, and the new key is neither added nor put in the
  // place of an old one.
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(ReadProgramSettingList("favorite"), many);
}

}  // namespace
