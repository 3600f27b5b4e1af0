// The context menu: where the user taps and holds, over the tree and the
// list too, leading to the Edit commands of the same names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/dispatch_tables.h"
#include "common/ui/app_state.h"
#include "platform/menus.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/support/app_fixture.h"

namespace {

using Texts = std::vector<std::u16string>;

// Opens the context menu with scripted tap-and-hold gestures and checks which items it offers and
// which Edit command each choice ends in. The fixture puts a recorder in place of six handlers in
// the global CommandTable, so a choice leaves its command id in this list. After a choice from the
// popup the tests run ProcessEvents before they read the list. The table and the list outlive each
// test, so SetUp clears the list and TearDown puts the handlers back.
std::vector<UINT> reached;

LRESULT RecordReached(HWND, UINT commandId, LPARAM, UINT) {
  reached.push_back(commandId);
  return 0;
}

class ContextMenuTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    reached.clear();
    // All handlers are saved before the first is replaced, one per row in table order; TearDown
    // relies on that order to give each row its own handler again.
    for (CommandRow& row : CommandTable) saved_.push_back(row.handler);
    // Every Edit command records that it was reached.
    for (CommandRow& row : CommandTable) {
      // The context menu's own ids are not replaced here, so a test that picks one sees the Edit
      // id only if the program itself leads from one to the other.
      if (row.commandId == IDC_DELETE || row.commandId == IDC_RENAME ||
          row.commandId == IDC_COPY || row.commandId == IDC_PASTE ||
          row.commandId == IDC_NEW_KEY || row.commandId == IDC_NEW_DWORD) {
        row.handler = RecordReached;
      }
    }
    // One key with one value: once K is selected the list has a single row, which leaves the lower
    // part free for ListBottom.
    Seed({{u"HKEY_LOCAL_MACHINE\\K", u"v", REG_SZ, u"x", 0}});
    StartApp();
  }
  void TearDown() override {
    // Some tests end with the popup still open, so it is closed before the window goes.
    scripted::DismissPopupMenu();
    for (int i = 0; i < kCommandRowCount; ++i) CommandTable[i].handler = saved_[i];
    AppFixture::TearDown();
  }

  POINT TreeCentre() const {
    const RECT r = scripted::WindowRectInParent(Tree());
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Below the list's only row, above its scroll bar: holding there selects
  // nothing.
  POINT ListBottom() const {
    const RECT r = scripted::WindowRectInParent(List());
    // Three quarters of the way down: a list from 100 to 200 gives y = 100 + 100 * 3 / 4 = 175.
    return {(r.left + r.right) / 2, r.top + (r.bottom - r.top) * 3 / 4};
  }

 private:
  std::vector<CommandHandler> saved_;
};

const Texts kContextItems = {u"New", u"Delete", u"Rename", u"Copy", u"Paste"};

TEST_F(ContextMenuTest, OpensWhereTheUserHoldsOverTheWindow) {
  const POINT at = TreeCentre();
  scripted::TapAndHold(Main(), at.x, at.y);
  Texts items = scripted::OpenPopupMenuItems();
  // Entries without text are dropped, so the comparison covers the labelled items and their order.
  items.erase(std::remove(items.begin(), items.end(), u""), items.end());
  EXPECT_EQ(items, kContextItems);
  // The gesture takes client coordinates while ContextMenuPoint is kept in screen coordinates,
  // hence the conversion before comparing.
  POINT screen = at;
  ClientToScreen(Main(), &screen);
  EXPECT_EQ(AppState.ContextMenuPoint.x, screen.x);
  EXPECT_EQ(AppState.ContextMenuPoint.y, screen.y);
}

TEST_F(ContextMenuTest, OpensOverTheTreeAndSelectsTheItemThere) {
  HTREEITEM machine = ItemAt(u"HKEY_LOCAL_MACHINE");
  RECT itemRect = {};
  std::memcpy(&itemRect, &machine, sizeof machine);  // the item goes in, the rectangle out
  // TRUE asks for the rectangle of the item's text alone, so its centre falls on the label and not
  // on empty space beside it.
  ASSERT_TRUE(SendMessageW(Tree(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&itemRect)));
  scripted::TapAndHold(Tree(), (itemRect.left + itemRect.right) / 2,
                       (itemRect.top + itemRect.bottom) / 2);
  // The test selected nothing itself, so this selection comes from the hold.
  EXPECT_EQ(AppState.CurrentTreeItem, machine);
  Texts items = scripted::OpenPopupMenuItems();
  items.erase(std::remove(items.begin(), items.end(), u""), items.end());
  EXPECT_EQ(items, kContextItems);
}

TEST_F(ContextMenuTest, OpensOverTheList) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\K");
  const RECT list = scripted::WindowRectInParent(List());
  // The point is relative to the list itself, so its middle is half the width and not the mean of
  // the two edges as in TreeCentre.
  scripted::TapAndHold(List(), (list.right - list.left) / 2, 30);
  EXPECT_FALSE(scripted::OpenPopupMenuItems().empty());
}

struct AliasCase {
  int contextId;
  int commandId;
};

