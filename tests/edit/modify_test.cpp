// The Modify dialog: the whole value read when it opens, the bytes stored
// for each type, values it refuses, and a change the store refuses.
#include <gtest/gtest.h>

#include "common/ui/app_state.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "resources/resource_ids.h"
#include "tests/edit/edit_fixture.h"
#include "tests/support/shell_fixture.h"

namespace {

// Drives one value through the Modify dialog and reads the result from both sides: Stored looks in
// the registry, Cell in the list. The key must be selected before Modify, which finds its row by
// the text the list shows.
class ModifyTest : public EditFixture {
 protected:
  // Seeds Software with the entries, starts and selects it.
  void StartWith(std::initializer_list<RegistrySeed> entries) {
    Seed(entries);
    StartApp();
    SelectKey(u"HKEY_LOCAL_MACHINE\\Software");
  }
  // Double taps the row of name with the user typing data and pressing.
  void Modify(const std::u16string& name, const std::u16string& data, Press press = Press::OkButton,
              bool staysOpen = false) {
    // Set before the tap because the dialog runs inside it. This also resets the count, so
    // DialogsOpened tells about this call alone and 0 means refused before opening.
    ActOnDialogs(DialogAction{{{IDE_MODIFY_DATA, data}}, press, staysOpen});
    const int row = ListRowOf(name);
    // A missing row stops this helper only; the test's own checks still run.
    ASSERT_GE(row, 0);
    scripted::DoubleTapListRow(List(), row);
  }
  std::optional<StoredValue> Stored(const std::u16string& name) {
    return ReadValue(HKEY_LOCAL_MACHINE, u"\\Software", name);
  }
  // Column 1 holds the data as the list shows it; column 2 holds the type.
  std::u16string Cell(const std::u16string& name) {
    return scripted::ListCellText(List(), ListRowOf(name), 1);
  }
};

// seed keeps pointers to its text, so what it points to must outlive the case. expected holds type
// and bytes together, so a changed type fails as well.
struct ModifyCase {
  const char* label;
  RegistrySeed seed;  // the value "V" in Software
  std::u16string shown;  // the Data field when the dialog opens
  std::u16string typed;
  StoredValue expected;
};

// Lets googletest name a failing case by its label when it prints the parameter.
std::ostream& operator<<(std::ostream& out, const ModifyCase& c) { return out << c.label; }

class ModifyBytesTest : public ModifyTest, public ::testing::WithParamInterface<ModifyCase> {};

TEST_P(ModifyBytesTest, StoresTheExactBytesKeepsTheTypeAndShowsTheTypedText) {
  const ModifyCase& c = GetParam();
  // Neighbours on both sides make a change of order visible.
  StartWith({{u"HKEY_LOCAL_MACHINE\\Software", u"A", REG_SZ, u"before", 0},
             c.seed,
             {u"HKEY_LOCAL_MACHINE\\Software", u"Z", REG_SZ, u"after", 0}});
  // Taken from the list before the change, so the dialog's type field is held to the same wording
  // as the row.
  const std::u16string typeName = scripted::ListCellText(List(), ListRowOf(u"V"), 2);
  Modify(u"V", c.typed);

  EXPECT_EQ(OpenedText(IDE_MODIFY_NAME), u"V");
  EXPECT_EQ(OpenedText(IDE_MODIFY_TYPE), typeName);
  EXPECT_EQ(OpenedText(IDE_MODIFY_DATA), c.shown);
  EXPECT_EQ(Stored(u"V"), c.expected);
  // The cell holds what a row holds.
  EXPECT_EQ(Cell(u"V"), c.typed.substr(0, 255));
  // Replaced in place: the value keeps its place among the others.
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Software"),
            (std::vector<std::u16string>{u"A", u"V", u"Z"}));
  EXPECT_TRUE(TakeMessages().empty());
}

constexpr const WCHAR* kSoftware = u"HKEY_LOCAL_MACHINE\\Software";

