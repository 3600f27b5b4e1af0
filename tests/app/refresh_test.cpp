// View > Refresh, and WM_CREATE arriving again: the same controls, the
// roots back in place and no selection left pointing at deleted items.
#include <gtest/gtest.h>

#include "common/ui/app_state.h"
#include "platform/registry.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/support/app_fixture.h"

namespace {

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

TEST_F(RefreshTest, LeavesTheFourRootsCollapsedWithButtons) {
  ItemAt(u"HKEY_CURRENT_USER\\Settings");
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Deep");
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_REFRESH));

  const std::vector<HTREEITEM> roots = RootItems();
  ASSERT_EQ(roots.size(), 4u);
  EXPECT_EQ(scripted::TreeItemText(Tree(), roots[0]), u"HKEY_CLASSES_ROOT");
  EXPECT_EQ(scripted::TreeItemText(Tree(), roots[3]), u"HKEY_USERS");
  for (HTREEITEM root : roots) {
    EXPECT_FALSE(scripted::IsTreeItemExpanded(Tree(), root));
    EXPECT_TRUE(scripted::TreeItemHasExpandButton(Tree(), root));
    EXPECT_TRUE(ChildItems(root).empty());
  }
}

TEST_F(RefreshTest, ReusesTheControlsMenuBarAndContextMenu) {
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
  EXPECT_EQ(scripted::ListColumnCount(List()), 3);
}

TEST_F(RefreshTest, EmptiesTheSelectionAndGraysCopy) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Deep");
  ASSERT_EQ(scripted::ListRowCount(List()), 1);
  ASSERT_TRUE(scripted::IsMenuCommandEnabled(Main(), IDC_COPY));

  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_REFRESH));
  EXPECT_EQ(AppState.CurrentRoot, nullptr);
  EXPECT_EQ(AppState.CurrentRootName[0], 0);
  EXPECT_EQ(AppState.CurrentKeyPath[0], 0);
  EXPECT_EQ(AppState.CurrentTreeItem, nullptr);
  EXPECT_EQ(AppState.ValueRows[0].Name[0], 0);
  EXPECT_EQ(scripted::ListRowCount(List()), 0);
  EXPECT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_COPY));
  EXPECT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_PASTE));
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
  SelectKey(u"HKEY_CURRENT_USER\\Settings");
  const size_t children = scripted::ChildWindows(Main()).size();
  SendMessageW(Main(), WM_CREATE, 0, 0);
  SendMessageW(Main(), WM_CREATE, 0, 0);
  EXPECT_EQ(scripted::ChildWindows(Main()).size(), children);
  EXPECT_EQ(RootItems().size(), 4u);
  EXPECT_EQ(AppState.CurrentTreeItem, nullptr);
}

TEST_F(RefreshTest, ShowsKeysAddedMeanwhile) {
  HTREEITEM users = ItemAt(u"HKEY_USERS");
  scripted::ExpandTreeItem(Tree(), users);
  ASSERT_FALSE(scripted::TreeItemHasExpandButton(Tree(), users));
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_USERS, u"Fresh", 0, u"", 0, 0, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_REFRESH));
  EXPECT_NE(ItemAt(u"HKEY_USERS\\Fresh"), nullptr);
}

}  // namespace
