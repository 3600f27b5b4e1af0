// Sorting the value list by a tapped header and by View > Arrange, and
// finding the first selected row.
#include <gtest/gtest.h>

#include <vector>

#include "browser/ui/browser_hooks.h"
#include "browser/ui/value_list.h"
#include "common/ui/app_state.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/support/app_fixture.h"

namespace {

using Texts = std::vector<std::u16string>;

class SortTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // Enumeration order: as listed here.
    Seed({
        {u"HKEY_LOCAL_MACHINE\\K", u"delta", REG_DWORD, nullptr, 9},
        {u"HKEY_LOCAL_MACHINE\\K", u"Bravo", REG_SZ, u"b", 0},
        {u"HKEY_LOCAL_MACHINE\\K", u"alpha", REG_DWORD, nullptr, 16},
        {u"HKEY_LOCAL_MACHINE\\K", u"charlie", REG_SZ, u"A", 0},
    });
    StartApp();
    SelectKey(u"HKEY_LOCAL_MACHINE\\K");
  }
};

TEST_F(SortTest, HeaderTapSortsByThatColumnIgnoringCase) {
  scripted::TapListColumnHeader(List(), 0);
  EXPECT_EQ(ListColumn(0), (Texts{u"alpha", u"Bravo", u"charlie", u"delta"}));
  // Data as text: "10" (16) before "9", "A" before "b".
  scripted::TapListColumnHeader(List(), 1);
  EXPECT_EQ(ListColumn(1), (Texts{u"10", u"9", u"A", u"b"}));
}

TEST_F(SortTest, SecondTapOnTheSameHeaderKeepsTheOrder) {
  scripted::TapListColumnHeader(List(), 1);
  const Texts once = ListColumn(0);
  scripted::TapListColumnHeader(List(), 1);
  EXPECT_EQ(ListColumn(0), once);
}

TEST_F(SortTest, SortMovesWholeRowsAndKeepsTheirRowStoreLinks) {
  scripted::TapListColumnHeader(List(), 0);
  EXPECT_EQ(ListColumn(1), (Texts{u"10", u"b", u"A", u"9"}));
  // Row store untouched; each item still leads to its own row.
  EXPECT_EQ(std::u16string(AppState.ValueRows[0].Name), u"delta");
  LVITEMW item = {};
  item.mask = LVIF_PARAM;
  item.iItem = 0;
  ASSERT_TRUE(SendMessageW(List(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(item.lParam, reinterpret_cast<LPARAM>(&AppState.ValueRows[2]));
}

// Arrange shows the new order at once: the list is not touched first.
TEST_F(SortTest, ArrangeSortsTheListAtOnce) {
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_ARRANGE_BY_TYPE));
  EXPECT_EQ(ListColumn(2), (Texts{u"REG_DWORD", u"REG_DWORD", u"REG_SZ", u"REG_SZ"}));
  EXPECT_EQ(AppState.SortRequest[2], 0);
  // A later touch sorts nothing again.
  const Texts sorted = ListColumn(0);
  scripted::TapListRow(List(), 0);
  EXPECT_EQ(ListColumn(0), sorted);
}

// Sorting by name and then by type leaves names in order within a type.
TEST_F(SortTest, ArrangeByNameThenTypeSortsByNameFirst) {
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_ARRANGE_BY_NAME));
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_ARRANGE_BY_TYPE));
  EXPECT_EQ(ListColumn(0), (Texts{u"alpha", u"delta", u"Bravo", u"charlie"}));
  EXPECT_EQ(AppState.SortRequest[0], 0);
  EXPECT_EQ(AppState.SortRequest[2], 0);
}

TEST_F(SortTest, ArrangeByDataSortsDataAsText) {
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_ARRANGE_BY_DATA));
  EXPECT_EQ(ListColumn(1), (Texts{u"10", u"9", u"A", u"b"}));
}

// docs/device-behaviours.md, "Sort requests".
// The end of a name edit goes to the rename alone; a sort still asked for
// waits for the notification after it.
TEST_F(SortTest, LabelEditEndLeavesArrangePending) {
  AppState.SortRequest[0] = 1;
  const Texts listed = ListColumn(0);
  WCHAR text[] = u"renamed";
  NMLVDISPINFOW end = {};
  end.hdr = {List(), 1, LVN_ENDLABELEDITW};
  end.item.iItem = 0;
  end.item.pszText = text;
  EXPECT_EQ(SendMessageW(Main(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&end)), 0);
  EXPECT_EQ(AppState.SortRequest[0], 1);
  EXPECT_EQ(ListColumn(0), listed);

  scripted::TapListRow(List(), 0);
  EXPECT_EQ(AppState.SortRequest[0], 0);
  EXPECT_EQ(ListColumn(0), (Texts{u"alpha", u"Bravo", u"charlie", u"delta"}));
}

