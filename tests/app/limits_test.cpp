// Long names, deep paths and keys with more values than the row store
// holds: nothing is written past a buffer and nothing wrong is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ui/app_state.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/support/app_fixture.h"
#include "tests/support/registry_fixture.h"

namespace {

// Feeds the app registry data that just fits or just exceeds its fixed sizes, then compares what
// the tree and list show with what AppState holds. The registry is seeded before StartApp, and a
// test then selects or expands a key to make the app read it. The sizes tried are 512 rows, 255
// units of text and a path of 255 units. Entries after an oversized one are checked as well, so
// that a cut in one row cannot spoil the next. DeepPathTest keeps its own fixture because its
// tests share one chain of nested keys.
class LimitsTest : public AppFixture {};

// The digits are plain ASCII, so appending them char by char widens each to one UTF-16 unit:
// Numbered(u"v", 511) gives u"v511".
std::u16string Numbered(const char16_t* prefix, int number) {
  std::u16string text = prefix;
  const std::string digits = std::to_string(number);
  text.append(digits.begin(), digits.end());
  return text;
}

// Kept as the device does it: docs/device-behaviours.md, "A value list of at most 512 rows".
TEST_F(LimitsTest, KeyWithMoreValuesThanRowsListsTheFirst512) {
  // The seeds below hold bare pointers into these strings, so the vector has to be complete before
  // the first c_str() is taken. A later push_back could move the strings and leave the pointers
  // dangling.
  std::vector<std::u16string> names;
  // Makes v0 to v512, one value more than there are rows.
  for (int i = 0; i < 513; ++i) names.push_back(Numbered(u"v", i));
  std::vector<RegistrySeed> seed;
  for (const std::u16string& name : names) {
    seed.push_back({u"HKEY_LOCAL_MACHINE\\Many", name.c_str(), REG_DWORD, nullptr, 7});
  }
  Seed(seed);
  // A copy taken before the key is listed, so that a 513th row written past the end of ValueRows
  // would show up as a changed field.
  const NMLISTVIEW activatedBefore = AppState.ActivatedRow;
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Many");

  // Has to stop the test on failure, since row 511, the last one, is indexed next.
  ASSERT_EQ(scripted::ListRowCount(List()), 512);
  EXPECT_EQ(scripted::ListCellText(List(), 511, 0), u"v511");
  EXPECT_EQ(std::u16string(AppState.ValueRows[511].Name), u"v511");
  EXPECT_EQ(std::u16string(AppState.ValueRows[511].DataText), u"7");
  EXPECT_EQ(ListRowOf(u"v512"), -1);
  // The record behind the row store is untouched.
  EXPECT_EQ(AppState.ActivatedRow.iItem, activatedBefore.iItem);
  EXPECT_EQ(AppState.ActivatedRow.hdr.hwndFrom, activatedBefore.hdr.hwndFrom);
}

TEST_F(LimitsTest, LongNamesAndTextsAreCutAt255Units) {
  // 258 units is past the cut at 255 but still within the 259 units of the listing, so only the
  // cut is tested here. Names beyond the listing have their own test below.
  const std::u16string longName(258, u'n');
  const std::u16string longText(1000, u't');
  Seed({
      {u"HKEY_LOCAL_MACHINE\\Long", longName.c_str(), REG_SZ, u"short", 0},
      {u"HKEY_LOCAL_MACHINE\\Long", u"text", REG_SZ, longText.c_str(), 0},
      {u"HKEY_LOCAL_MACHINE\\Long", u"after", REG_SZ, u"shown", 0},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Long");
  ASSERT_EQ(scripted::ListRowCount(List()), 3);
  EXPECT_EQ(scripted::ListCellText(List(), 0, 0), longName.substr(0, 255));
  EXPECT_EQ(std::u16string(AppState.ValueRows[0].Name), longName.substr(0, 255));
  EXPECT_EQ(scripted::ListCellText(List(), 1, 1), longText.substr(0, 255));
  EXPECT_EQ(std::u16string(AppState.ValueRows[1].DataText), longText.substr(0, 255));
  // The value after the two long ones comes through whole, so neither cut affected its neighbour.
  EXPECT_EQ(scripted::ListCellText(List(), 2, 1), u"shown");
}

TEST_F(LimitsTest, CutNeverSplitsASurrogatePair) {
  // 254 units, then a character of two units across the 255th.
  std::u16string text(254, u'x');
  // U+1F600 takes two UTF-16 units, here the 255th and 256th. A plain cut at 255 would keep only
  // the first half of the pair, so the expected text falls back to 254 units.
  text += u"\U0001F600tail";
  Seed({{u"HKEY_LOCAL_MACHINE\\Emoji", u"face", REG_SZ, text.c_str(), 0}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Emoji");
  EXPECT_EQ(std::u16string(AppState.ValueRows[0].DataText), std::u16string(254, u'x'));
}

// Names past the listing's 259 units, up to the longest the store keeps:
// listed cut at 255 units, with every value after them.
TEST_F(LimitsTest, ValueNamesLongerThanTheListingBufferAreListedCut) {
  const std::u16string tooLong(300, u'q');
  const std::u16string longest(kMaxValueNameUnits, u'r');
  Seed({
      {u"HKEY_LOCAL_MACHINE\\Names", u"first", REG_SZ, u"1", 0},
      {u"HKEY_LOCAL_MACHINE\\Names", tooLong.c_str(), REG_SZ, u"2", 0},
      {u"HKEY_LOCAL_MACHINE\\Names", longest.c_str(), REG_DWORD, nullptr, 0x2A},
      {u"HKEY_LOCAL_MACHINE\\Names", u"fourth", REG_SZ, u"4", 0},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Names");
  // Comparing the whole column checks order and count too: a skipped long name would leave three
  // entries instead of four.
  EXPECT_EQ(ListColumn(0), (std::vector<std::u16string>{u"first", tooLong.substr(0, 255),
                                                        longest.substr(0, 255), u"fourth"}));
  // A DWORD is shown in hexadecimal without a prefix, so 0x2A reads 2A.
  EXPECT_EQ(ListColumn(1), (std::vector<std::u16string>{u"1", u"2", u"2A", u"4"}));
  EXPECT_EQ(std::u16string(AppState.ValueRows[2].Name), longest.substr(0, 255));
  EXPECT_EQ(std::u16string(AppState.ValueRows[3].Name), u"fourth");
}

// A value the listing once hid can be deleted from the list, and only it.
TEST_F(LimitsTest, ValueWithALongNameAndLongDataCanBeDeletedFromTheList) {
  const std::u16string longName(300, u'q');
  const std::u16string longText(2000, u'd');
  Seed({
      {u"HKEY_LOCAL_MACHINE\\Names", u"first", REG_SZ, u"1", 0},
      {u"HKEY_LOCAL_MACHINE\\Names", longName.c_str(), REG_SZ, longText.c_str(), 0},
      {u"HKEY_LOCAL_MACHINE\\Names", u"third", REG_SZ, u"3", 0},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Names");
  // The list holds only the cut name, so the row is looked up by the first 255 units, while the
  // deletion has to reach the value stored under all 300.
  const int row = ListRowOf(longName.substr(0, 255));
  ASSERT_EQ(row, 1);
  EXPECT_EQ(scripted::ListCellText(List(), row, 1), longText.substr(0, 255));
  scripted::TapListRow(List(), row);
  // Both answers are queued before the command is chosen, because the boxes open while the command
  // is still running.
  scripted::QueueMessageBoxAnswer(IDOK);  // the question
  scripted::QueueMessageBoxAnswer(IDOK);  // the value has been deleted
  EXPECT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_DELETE));
  // The registry and the list are checked separately: a row could vanish while its value stays, or
  // the other way round.
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Names"),
            (std::vector<std::u16string>{u"first", u"third"}));
  EXPECT_EQ(ListColumn(0), (std::vector<std::u16string>{u"first", u"third"}));
}

class DeepPathTest : public AppFixture {
 protected:
  // \A\B is 202 units; \A\B\C would be 303 and fits no path buffer.
  const std::u16string a = std::u16string(100, u'a');
  const std::u16string b = std::u16string(100, u'b');
  const std::u16string c = std::u16string(100, u'c');
  // Members are initialised in the order they are declared, so a, b and c must stay above the
  // paths joined from them, and each path above the next deeper one.
  const std::u16string bPath = u"HKEY_LOCAL_MACHINE\\" + a + u"\\" + b;
  const std::u16string cPath = bPath + u"\\" + c;
  const std::u16string dPath = cPath + u"\\d";

  void SetUp() override {
    AppFixture::SetUp();
    // C is given both a subkey and a value, so a missing expand button or an empty list can only
    // come from the length of its path and not from an empty key.
    Seed({
        {dPath.c_str(), nullptr, REG_NONE, nullptr, 0},
        {cPath.c_str(), u"hidden", REG_SZ, u"x", 0},
        {bPath.c_str(), u"seen", REG_SZ, u"y", 0},
    });
    StartApp();
  }
};

TEST_F(DeepPathTest, KeyWhosePathFitsNoBufferShowsWithoutAButton) {
  HTREEITEM bItem = ItemAt(bPath);
  ASSERT_NE(bItem, nullptr);
  // The 202 units of B's path fit, so B behaves normally, and expanding it is what puts C into the
  // tree.
  EXPECT_TRUE(scripted::TreeItemHasExpandButton(Tree(), bItem));
  scripted::ExpandTreeItem(Tree(), bItem);
  HTREEITEM cItem = FindChildItem(Tree(), bItem, c);
  ASSERT_NE(cItem, nullptr);
  EXPECT_FALSE(scripted::TreeItemHasExpandButton(Tree(), cItem));
}

TEST_F(DeepPathTest, SelectingSuchAKeySelectsNothing) {
  // B is selected first so that there is a root, a path and a listed value to lose. Without that,
  // the checks for an empty selection would pass even if tapping C did nothing.
  SelectKey(bPath);
  ASSERT_EQ(std::u16string(AppState.CurrentKeyPath).size(), 202u);
  ASSERT_EQ(ListColumn(0), (std::vector<std::u16string>{u"seen"}));

  HTREEITEM bItem = ItemAt(bPath);
  scripted::ExpandTreeItem(Tree(), bItem);
  HTREEITEM cItem = FindChildItem(Tree(), bItem, c);
  ASSERT_NE(cItem, nullptr);
  scripted::TapTreeItem(Tree(), cItem);
  EXPECT_EQ(AppState.CurrentRoot, nullptr);
  EXPECT_EQ(AppState.CurrentKeyPath[0], 0);
  EXPECT_EQ(AppState.CurrentTreeItem, nullptr);
  EXPECT_EQ(scripted::ListRowCount(List()), 0);
  EXPECT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_COPY));

  scripted::QueueMessageBoxAnswer(IDOK);
  // With no selection left, Show Path asks for one instead of showing B's old path.
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_SHOW_PATH));
  const std::vector<scripted::ModalWindow> log = scripted::TakeModalLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].text, u"Please select path!");
}

