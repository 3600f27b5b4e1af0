// Start-up: the main window, its menu bar, the four roots, and one window
// per device.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "common/ui/app_state.h"
#include "platform/menus.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "tests/support/app_fixture.h"

namespace {

// Checks the state right after StartApp(), before any key is selected: the roots in the tree, the
// menu bar, the handles and selection kept in AppState, and the refusal of a second main window.
// Every test calls StartApp() first and then compares what the scripted helpers read from the
// windows with AppState or with fixed values.
class StartupTest : public AppFixture {};

TEST_F(StartupTest, ShowsTheFourRootsInOrderWithExpandButtons) {
  StartApp();
  const std::vector<HTREEITEM> roots = RootItems();
  // This must end the test on a mismatch, because the loop indexes roots[0] to roots[3].
  ASSERT_EQ(roots.size(), 4u);
  const char16_t* names[] = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER", u"HKEY_LOCAL_MACHINE",
                             u"HKEY_USERS"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(scripted::TreeItemText(Tree(), roots[i]), names[i]);
    // The roots get their button before any subkey is read, even when
    // they have none.
    EXPECT_TRUE(scripted::TreeItemHasExpandButton(Tree(), roots[i])) << i;
    EXPECT_FALSE(scripted::IsTreeItemExpanded(Tree(), roots[i])) << i;
  }
}

TEST_F(StartupTest, RootItemsCarryTheirRootHandles) {
  StartApp();
  const std::vector<HTREEITEM> roots = RootItems();
  ASSERT_EQ(roots.size(), 4u);
  // The list is unsigned: where LPARAM has 64 bits, a sign-extended handle such as
  // 0xFFFFFFFF80000000 would not match.
  const std::uintptr_t handles[] = {0x80000000u, 0x80000001u, 0x80000002u, 0x80000003u};
  for (int i = 0; i < 4; ++i) {
    TVITEMW item = {};
    item.mask = TVIF_PARAM;
    item.hItem = roots[i];
    ASSERT_TRUE(SendMessageW(Tree(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(static_cast<std::uintptr_t>(item.lParam), handles[i]) << i;
  }
}

TEST_F(StartupTest, CopyAndPasteStartGrayed) {
  StartApp();
  EXPECT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_COPY));
  EXPECT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_PASTE));
  EXPECT_TRUE(scripted::IsMenuCommandEnabled(Main(), IDC_SHOW_PATH));
  // A grayed command must also refuse to be chosen, not just look disabled.
  EXPECT_FALSE(scripted::ChooseMenuCommand(Main(), IDC_COPY));
}

TEST_F(StartupTest, MenuBarHasTheFourMenus) {
  StartApp();
  const std::vector<std::u16string> labels = scripted::MenuBarLabels(Main());
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"File", u"Edit", u"View", u"Help"}));
  // Two null handles would be equal as well, so the next line rules that out.
  EXPECT_EQ(AppState.MainMenuBar, AppState.LastMenuBar);
  EXPECT_NE(AppState.MainMenuBar, nullptr);
}

TEST_F(StartupTest, RecordsItsWindowsInAppState) {
  StartApp();
  EXPECT_EQ(AppState.MainWindow, Main());
  EXPECT_EQ(AppState.KeyTree, Tree());
  EXPECT_EQ(AppState.ValueList, List());
  EXPECT_NE(AppState.ContextMenu, nullptr);
  EXPECT_EQ(scripted::WindowClassName(Tree()), u"SysTreeView32");
  EXPECT_EQ(scripted::WindowClassName(List()), u"SysListView32");
  EXPECT_EQ(scripted::NavigationBarTitle(), u"Zenvek Hivepad");
}

TEST_F(StartupTest, SelectionIsEmptyAtStart) {
  StartApp();
  EXPECT_EQ(AppState.CurrentRoot, nullptr);
  // A zero first unit means an empty text, whatever the rest of the array holds.
  EXPECT_EQ(AppState.CurrentKeyPath[0], 0);
  EXPECT_EQ(AppState.CurrentRootName[0], 0);
  EXPECT_EQ(AppState.CurrentTreeItem, nullptr);
  EXPECT_EQ(scripted::ListRowCount(List()), 0);
}

// Within one process the running window is found the same way another
// start would find it.
TEST_F(StartupTest, ASecondMainWindowIsNotMade) {
  StartApp();
  // Counted before the second call, so that controls added to the existing window by mistake would
  // show.
  const size_t children = scripted::ChildWindows(Main()).size();
  EXPECT_EQ(CreateMainWindow(&HivepadResources, SW_SHOW), nullptr);
  EXPECT_EQ(AppState.MainWindow, Main());
  EXPECT_EQ(scripted::ChildWindows(Main()).size(), children);
}

}  // namespace