// Strings are stored in 256 bytes with zeros behind them, or in as many as text and one closing
// zero need: 200 units take 201 * 2 = 402 bytes, 16383 take 32768 and 20000 take 40002. Numbers
// are hexadecimal, so 1f stores 31; 001f stores the same 31, but the cell keeps the zeros as
// typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModifyBytesTest,
    ::testing::Values(
        ModifyCase{"dword", {kSoftware, u"V", REG_DWORD, nullptr, 26}, u"1A", u"1f", DwordValue(31)},
        ModifyCase{"dwordLeadingZeros", {kSoftware, u"V", REG_DWORD, nullptr, 0}, u"0", u"001f",
                   DwordValue(31)},
        ModifyCase{"binary", {kSoftware, u"V", REG_BINARY, u"01 02 03", 0}, u"010203", u"0a0b",
                   Value(REG_BINARY, {10, 11})},
        ModifyCase{"string", {kSoftware, u"V", REG_SZ, u"old", 0}, u"old", u"abc",
                   Value(REG_SZ, PaddedText(u"abc", 256))},
        ModifyCase{"expandString", {kSoftware, u"V", REG_EXPAND_SZ, u"%windir%", 0}, u"%windir%",
                   u"%temp%", Value(REG_EXPAND_SZ, PaddedText(u"%temp%", 256))},
        // 128 units and more do not fit 256 bytes: stored whole.
        ModifyCase{"longString", {kSoftware, u"V", REG_SZ, u"x", 0}, u"x",
                   std::u16string(200, u'y'),
                   Value(REG_SZ, PaddedText(std::u16string(200, u'y'), 402))},
        // Past the 255 units of a listed row, as long as the registry keeps.
        ModifyCase{"stringLongerThanARow", {kSoftware, u"V", REG_SZ, u"x", 0}, u"x",
                   std::u16string(16383, u'z'),
                   Value(REG_SZ, PaddedText(std::u16string(16383, u'z'), 32768))},
        ModifyCase{"expandStringLongerThanARow", {kSoftware, u"V", REG_EXPAND_SZ, u"x", 0}, u"x",
                   std::u16string(20000, u'%'),
                   Value(REG_EXPAND_SZ, PaddedText(std::u16string(20000, u'%'), 40002))}),
    CaseLabel());

// 127 bytes become 254 digits, which still fit a field of 255 units; one byte more would not. The
// seed writes each byte with a space behind it, while the dialog shows the digits without spaces.
TEST_F(ModifyTest, ShowsTheWholeDataThatTheListCuts) {
  const std::u16string longText(250, u'w');
  std::u16string digits;
  for (int i = 0; i < 127; ++i) digits += u"AB";
  std::u16string seeded;
  for (int i = 0; i < 127; ++i) seeded += u"AB ";
  StartWith({{kSoftware, u"Text", REG_SZ, longText.c_str(), 0},
             {kSoftware, u"Bytes", REG_BINARY, seeded.c_str(), 0}});
  // Each call fills the opened texts anew, so the field must be checked before the next Modify.
  Modify(u"Bytes", u"01");
  EXPECT_EQ(OpenedText(IDE_MODIFY_DATA), digits);
  Modify(u"Text", u"short");
  EXPECT_EQ(OpenedText(IDE_MODIFY_DATA), longText);
}

// The enabled state is noted when the dialog opens, so cancelling does not disturb the check.
TEST_F(ModifyTest, NameAndTypeFieldsTakeNoInput) {
  StartWith({{kSoftware, u"V", REG_SZ, u"x", 0}});
  Modify(u"V", u"y", Press::CancelButton);
  EXPECT_FALSE(OpenedEnabled(IDE_MODIFY_NAME));
  EXPECT_FALSE(OpenedEnabled(IDE_MODIFY_TYPE));
  EXPECT_TRUE(OpenedEnabled(IDE_MODIFY_DATA));
}

// 99 is valid input, so a changed value could only come from a cancel that stored it.
TEST_F(ModifyTest, CancelChangesNothing) {
  StartWith({{kSoftware, u"V", REG_DWORD, nullptr, 5}});
  Modify(u"V", u"99", Press::CancelButton);
  EXPECT_EQ(Stored(u"V"), DwordValue(5));
  EXPECT_EQ(Cell(u"V"), u"5");
}