LRESULT keepNewName(NMLVDISPINFOW*) { return 1; }

TEST_F(SortTest, LabelEditEndReturnsTheRenameResult) {
  BrowserHooks.RenameValue = nullptr;
  WCHAR text[] = u"renamed";
  NMLVDISPINFOW end = {};
  end.hdr = {List(), 1, LVN_ENDLABELEDITW};
  end.item.pszText = text;
  EXPECT_EQ(SendMessageW(Main(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&end)), 0);
  BrowserHooks.RenameValue = keepNewName;
  EXPECT_EQ(SendMessageW(Main(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&end)), 1);
  BrowserHooks.RenameValue = nullptr;
}

// The order is the list's, not a setting: a key listed anew comes in the
// registry's order.
TEST_F(SortTest, ArrangeSortsOnlyTheListShown) {
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_ARRANGE_BY_NAME));
  EXPECT_EQ(ListColumn(0), (Texts{u"alpha", u"Bravo", u"charlie", u"delta"}));
  SelectKey(u"HKEY_LOCAL_MACHINE");
  SelectKey(u"HKEY_LOCAL_MACHINE\\K");
  EXPECT_EQ(ListColumn(0), (Texts{u"delta", u"Bravo", u"alpha", u"charlie"}));
}

TEST(CompareValueRowsTest, ComparesTheChosenColumnIgnoringCase) {
  ValueRow a = {};
  ValueRow b = {};
  std::char_traits<char16_t>::copy(a.Name, u"abc", 4);
  std::char_traits<char16_t>::copy(b.Name, u"ABD", 4);
  std::char_traits<char16_t>::copy(a.DataText, u"9", 2);
  std::char_traits<char16_t>::copy(b.DataText, u"10", 3);
  std::char_traits<char16_t>::copy(a.TypeName, u"REG_SZ", 7);
  std::char_traits<char16_t>::copy(b.TypeName, u"reg_sz", 7);
  const auto pa = reinterpret_cast<LPARAM>(&a);
  const auto pb = reinterpret_cast<LPARAM>(&b);
  EXPECT_LT(CompareValueRows(pa, pb, 0), 0);
  EXPECT_GT(CompareValueRows(pb, pa, 0), 0);
  EXPECT_GT(CompareValueRows(pa, pb, 1), 0);
  EXPECT_EQ(CompareValueRows(pa, pb, 2), 0);
  EXPECT_EQ(CompareValueRows(pa, pb, 3), 0);
  EXPECT_EQ(CompareValueRows(pa, 0, 0), 0);
  EXPECT_EQ(CompareValueRows(0, pb, 1), 0);
}

class FirstSelectedRowTest : public AppFixture {};

TEST_F(FirstSelectedRowTest, EmptyListGivesMinusOne) {
  StartApp();
  EXPECT_EQ(FirstSelectedRow(0), -1);
}

TEST_F(FirstSelectedRowTest, FindsTheFirstSelectedAtOrAfterTheStart) {
  Seed({
      {u"HKEY_LOCAL_MACHINE\\K", u"a", REG_SZ, u"1", 0},
      {u"HKEY_LOCAL_MACHINE\\K", u"b", REG_SZ, u"2", 0},
      {u"HKEY_LOCAL_MACHINE\\K", u"c", REG_SZ, u"3", 0},
      {u"HKEY_LOCAL_MACHINE\\K", u"d", REG_SZ, u"4", 0},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\K");
  EXPECT_EQ(FirstSelectedRow(0), -1);
  scripted::TapListRow(List(), 3);
  scripted::AddListRowToSelection(List(), 1);
  EXPECT_EQ(FirstSelectedRow(0), 1);
  EXPECT_EQ(FirstSelectedRow(1), 1);
  EXPECT_EQ(FirstSelectedRow(2), 3);
  EXPECT_EQ(FirstSelectedRow(4), -1);
}

}  // namespace
