// The key tree: lazy expansion, collapse, expand buttons and the selection.
#include <gtest/gtest.h>

#include <cstring>

#include "browser/ui/browser_hooks.h"
#include "common/ui/app_state.h"
#include "platform/registry.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/support/app_fixture.h"

namespace {

// Drives the running editor with scripted taps, expansions and label edits, then compares the
// tree, the value list and the global AppState with the registry. Each test seeds its keys before
// it starts the program; some then change the registry directly, without telling the tree, to show
// when it is read again. Selection is tested both by taps and by WM_NOTIFY sent by hand, for
// changes that a tap cannot bring about. The label tests replace the global hook
// BrowserHooks.RenameKey, so they must do it after SetUp.
class KeyTreeTest : public AppFixture {
 protected:
  // The names are out of order and of mixed case, so a sorted listing cannot come out right by
  // chance. Comm has no subkeys, Software has both leaves and a parent, and Leafy has leaves only.
  // Entries without a value name are there for their keys alone; Version under Beta is the one
  // value.
  void SeedSoftware() {
    Seed({
        {u"HKEY_LOCAL_MACHINE\\Comm", nullptr, REG_NONE, nullptr, 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Zeta\\Child", nullptr, REG_NONE, nullptr, 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\alpha", nullptr, REG_NONE, nullptr, 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Beta", u"Version", REG_SZ, u"1.0", 0},
        {u"HKEY_LOCAL_MACHINE\\Leafy\\c", nullptr, REG_NONE, nullptr, 0},
        {u"HKEY_LOCAL_MACHINE\\Leafy\\a", nullptr, REG_NONE, nullptr, 0},
        {u"HKEY_LOCAL_MACHINE\\Leafy\\b", nullptr, REG_NONE, nullptr, 0},
    });
  }
  bool HasButton(HTREEITEM item) { return scripted::TreeItemHasExpandButton(Tree(), item); }
};

// Compares whole rows byte by byte, so text left behind the end of a shorter name counts as well
// as a visible entry. One used row is enough for false.
bool RowsAllZero() {
  static const ValueRow zero = {};
  for (const ValueRow& row : AppState.ValueRows) {
    if (std::memcmp(&row, &zero, sizeof row) != 0) return false;
  }
  return true;
}

TEST_F(KeyTreeTest, ExpandingListsSubkeysSortedWithButtonsOnlyWhereThereAreSubkeys) {
  SeedSoftware();
  StartApp();
  HTREEITEM machine = ItemAt(u"HKEY_LOCAL_MACHINE");
  scripted::ExpandTreeItem(Tree(), machine);
  EXPECT_EQ(ChildTexts(machine), (std::vector<std::u16string>{u"Comm", u"Leafy", u"Software"}));
  EXPECT_FALSE(HasButton(FindChildItem(Tree(), machine, u"Comm")));
  EXPECT_TRUE(HasButton(FindChildItem(Tree(), machine, u"Software")));

  HTREEITEM software = FindChildItem(Tree(), machine, u"Software");
  scripted::ExpandTreeItem(Tree(), software);
  // Case is ignored in the order: by character code Beta (B is 66) would come before alpha (a is
  // 97).
  EXPECT_EQ(ChildTexts(software), (std::vector<std::u16string>{u"alpha", u"Beta", u"Zeta"}));
  EXPECT_FALSE(HasButton(FindChildItem(Tree(), software, u"alpha")));
  // Beta has a value but no subkey, and values alone do not earn a button.
  EXPECT_FALSE(HasButton(FindChildItem(Tree(), software, u"Beta")));
  EXPECT_TRUE(HasButton(FindChildItem(Tree(), software, u"Zeta")));
}

// Here no child has a button to show, so the listing must not depend on finding at least one
// subkey that has subkeys of its own.
TEST_F(KeyTreeTest, KeyWhoseSubkeysHaveNoSubkeysShowsThemAllWithoutButtons) {
  SeedSoftware();
  StartApp();
  HTREEITEM leafy = ItemAt(u"HKEY_LOCAL_MACHINE\\Leafy");
  ASSERT_NE(leafy, nullptr);
  scripted::ExpandTreeItem(Tree(), leafy);
  const std::vector<HTREEITEM> children = ChildItems(leafy);
  EXPECT_EQ(ChildTexts(leafy), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  for (HTREEITEM child : children) EXPECT_FALSE(HasButton(child));
}

TEST_F(KeyTreeTest, RootWithoutSubkeysLosesItsButtonWhenExpanded) {
  SeedSoftware();
  StartApp();
  HTREEITEM users = ItemAt(u"HKEY_USERS");
  // Nothing was seeded below HKEY_USERS, yet its button is there at the start; only the expansion
  // finds that there is nothing to show.
  ASSERT_TRUE(HasButton(users));
  scripted::ExpandTreeItem(Tree(), users);
  EXPECT_TRUE(ChildItems(users).empty());
  EXPECT_FALSE(HasButton(users));
}

TEST_F(KeyTreeTest, KeyThatLostItsSubkeysLosesItsButton) {
  SeedSoftware();
  StartApp();
  HTREEITEM zeta = ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\Zeta");
  ASSERT_TRUE(HasButton(zeta));
  // The deletion goes to the registry and not through the editor, so the tree still holds the
  // button from its last reading. Zeta itself stays and can be opened, unlike in the test of a key
  // that cannot be opened.
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Zeta\\Child"), ERROR_SUCCESS);
  scripted::ExpandTreeItem(Tree(), zeta);
  EXPECT_TRUE(ChildItems(zeta).empty());
  EXPECT_FALSE(HasButton(zeta));
}

TEST_F(KeyTreeTest, CollapseDropsChildrenAndExpandReadsThemAnew) {
  SeedSoftware();
  StartApp();
  HTREEITEM software = ItemAt(u"HKEY_LOCAL_MACHINE\\Software");
  scripted::ExpandTreeItem(Tree(), software);
  ASSERT_EQ(ChildItems(software).size(), 3u);

  HKEY added = nullptr;
  // A fourth subkey is made behind the tree's back, to tell children kept from the first expansion
  // from children read again.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Added", 0, u"", 0, 0, nullptr, &added,
                            nullptr),
            ERROR_SUCCESS);
  RegCloseKey(added);
  // Still the children read at the expansion.
  EXPECT_EQ(ChildItems(software).size(), 3u);