TEST_F(ModifyTest, TitleBarOkConfirms) {
  StartWith({{kSoftware, u"V", REG_DWORD, nullptr, 5}});
  Modify(u"V", u"6", Press::TitleOk);
  EXPECT_EQ(Stored(u"V"), DwordValue(6));
}

// typed holds a unit that is no hexadecimal digit; seed picks the type and so the conversion.
struct HexRefusalCase {
  const char* label;
  RegistrySeed seed;
  std::u16string typed;
};

class ModifyHexRefusedTest : public ModifyTest,
                             public ::testing::WithParamInterface<HexRefusalCase> {};

TEST_P(ModifyHexRefusedTest, WarnsAndLeavesTheValueAndTheDialog) {
  StartWith({GetParam().seed});
  const std::optional<StoredValue> before = Stored(u"V");
  // Kept for comparison: a refusal must leave the row as well as the registry unchanged.
  const std::u16string cell = Cell(u"V");
  // With staysOpen the scripted user presses OK, is refused, and then presses Cancel to end the
  // dialog. Exactly one warning is expected over both presses.
  Modify(u"V", GetParam().typed, Press::OkButton, true);
  EXPECT_EQ(TakeMessages(), std::vector<Message>{HexWarning()});
  EXPECT_EQ(Stored(u"V"), before);
  EXPECT_EQ(Cell(u"V"), cell);
}

// The binary case fails on its space: a binary value is listed and seeded with spaces in other
// tests, but the field takes digits alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModifyHexRefusedTest,
    ::testing::Values(HexRefusalCase{"dword", {kSoftware, u"V", REG_DWORD, nullptr, 5}, u"1g"},
                      HexRefusalCase{"binary", {kSoftware, u"V", REG_BINARY, u"01", 0}, u"0a 0b"}),
    CaseLabel());

// Values whose whole data the Data field cannot show, and types other than
// the five, are refused before the dialog opens.
struct UneditableCase {
  const char* label;
  RegistrySeed seed;
  // Searched for within the text, so the rest of the wording may change without breaking the test.
  const char16_t* reason;  // a part of the message
};

class ModifyUneditableTest : public ModifyTest,
                             public ::testing::WithParamInterface<UneditableCase> {};

TEST_P(ModifyUneditableTest, IsRefusedWithAMessageAndNoDialog) {
  StartWith({GetParam().seed});
  const std::optional<StoredValue> before = Stored(u"V");
  // 00 is valid hexadecimal and valid text, so the refusal can only be due to the stored value.
  Modify(u"V", u"00");
  EXPECT_EQ(DialogsOpened(), 0);
  const std::vector<Message> messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, u"Modify");
  EXPECT_NE(messages[0].text.find(GetParam().reason), std::u16string::npos)
      << shell_test::Utf8(messages[0].text);
  EXPECT_EQ(Stored(u"V"), before);
}

// count bytes as seed text, each two digits and a space.
std::u16string Bytes(int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) text += u"5A ";
  return text;
}
// 128 bytes need 256 digits, one more than 255 units hold. The string is global because the case
// keeps only a pointer into it.
const std::u16string k128Bytes = Bytes(128);

INSTANTIATE_TEST_SUITE_P(
    Cases, ModifyUneditableTest,
    ::testing::Values(
        UneditableCase{"lineBreaks", {kSoftware, u"V", REG_SZ, u"a\r\nb", 0}, u"more than"},
        UneditableCase{"longBinary", {kSoftware, u"V", REG_BINARY, k128Bytes.c_str(), 0},
                       u"more than"},
        UneditableCase{"otherType", {kSoftware, u"V", 11, u"0102030405060708", 0}, u"type"}),
    CaseLabel());

// Data that the fields cannot give back unchanged is refused, never cut.
struct RawRefusalCase {
  // stored is put as exact bytes, because these cases turn on single units and on an odd byte
  // count.
  const char* label;
  StoredValue stored;
};

class ModifyRawRefusedTest : public ModifyTest,
                             public ::testing::WithParamInterface<RawRefusalCase> {};

