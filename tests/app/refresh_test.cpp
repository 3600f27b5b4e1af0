// View > Refresh, and WM_CREATE arriving again: the same controls, the
// roots back in place, and a refresh that keeps the user's place: what was
// expanded, the selection and the scroll position.
#include <gtest/gtest.h>

#include "common/ui/app_state.h"
#include "platform/registry.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/support/app_fixture.h"

namespace {

// Changes the registry or the tree, chooses Refresh (or sends WM_CREATE directly) and compares the
// window with its state before. SetUp seeds one key with a value and one without before the app
// starts, and some tests seed more while it runs. Tree items are looked up again by path or text
// after a refresh, since the tree is filled anew. The selection lives in two places, the tree's
// caret and AppState, and several tests check that both agree.
class RefreshTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Seed({
        {u"HKEY_LOCAL_MACHINE\\Software\\Deep", u"v", REG_SZ, u"x", 0},
        {u"HKEY_CURRENT_USER\\Settings", nullptr, REG_NONE, nullptr, 0},
    });
    StartApp();
  }
};

// Asks the tree control itself for its selected item, independently of AppState.CurrentTreeItem.
// Null means that nothing is selected.
HTREEITEM Caret(HWND tree) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
}

TEST_F(RefreshTest, KeepsEveryExpandedKeyAndLeavesTheOthersCollapsed) {
  // Reaching a key by path expands the keys above it without selecting anything, so
  // HKEY_CURRENT_USER is open here although the selection goes elsewhere.
  ItemAt(u"HKEY_CURRENT_USER\\Settings");
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Deep");
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_REFRESH));

  const std::vector<HTREEITEM> roots = RootItems();
  ASSERT_EQ(roots.size(), 4u);
  EXPECT_EQ(scripted::TreeItemText(Tree(), roots[0]), u"HKEY_CLASSES_ROOT");
  EXPECT_EQ(scripted::TreeItemText(Tree(), roots[3]), u"HKEY_USERS");
  // The first and last roots were never opened. They must keep their button but have no child
  // items, because children are inserted only on expansion.
  for (HTREEITEM root : {roots[0], roots[3]}) {
    EXPECT_FALSE(scripted::IsTreeItemExpanded(Tree(), root));
    EXPECT_TRUE(scripted::TreeItemHasExpandButton(Tree(), root));
    EXPECT_TRUE(ChildItems(root).empty());
  }
  EXPECT_TRUE(scripted::IsTreeItemExpanded(Tree(), roots[1]));
  // Looking at the children as well as the expanded state catches a root that is marked open but
  // was not filled again.
  EXPECT_EQ(ChildTexts(roots[1]), (std::vector<std::u16string>{u"Settings"}));
  EXPECT_TRUE(scripted::IsTreeItemExpanded(Tree(), roots[2]));
  HTREEITEM software = FindChildItem(Tree(), roots[2], u"Software");
  EXPECT_TRUE(scripted::IsTreeItemExpanded(Tree(), software));
  EXPECT_EQ(ChildTexts(software), (std::vector<std::u16string>{u"Deep"}));
}

TEST_F(RefreshTest, KeysGoneMeanwhileDropOutAndTheNearestKeyAboveIsSelected) {
  Seed({{u"HKEY_LOCAL_MACHINE\\Software\\Deep\\Deeper", nullptr, REG_NONE, nullptr, 0}});
  ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\Deep\\Deeper");
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Deep\\Deeper");
  // Deleted through the registry API and not through the editor's own command, so the refresh has
  // to discover the loss by itself.
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Deep\\Deeper"), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Deep"), ERROR_SUCCESS);
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_REFRESH));

  HTREEITEM software = ItemAt(u"HKEY_LOCAL_MACHINE\\Software");
  ASSERT_NE(software, nullptr);
  EXPECT_TRUE(ChildItems(software).empty());
  // Both Deeper and its parent Deep are gone, so the selection climbs two levels to Software. The
  // caret, the current item and the current path must all follow.
  EXPECT_EQ(Caret(Tree()), software);
  EXPECT_EQ(AppState.CurrentTreeItem, software);
  EXPECT_EQ(std::u16string(AppState.CurrentKeyPath), u"\\Software");
}