  scripted::CollapseTreeItem(Tree(), software);
  EXPECT_TRUE(ChildItems(software).empty());
  // The button has to outlive the children: without it the user would have no way to open the item
  // again.
  EXPECT_TRUE(HasButton(software));

  scripted::ExpandTreeItem(Tree(), software);
  // Four names now, with Added sorted in first: the second expansion went to the registry instead
  // of bringing back the old three.
  EXPECT_EQ(ChildTexts(software),
            (std::vector<std::u16string>{u"Added", u"alpha", u"Beta", u"Zeta"}));
}

TEST_F(KeyTreeTest, SelectingARootRecordsItWithAnEmptyPath) {
  SeedSoftware();
  StartApp();
  HTREEITEM machine = SelectKey(u"HKEY_LOCAL_MACHINE");
  EXPECT_EQ(AppState.CurrentRoot, HKEY_LOCAL_MACHINE);
  EXPECT_EQ(std::u16string(AppState.CurrentRootName), u"HKEY_LOCAL_MACHINE");
  // The root is held in CurrentRoot and CurrentRootName, never in the path, so for a root the path
  // is empty and not a lone backslash.
  EXPECT_EQ(std::u16string(AppState.CurrentKeyPath), u"");
  EXPECT_EQ(AppState.CurrentTreeItem, machine);
  EXPECT_EQ(AppState.TreeFromNotify, Tree());
}

// A path below a root starts with a backslash and leaves out the root's name:
// HKEY_LOCAL_MACHINE\Software is stored as \Software. The second selection lies three levels down
// and must still give the same root.
TEST_F(KeyTreeTest, SelectingASubkeyRecordsItsPathBelowTheRoot) {
  SeedSoftware();
  StartApp();
  HTREEITEM software = SelectKey(u"HKEY_LOCAL_MACHINE\\Software");
  EXPECT_EQ(std::u16string(AppState.CurrentKeyPath), u"\\Software");
  EXPECT_EQ(AppState.CurrentTreeItem, software);

  HTREEITEM child = SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Zeta\\Child");
  EXPECT_EQ(AppState.CurrentRoot, HKEY_LOCAL_MACHINE);
  EXPECT_EQ(std::u16string(AppState.CurrentRootName), u"HKEY_LOCAL_MACHINE");
  EXPECT_EQ(std::u16string(AppState.CurrentKeyPath), u"\\Software\\Zeta\\Child");
  EXPECT_EQ(AppState.CurrentTreeItem, child);
}

TEST_F(KeyTreeTest, FirstSelectionEnablesCopyButNotPaste) {
  SeedSoftware();
  StartApp();
  ASSERT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_COPY));
  SelectKey(u"HKEY_CURRENT_USER");
  EXPECT_TRUE(scripted::IsMenuCommandEnabled(Main(), IDC_COPY));
  // Nothing has been copied yet, so a selection alone must leave Paste gray.
  EXPECT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_PASTE));
}