TEST_P(ModifyRawRefusedTest, IsRefusedWithAMessageAndNoDialog) {
  // The placeholder is an ordinary string that could be edited. The list is filled from it and the
  // real bytes are put afterwards, so the refusal must rest on what Modify reads from the store
  // when tapped.
  StartWith({{kSoftware, u"V", REG_SZ, u"placeholder", 0}});
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Software", u"V", GetParam().stored), ERROR_SUCCESS);
  Modify(u"V", u"00");
  EXPECT_EQ(DialogsOpened(), 0);
  const std::vector<Message> messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find(u"more than"), std::u16string::npos);
  EXPECT_EQ(Stored(u"V"), GetParam().stored);
}

// The text's own bytes and nothing more; closing zeros are written out in each case.
std::vector<BYTE> Units(std::u16string_view text) { return PaddedText(text, text.size() * 2); }

// Each value would come back changed from a text field. In the first, text ends at the zero after
// a, and b would be lost. A lone line feed or carriage return is not the CR LF pair that separates
// lines in the dialog. The last value has 5 bytes: two whole units and half of a third.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModifyRawRefusedTest,
    ::testing::Values(
        RawRefusalCase{"stringWithAZeroInside",
                       Value(REG_SZ, Units(std::u16string(u"a\0b\0", 4)))},
        RawRefusalCase{"multiStringWithALoneLineFeed",
                       Value(REG_MULTI_SZ, Units(std::u16string(u"a\nb\0\0", 5)))},
        RawRefusalCase{"multiStringWithALoneCarriageReturn",
                       Value(REG_MULTI_SZ, Units(std::u16string(u"a\rb\0\0", 5)))},
        RawRefusalCase{"multiStringWithANoBreakSpace",
                       Value(REG_MULTI_SZ, Units(std::u16string(u"a\u00A0b\0\0", 5)))},
        RawRefusalCase{"multiStringWithAnOddLastByte", Value(REG_MULTI_SZ, {'a', 0, 0, 0, 7})}),
    CaseLabel());