TEST_F(DeepPathTest, ExpandingSuchAKeyDirectlyInsertsNothing) {
  HTREEITEM bItem = ItemAt(bPath);
  scripted::ExpandTreeItem(Tree(), bItem);
  HTREEITEM cItem = FindChildItem(Tree(), bItem, c);
  ASSERT_NE(cItem, nullptr);
  // As a tree control would send it for an item without a button.
  NMTREEVIEWW expanding = {};
  // The control id 2 in the header matches the 2 passed as wParam of WM_NOTIFY, as in a real
  // notification.
  expanding.hdr = {Tree(), 2, TVN_ITEMEXPANDINGW};
  expanding.action = static_cast<UINT>(TVE_EXPAND);
  expanding.itemNew.hItem = cItem;
  // A result of 0 does not veto the expansion, so the empty child list below shows that the
  // handler itself added nothing, although C has the subkey d.
  EXPECT_EQ(SendMessageW(Main(), WM_NOTIFY, 2, reinterpret_cast<LPARAM>(&expanding)), 0);
  EXPECT_TRUE(ChildItems(cItem).empty());
}

// A path holds 255 units and its terminator: a name of 254 units below a
// root fits with its backslash, one of 255 does not.
TEST_F(LimitsTest, KeyPathOfExactly255UnitsIsTheLongestSelectable) {
  const std::u16string fits(254, u'k');
  const std::u16string tooLong(255, u'l');
  // The joined paths are temporaries that live until the end of this statement, so their pointers
  // are good only during the call to Seed.
  Seed({
      {(u"HKEY_CURRENT_USER\\" + fits).c_str(), u"v", REG_SZ, u"ok", 0},
      {(u"HKEY_CURRENT_USER\\" + tooLong).c_str(), u"w", REG_SZ, u"no", 0},
  });
  StartApp();
  SelectKey(u"HKEY_CURRENT_USER\\" + fits);
  EXPECT_EQ(std::u16string(AppState.CurrentKeyPath), u"\\" + fits);
  EXPECT_EQ(ListColumn(1), (std::vector<std::u16string>{u"ok"}));

  // Selected right after a key that worked, so the old root and its row must be cleared and not
  // merely left in place.
  SelectKey(u"HKEY_CURRENT_USER\\" + tooLong);
  EXPECT_EQ(AppState.CurrentRoot, nullptr);
  EXPECT_EQ(scripted::ListRowCount(List()), 0);
}

}  // namespace