TEST_F(KeyTreeTest, SelectionListsTheKeysValues) {
  SeedSoftware();
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Beta");
  ASSERT_EQ(scripted::ListRowCount(List()), 1);
  EXPECT_EQ(scripted::ListCellText(List(), 0, 0), u"Version");
  // The list's cell and the row store are checked apart, since the row with the same index in
  // AppState.ValueRows must agree with what is shown.
  EXPECT_EQ(std::u16string(AppState.ValueRows[0].Name), u"Version");
}

TEST_F(KeyTreeTest, SelectionZeroesTheRowStoreAlsoWhenTheKeyIsGone) {
  SeedSoftware();
  StartApp();
  // The item is looked up while its key still exists; after the deletion the tree goes on showing
  // it, and its handle can still be tapped.
  HTREEITEM alpha = ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\alpha");
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Beta");
  // Without rows in use at this point, the check for zeroes at the end would pass even if the
  // selection cleared nothing.
  ASSERT_FALSE(RowsAllZero());
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\alpha"), ERROR_SUCCESS);
  scripted::TapTreeItem(Tree(), alpha);
  EXPECT_TRUE(RowsAllZero());
  // The selection moves to the tapped item although its key cannot be read: the path is that of
  // alpha, not of Beta.
  EXPECT_EQ(std::u16string(AppState.CurrentKeyPath), u"\\Software\\alpha");
}

TEST_F(KeyTreeTest, ReselectingTheSelectedItemListsNothingAnew) {
  SeedSoftware();
  StartApp();
  HTREEITEM beta = SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Beta");
  // A mark in the row store: listing the values again would write Version over it and bring back
  // the V.
  AppState.ValueRows[0].Name[0] = u'X';
  scripted::TapTreeItem(Tree(), beta);
  EXPECT_EQ(AppState.ValueRows[0].Name[0], u'X');
}

TEST_F(KeyTreeTest, SelectionOfNoItemStoresAnEmptySelection) {
  SeedSoftware();
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Beta");
  ASSERT_EQ(scripted::ListRowCount(List()), 1);

  NMTREEVIEWW change = {};
  // The header names the sending window, its control ID and the code; the ID, 2, is repeated as
  // wParam of WM_NOTIFY below.
  change.hdr = {Tree(), 2, TVN_SELCHANGEDW};
  change.itemNew.hItem = nullptr;
  AppState.CurrentRoot = HKEY_USERS;  // whatever was there must not survive
  EXPECT_EQ(SendMessageW(Main(), WM_NOTIFY, 2, reinterpret_cast<LPARAM>(&change)), 0);

  EXPECT_EQ(AppState.CurrentRoot, nullptr);
  EXPECT_EQ(AppState.CurrentRootName[0], 0);
  EXPECT_EQ(AppState.CurrentKeyPath[0], 0);
  EXPECT_EQ(AppState.CurrentTreeItem, nullptr);
  EXPECT_EQ(scripted::ListRowCount(List()), 0);
  EXPECT_TRUE(RowsAllZero());
  // Copy was enabled by the selection of Beta and has to turn gray again once there is no key to
  // copy.
  EXPECT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_COPY));
}