// 1503 units and a closing zero make 3008 bytes, just within what the list shows. With the plus
// sign typed behind, the store must hold 1505 units, 3010 bytes.
TEST_F(ModifyTest, StringLongerThanARowOpensWholeAndIsStoredWhole) {
  // The list shows values of up to 3,072 bytes: this one is listed, and its
  // text is longer than a row holds.
  const std::u16string longText = std::u16string(1500, u'a') + u"end";
  StartWith({{kSoftware, u"V", REG_SZ, longText.c_str(), 0}});
  int limit = 0;
  BeforePress([&](HWND dialog) {
    limit = static_cast<int>(SendDlgItemMessageW(dialog, IDE_MODIFY_DATA, EM_GETLIMITTEXT, 0, 0));
  });
  Modify(u"V", longText + u"+");
  // Had the field kept a row's limit, the typed text would be cut before it reached the store.
  EXPECT_GE(limit, 16383);
  EXPECT_EQ(OpenedText(IDE_MODIFY_DATA), longText);
  EXPECT_EQ(Stored(u"V"), Value(REG_SZ, PaddedText(longText + u"+", (longText.size() + 2) * 2)));
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(ModifyTest, DwordOfMoreThanFourBytesIsRefused) {
  StartWith({{kSoftware, u"V", REG_DWORD, nullptr, 1}});
  // A DWORD is four bytes. The field could show only half of this value, and storing 2 would
  // shorten it.
  const StoredValue eightBytes = Value(REG_DWORD, {1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Software", u"V", eightBytes), ERROR_SUCCESS);
  Modify(u"V", u"2");
  EXPECT_EQ(DialogsOpened(), 0);
  EXPECT_EQ(TakeMessages().size(), 1u);
  EXPECT_EQ(Stored(u"V"), eightBytes);
}

// The step runs after the typing and before the press, so the dialog opens normally and the write
// then meets a missing key. The cell must keep old, since nothing was stored.
TEST_F(ModifyTest, StoreRefusingTheChangeIsReportedAndTheCellKeepsItsText) {
  StartWith({{kSoftware, u"V", REG_SZ, u"old", 0}});
  // The key goes away while the dialog is open.
  BeforePress([](HWND) { RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\Software"); });
  Modify(u"V", u"new");
  const std::vector<Message> messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, u"Modify");
  EXPECT_NE(messages[0].text.find(u"could not be changed"), std::u16string::npos);
  EXPECT_EQ(Cell(u"V"), u"old");
}

// Names that the row store had to cut (over 255 units) are found whole;
// one that cannot be told apart from another is refused.
TEST_F(ModifyTest, LongNameIsUsedWholeNeverByItsBeginning) {
  // 258 units, three more than a row keeps.
  const std::u16string longName = std::u16string(200, u'n') + std::u16string(58, u'q');
  StartWith({{kSoftware, longName.c_str(), REG_DWORD, nullptr, 1}});
  // The row is looked up by the 255 units it shows. The names checked below prove that no second
  // value was created under the cut name.
  Modify(longName.substr(0, 255), u"2");
  EXPECT_EQ(Stored(longName), DwordValue(2));
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Software"), std::vector<std::u16string>{longName});
}

// A name of 255 units and one of 257 that begins with it look alike in the list. Changing either
// would be a guess, so both must keep 1.
TEST_F(ModifyTest, CutNameMatchingTwoValuesIsRefused) {
  const std::u16string shortName(255, u'n');
  const std::u16string longName = shortName + u"qq";
  StartWith({{kSoftware, shortName.c_str(), REG_DWORD, nullptr, 1},
             {kSoftware, longName.c_str(), REG_DWORD, nullptr, 1}});
  ActOnDialogs(DialogAction{{{IDE_MODIFY_DATA, u"2"}}, Press::OkButton, false});
  // The row is tapped by number because a search by name could not choose between two equal texts.
  scripted::DoubleTapListRow(List(), 1);
  EXPECT_EQ(DialogsOpened(), 0);
  EXPECT_EQ(TakeMessages().size(), 1u);
  EXPECT_EQ(Stored(shortName), DwordValue(1));
  EXPECT_EQ(Stored(longName), DwordValue(1));
}

// The second value is named by the first 127 units of the first. A lookup through a buffer of 128
// units with its closing zero would find and change that one instead.
TEST_F(ModifyTest, NameOfMoreThan128UnitsIsUsedWhole) {
  const std::u16string name(140, u'm');
  StartWith({{kSoftware, name.c_str(), REG_DWORD, nullptr, 1},
             {kSoftware, name.substr(0, 127).c_str(), REG_DWORD, nullptr, 1}});
  Modify(name, u"3");
  EXPECT_EQ(Stored(name), DwordValue(3));
  EXPECT_EQ(Stored(name.substr(0, 127)), DwordValue(1));
}

// Sorting moves the items, not the rows: the tapped item's own row counts.
TEST_F(ModifyTest, SortedListModifiesTheTappedValue) {
  // Seeded in reverse order so that sorting really swaps the two. An editor that took the item's
  // position for its row would then change Zed.
  StartWith({{kSoftware, u"Zed", REG_DWORD, nullptr, 1}, {kSoftware, u"Abe", REG_DWORD, nullptr, 1}});
  scripted::TapListColumnHeader(List(), 0);
  ASSERT_EQ(ListColumn(0), (std::vector<std::u16string>{u"Abe", u"Zed"}));
  Modify(u"Abe", u"2");
  EXPECT_EQ(OpenedText(IDE_MODIFY_NAME), u"Abe");
  EXPECT_EQ(Stored(u"Abe"), DwordValue(2));
  EXPECT_EQ(Stored(u"Zed"), DwordValue(1));
  // The new text must land on the tapped item too, not on the one that stood there before sorting.
  EXPECT_EQ(Cell(u"Abe"), u"2");
}

// StartWith passes no size, so this runs on the default screen, which must choose the portrait
// template. The caption is compared letter for letter.
TEST_F(ModifyTest, PortraitScreenShowsTheMotifyCaption) {
  StartWith({{kSoftware, u"V", REG_SZ, u"x", 0}});
  Modify(u"V", u"x", Press::CancelButton);
  EXPECT_EQ(LastTemplate(), IDD_MODIFY_PORTRAIT);
  EXPECT_EQ(LastTitle(), u"Motify Value");
}

}  // namespace