class ContextAliasTest : public ContextMenuTest, public ::testing::WithParamInterface<AliasCase> {};

TEST_P(ContextAliasTest, ItemLeadsToTheEditCommand) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\K");
  // Paste is offered only when the Edit menu offers it.
  EnableMenuItem(reinterpret_cast<HMENU>(SendMessageW(AppState.MainMenuBar, SHCMBM_GETMENU, 0, 0)),
                 IDC_PASTE, MF_ENABLED);
  const POINT at = TreeCentre();
  scripted::TapAndHold(Main(), at.x, at.y);
  ASSERT_TRUE(scripted::ChoosePopupMenuItem(GetParam().contextId));
  scripted::ProcessEvents();
  // Comparing the whole list also proves that the command ran once and that no other recorded
  // command ran.
  EXPECT_EQ(reached, (std::vector<UINT>{static_cast<UINT>(GetParam().commandId)}));
}

INSTANTIATE_TEST_SUITE_P(Items, ContextAliasTest,
                         ::testing::Values(AliasCase{IDC_CONTEXT_DELETE, IDC_DELETE},
                                           AliasCase{IDC_CONTEXT_RENAME, IDC_RENAME},
                                           AliasCase{IDC_CONTEXT_COPY, IDC_COPY},
                                           AliasCase{IDC_CONTEXT_PASTE, IDC_PASTE}));

TEST_F(ContextMenuTest, AliasesWorkAsPlainCommandsToo) {
  // Sent without a popup and without a selected key, so graying plays no part here.
  EXPECT_EQ(SendCommand(IDC_CONTEXT_DELETE), 0);
  EXPECT_EQ(reached, (std::vector<UINT>{static_cast<UINT>(IDC_DELETE)}));
}

TEST_F(ContextMenuTest, CopyAndPasteAreGrayedAsInTheEditMenu) {
  const POINT at = ListBottom();
  // Nothing selected: Copy and Paste are grayed and cannot be chosen.
  scripted::TapAndHold(Main(), at.x, at.y);
  EXPECT_FALSE(scripted::ChoosePopupMenuItem(IDC_CONTEXT_COPY));
  scripted::DismissPopupMenu();
  EXPECT_TRUE(reached.empty());

  SelectKey(u"HKEY_LOCAL_MACHINE\\K");
  scripted::TapAndHold(Main(), at.x, at.y);
  // A key is selected but this test has copied nothing, so Paste is still refused while Copy,
  // tried next, is accepted.
  EXPECT_FALSE(scripted::ChoosePopupMenuItem(IDC_CONTEXT_PASTE));
  scripted::DismissPopupMenu();
  scripted::TapAndHold(Main(), at.x, at.y);
  EXPECT_TRUE(scripted::ChoosePopupMenuItem(IDC_CONTEXT_COPY));
  scripted::ProcessEvents();
  EXPECT_EQ(reached, (std::vector<UINT>{static_cast<UINT>(IDC_COPY)}));
}

// A root cannot be deleted or renamed: the context menu grays both as the
// Edit menu does.
TEST_F(ContextMenuTest, DeleteAndRenameAreGrayedOnARoot) {
  // Holding here selects nothing, so what is grayed depends on the key selected by SelectKey.
  const POINT at = ListBottom();
  SelectKey(u"HKEY_LOCAL_MACHINE");
  for (const int item : {IDC_CONTEXT_DELETE, IDC_CONTEXT_RENAME}) {
    scripted::TapAndHold(Main(), at.x, at.y);
    EXPECT_FALSE(scripted::ChoosePopupMenuItem(item)) << item;
    scripted::DismissPopupMenu();
  }
  EXPECT_TRUE(reached.empty());
  // The same hold with a key below the root offers Delete, which shows that the graying follows
  // the selection.
  SelectKey(u"HKEY_LOCAL_MACHINE\\K");
  scripted::TapAndHold(Main(), at.x, at.y);
  EXPECT_TRUE(scripted::ChoosePopupMenuItem(IDC_CONTEXT_DELETE));
  scripted::ProcessEvents();
  EXPECT_EQ(reached, (std::vector<UINT>{static_cast<UINT>(IDC_DELETE)}));
}

TEST_F(ContextMenuTest, NewOpensTheNewPopupThere) {
  const POINT at = TreeCentre();
  scripted::TapAndHold(Main(), at.x, at.y);
  ASSERT_TRUE(scripted::ChoosePopupMenuItem(IDC_CONTEXT_NEW));
  scripted::ProcessEvents();
  // Choosing New opens a second popup. Its entries are compared unfiltered, so a separator among
  // them would fail the test.
  EXPECT_EQ(scripted::OpenPopupMenuItems(),
            (Texts{u"Key", u"String Value", u"Multi Line String Value", u"Binary Value",
                   u"DWORD Value"}));
  ASSERT_TRUE(scripted::ChoosePopupMenuItem(IDC_NEW_DWORD));
  scripted::ProcessEvents();
  EXPECT_EQ(reached, (std::vector<UINT>{static_cast<UINT>(IDC_NEW_DWORD)}));
}

}  // namespace