TEST_F(RefreshTest, KeepsTheScrollPosition) {
  std::vector<std::u16string> names;
  // Gives KA0 to KF9: the tens choose the letter and the ones the digit, so KC5 is number 25 and
  // has 34 more of these keys below it to scroll through.
  for (int i = 0; i < 60; ++i) {
    names.push_back(u"HKEY_CURRENT_USER\\K" + std::u16string(1, static_cast<char16_t>(u'A' + i / 10)) +
                    std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
  }
  std::vector<RegistrySeed> seed;
  for (const std::u16string& name : names) seed.push_back({name.c_str(), nullptr, REG_NONE, nullptr, 0});
  Seed(seed);
  HTREEITEM user = ItemAt(u"HKEY_CURRENT_USER");
  scripted::ExpandTreeItem(Tree(), user);
  HTREEITEM middle = FindChildItem(Tree(), user, u"KC5");
  ASSERT_NE(middle, nullptr);
  // With TVGN_FIRSTVISIBLE this message scrolls the item to the top and does not select it.
  ASSERT_TRUE(SendMessageW(Tree(), TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(middle)));
  scripted::ProcessEvents();
  // Makes sure the scroll really took place. Otherwise an unscrolled tree could make the
  // comparison after the refresh meaningless.
  ASSERT_EQ(SendMessageW(Tree(), TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0),
            reinterpret_cast<LRESULT>(middle));

  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_REFRESH));
  scripted::ProcessEvents();
  const auto top = reinterpret_cast<HTREEITEM>(SendMessageW(Tree(), TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
  ASSERT_NE(top, nullptr);
  // Compared by text, because the item at the top may have a new handle after the refresh.
  EXPECT_EQ(scripted::TreeItemText(Tree(), top), u"KC5");
}

TEST_F(RefreshTest, ReusesTheControlsMenuBarAndContextMenu) {
  // The handles are noted before two refreshes in a row, so a control or menu made anew shows as a
  // different handle or an extra child window.
  const std::vector<HWND> children = scripted::ChildWindows(Main());
  const HWND tree = AppState.KeyTree;
  const HWND list = AppState.ValueList;
  const HWND bar = AppState.MainMenuBar;
  const HMENU context = AppState.ContextMenu;
  const RECT treeRect = scripted::WindowRectInParent(Tree());

  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_REFRESH));
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_REFRESH));

  EXPECT_EQ(scripted::ChildWindows(Main()), children);
  EXPECT_EQ(AppState.KeyTree, tree);
  EXPECT_EQ(AppState.ValueList, list);
  EXPECT_EQ(Tree(), tree);
  EXPECT_EQ(List(), list);
  EXPECT_EQ(AppState.MainMenuBar, bar);
  EXPECT_EQ(AppState.LastMenuBar, bar);
  EXPECT_EQ(AppState.ContextMenu, context);
  EXPECT_EQ(scripted::MenuBarLabels(Main()).size(), 4u);
  // The layout stays: the controls are not shrunk to their creation size.
  const RECT after = scripted::WindowRectInParent(Tree());
  EXPECT_EQ(after.right - after.left, treeRect.right - treeRect.left);
  EXPECT_EQ(after.bottom - after.top, treeRect.bottom - treeRect.top);
  // Columns inserted again on each refresh would add up to more than three.
  EXPECT_EQ(scripted::ListColumnCount(List()), 3);
}