// A top-level item that can no longer be read gives no root: the selection
// is emptied rather than kept or guessed.
TEST_F(KeyTreeTest, SelectionOfAnUnreadableRootStoresAnEmptySelection) {
  SeedSoftware();
  StartApp();
  HTREEITEM stale = ItemAt(u"HKEY_LOCAL_MACHINE");
  // Refresh builds the tree's items anew, so the handle taken before it no longer names an item.
  // The failing TVM_GETITEMW below confirms this before the test relies on it.
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_REFRESH));
  // A valid selection under another root comes first, so that a handler which merely kept the old
  // state would be caught.
  SelectKey(u"HKEY_CURRENT_USER");
  ASSERT_EQ(AppState.CurrentRoot, HKEY_CURRENT_USER);

  TVITEMW read = {};
  read.mask = TVIF_PARAM;
  read.hItem = stale;
  ASSERT_FALSE(SendMessageW(Tree(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read)));

  NMTREEVIEWW change = {};
  change.hdr = {Tree(), 2, TVN_SELCHANGEDW};
  change.itemNew.hItem = stale;
  EXPECT_EQ(SendMessageW(Main(), WM_NOTIFY, 2, reinterpret_cast<LPARAM>(&change)), 0);
  EXPECT_EQ(AppState.CurrentRoot, nullptr);
  EXPECT_EQ(AppState.CurrentRootName[0], 0);
  EXPECT_EQ(AppState.CurrentTreeItem, nullptr);
  EXPECT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_COPY));
}

// A key that fails to open is not known to be empty, so its button stays; one that opens and has
// no subkeys loses it.
TEST_F(KeyTreeTest, ExpandingAKeyThatCannotBeOpenedKeepsItsButton) {
  SeedSoftware();
  StartApp();
  HTREEITEM zeta = ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\Zeta");
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Zeta"), ERROR_SUCCESS);
  scripted::ExpandTreeItem(Tree(), zeta);
  EXPECT_TRUE(ChildItems(zeta).empty());
  EXPECT_TRUE(HasButton(zeta));
}

TEST_F(KeyTreeTest, EndOfKeyLabelEditWithoutRenameHookKeepsTheOldText) {
  BrowserHooks.RenameKey = nullptr;
  SeedSoftware();
  StartApp();
  HTREEITEM comm = ItemAt(u"HKEY_LOCAL_MACHINE\\Comm");
  scripted::EditTreeLabel(Tree(), comm, u"Renamed");
  EXPECT_EQ(scripted::TreeItemText(Tree(), comm), u"Comm");
  HKEY key = nullptr;
  // The key still opens under its old name, so the refused edit left the registry alone as well as
  // the label.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Comm", 0, 0, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

// What the key rename hook saw; it answers nonzero, so the new text stays.
struct RenameSeen {
  int calls = 0;
  HTREEITEM item = nullptr;
  std::u16string text;
  UINT code = 0;
};
// The hook is a plain function pointer without room for a context, so what it saw has to go
// through a global.
RenameSeen renameSeen;

// A tree view passes a null text when an edit is cancelled; it is stored as an empty string, since
// building a string from null is undefined.
LRESULT AcceptRename(NMTVDISPINFOW* record) {
  ++renameSeen.calls;
  renameSeen.item = record->item.hItem;
  renameSeen.text = record->item.pszText != nullptr ? record->item.pszText : u"";
  renameSeen.code = record->hdr.code;
  return 1;
}

TEST_F(KeyTreeTest, EndOfKeyLabelEditKeepsTheNewTextWhenTheRenameHookAgrees) {
  SeedSoftware();
  StartApp();
  // After SetUp, which installs the program's own hooks.
  BrowserHooks.RenameKey = AcceptRename;
  // The record outlives a single test, so the count must start from zero for the check of exactly
  // one call to hold.
  renameSeen = RenameSeen{};
  HTREEITEM comm = ItemAt(u"HKEY_LOCAL_MACHINE\\Comm");
  ASSERT_NE(comm, nullptr);
  scripted::EditTreeLabel(Tree(), comm, u"Renamed");
  EXPECT_EQ(renameSeen.calls, 1);
  EXPECT_EQ(renameSeen.item, comm);
  EXPECT_EQ(renameSeen.text, u"Renamed");
  EXPECT_EQ(renameSeen.code, static_cast<UINT>(TVN_ENDLABELEDITW));
  // The hook renamed no key; the new text stays only because its answer was nonzero.
  EXPECT_EQ(scripted::TreeItemText(Tree(), comm), u"Renamed");
  BrowserHooks.RenameKey = nullptr;
}

}  // namespace