TEST_F(RefreshTest, KeepsTheSelectionListedAndTheCommandsAsTheyWere) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Deep");
  ASSERT_EQ(scripted::ListRowCount(List()), 1);
  ASSERT_TRUE(scripted::IsMenuCommandEnabled(Main(), IDC_COPY));
  // Nothing has been copied yet, so Paste starts disabled while Copy is enabled. The refresh must
  // leave both as they are, which rules out simply enabling or disabling everything.
  ASSERT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_PASTE));

  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_REFRESH));
  HTREEITEM deep = ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\Deep");
  EXPECT_EQ(Caret(Tree()), deep);
  EXPECT_EQ(AppState.CurrentTreeItem, deep);
  EXPECT_EQ(AppState.CurrentRoot, HKEY_LOCAL_MACHINE);
  EXPECT_EQ(std::u16string(AppState.CurrentRootName), u"HKEY_LOCAL_MACHINE");
  EXPECT_EQ(std::u16string(AppState.CurrentKeyPath), u"\\Software\\Deep");
  EXPECT_EQ(ListColumn(0), (std::vector<std::u16string>{u"v"}));
  EXPECT_TRUE(scripted::IsMenuCommandEnabled(Main(), IDC_COPY));
  EXPECT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_PASTE));

  // A key copied before the refresh can still be pasted after it.
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_COPY));
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_REFRESH));
  EXPECT_TRUE(scripted::IsMenuCommandEnabled(Main(), IDC_PASTE));
}

TEST_F(RefreshTest, WithNothingSelectedNothingIsSelectedAfterwards) {
  // Opens HKEY_LOCAL_MACHINE without selecting a key, so the refresh has an expansion to restore
  // but no selection, and must not invent one.
  ItemAt(u"HKEY_LOCAL_MACHINE\\Software");
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_REFRESH));
  EXPECT_EQ(AppState.CurrentRoot, nullptr);
  EXPECT_EQ(AppState.CurrentTreeItem, nullptr);
  EXPECT_EQ(Caret(Tree()), nullptr);
  EXPECT_EQ(scripted::ListRowCount(List()), 0);
  EXPECT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_COPY));
  EXPECT_TRUE(scripted::IsTreeItemExpanded(Tree(), ItemAt(u"HKEY_LOCAL_MACHINE")));
}

TEST_F(RefreshTest, TreeWorksAsBeforeAfterwards) {
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_REFRESH));
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Deep");
  EXPECT_EQ(std::u16string(AppState.CurrentKeyPath), u"\\Software\\Deep");
  EXPECT_EQ(ListColumn(0), (std::vector<std::u16string>{u"v"}));
  EXPECT_TRUE(scripted::IsMenuCommandEnabled(Main(), IDC_COPY));
}

// Kept as the device does it: docs/device-behaviours.md, "The tree rebuilt by re-sending WM_CREATE".
// The New Key dialog rebuilds the tree by sending WM_CREATE itself.
TEST_F(RefreshTest, RepeatedCreateMessageMakesNoSecondControls) {
  // Gives the message a selection to drop. Unlike the Refresh command, a bare WM_CREATE does not
  // restore it, so the current item ends up null.
  SelectKey(u"HKEY_CURRENT_USER\\Settings");
  const size_t children = scripted::ChildWindows(Main()).size();
  SendMessageW(Main(), WM_CREATE, 0, 0);
  SendMessageW(Main(), WM_CREATE, 0, 0);
  EXPECT_EQ(scripted::ChildWindows(Main()).size(), children);
  // Four roots after two messages: the old items are removed before the roots are inserted, or
  // there would be more.
  EXPECT_EQ(RootItems().size(), 4u);
  EXPECT_EQ(AppState.CurrentTreeItem, nullptr);
}

TEST_F(RefreshTest, ShowsKeysAddedMeanwhile) {
  HTREEITEM users = ItemAt(u"HKEY_USERS");
  scripted::ExpandTreeItem(Tree(), users);
  // Expanding a root without keys takes its button away, so the tree now treats HKEY_USERS as
  // empty. The refresh has to look at the registry again for Fresh to be reachable.
  ASSERT_FALSE(scripted::TreeItemHasExpandButton(Tree(), users));
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_USERS, u"Fresh", 0, u"", 0, 0, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // Only the handle is released; the key stays in the registry for the refresh to find.
  RegCloseKey(key);
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_REFRESH));
  EXPECT_NE(ItemAt(u"HKEY_USERS\\Fresh"), nullptr);
}

}  // namespace
