// The value list: how each value is shown, what the listing skips, and the
// double tap.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "browser/ui/browser_hooks.h"
#include "browser/ui/value_list.h"
#include "common/ui/app_state.h"
#include "platform/registry.h"
#include "platform/testing.h"
#include "tests/support/app_fixture.h"

namespace {

// Stores values, selects their key in the tree and compares the rows of the value list with the
// expected text, type name and image. Data goes into the store through SetValue or Seed before
// StartApp(), and SelectKey then makes the program list it. Results are read from the list control
// and partly from AppState.ValueRows, the array the list items point into. The double tap tests
// put a counter in BrowserHooks.OpenModifyDialog, so that no dialog is needed to see whether one
// would open.
std::vector<BYTE> Utf16Bytes(const std::u16string& text, bool withTerminator) {
  std::vector<BYTE> bytes;
  for (char16_t unit : text) {
    // Low byte first, as registry strings are stored: u"A" (0x0041) becomes 41 00.
    bytes.push_back(static_cast<BYTE>(unit & 0xFF));
    bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  if (withTerminator) bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

// Creates the key on the first call and opens it on later ones, so repeated calls with one path
// add values to the same key in call order. A failed ASSERT_EQ leaves only this helper: the
// calling test records the failure and goes on.
void SetValue(const char16_t* keyPath, const char16_t* name, DWORD type,
              const std::vector<BYTE>& data) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, u"", 0, 0, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// One value as it is stored, followed by the row it must produce. The name is both the value's
// name and the text that identifies the case in test output.
struct FormatCase {
  const char16_t* name;
  DWORD type;
  std::vector<BYTE> data;
  std::u16string dataText;
  std::u16string typeName;
  // In the table below, 2 goes with REG_SZ alone; REG_EXPAND_SZ and REG_MULTI_SZ get 3 like the
  // binary and numeric types.
  int image;
};

// Lets GoogleTest print the case by name instead of dumping the bytes of the struct. Each unit is
// narrowed to one char, which is enough while the names are plain ASCII.
std::ostream& operator<<(std::ostream& out, const FormatCase& c) {
  return out << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
}

std::vector<BYTE> Repeat(BYTE value, size_t count) { return std::vector<BYTE>(count, value); }

// Writes the first count bytes, high digit first, so 171 gives AB. The count is separate from the
// size because the list shows only the start of long data; it must not exceed bytes.size().
std::u16string HexDigits(const std::vector<BYTE>& bytes, size_t count) {
  static const char16_t digits[] = u"0123456789ABCDEF";
  std::u16string text;
  for (size_t i = 0; i < count; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0xF];
  }
  return text;
}

// Steps of 7 that wrap at 256 (index 36 gives 252, index 37 gives 3). Neighbouring bytes differ,
// so a skipped or shifted byte changes the expected text, which equal bytes would hide.
std::vector<BYTE> Counting(size_t count) {
  std::vector<BYTE> bytes;
  for (size_t i = 0; i < count; ++i) bytes.push_back(static_cast<BYTE>(i * 7));
  return bytes;
}

const std::vector<FormatCase>& FormatCases() {
  // Binary text stops after 127 bytes, which is 254 digits; one more byte would make 256, past the
  // 255 characters that long strings are cut to. REG_MULTI_SZ shows only its first string, and an
  // odd last byte of a string is dropped. For types the list does not format, the data column
  // gives the type number in hex even when the type column knows the name: type 11 shows "Unknown
  // type: b" beside REG_QWORD.
  static const std::vector<FormatCase> cases = {
      {u"dword26", REG_DWORD, {26, 0, 0, 0}, u"1A", u"REG_DWORD", 3},
      {u"dword0", REG_DWORD, {0, 0, 0, 0}, u"0", u"REG_DWORD", 3},
      {u"dwordMax", REG_DWORD, {255, 255, 255, 255}, u"FFFFFFFF", u"REG_DWORD", 3},
      {u"dwordOrder", REG_DWORD, {0x78, 0x56, 0x34, 0x12}, u"12345678", u"REG_DWORD", 3},
      // Fewer than four bytes: the bytes there are, least significant first.
      {u"dwordTwo", REG_DWORD, {0x34, 0x12}, u"1234", u"REG_DWORD", 3},
      {u"dwordOne", REG_DWORD, {0xAB}, u"AB", u"REG_DWORD", 3},
      {u"dwordNone", REG_DWORD, {}, u"", u"REG_DWORD", 3},
      {u"binary", REG_BINARY, {1, 171, 0}, u"01AB00", u"REG_BINARY", 3},
      {u"binaryEmpty", REG_BINARY, {}, u"", u"REG_BINARY", 3},
      {u"binary127", REG_BINARY, Counting(127), HexDigits(Counting(127), 127), u"REG_BINARY", 3},
      {u"binary200", REG_BINARY, Counting(200), HexDigits(Counting(200), 127), u"REG_BINARY", 3},
      {u"string", REG_SZ, Utf16Bytes(u"Hello", true), u"Hello", u"REG_SZ", 2},
      {u"stringNoEnd", REG_SZ, Utf16Bytes(u"abc", false), u"abc", u"REG_SZ", 2},
      {u"stringOddBytes", REG_SZ, {u'a', 0, u'b', 0, u'c'}, u"ab", u"REG_SZ", 2},
      {u"stringEmpty", REG_SZ, {}, u"", u"REG_SZ", 2},
      {u"expand", REG_EXPAND_SZ, Utf16Bytes(u"%windir%\\x", true), u"%windir%\\x",
       u"REG_EXPAND_SZ", 3},
      {u"multi", REG_MULTI_SZ, Utf16Bytes(std::u16string(u"a\0b\0", 4), true), u"a",
       u"REG_MULTI_SZ", 3},
      {u"type0", 0, {1, 2}, u"Unknown type: 0", u"REG_NONE", 3},
      {u"type11", 11, Repeat(1, 8), u"Unknown type: b", u"REG_QWORD", 3},
      {u"type5", 5, {0, 0, 0, 1}, u"Unknown type: 5", u"REG_DWORD_BIG_ENDIAN", 3},
      {u"type6", 6, {}, u"Unknown type: 6", u"REG_LINK", 3},
      {u"type8", 8, {}, u"Unknown type: 8", u"REG_RESOURCE_LIST", 3},
      {u"type9", 9, {}, u"Unknown type: 9", u"REG_FULL_RESOURCE_DESCRIPTOR", 3},
      {u"type10", 10, {}, u"Unknown type: a", u"REG_RESOURCE_REQUIREMENTS_LIST", 3},
      {u"type255", 255, {}, u"Unknown type: ff", u"Unknown type", 3},
      {u"type4660", 0x1234, {}, u"Unknown type: 1234", u"Unknown type", 3},
  };
  return cases;
}

class ValueFormatTest : public AppFixture, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ValueFormatTest, RowShowsDataTypeAndImage) {
  const FormatCase& c = GetParam();
  // A value stored first puts the one under test in row 1, so mixing up the row index with 0 would
  // be noticed.
  SetValue(u"Values", u"before", REG_SZ, Utf16Bytes(u"x", true));
  SetValue(u"Values", c.name, c.type, c.data);
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Values");
  ASSERT_EQ(scripted::ListRowCount(List()), 2);
  EXPECT_EQ(scripted::ListCellText(List(), 1, 0), c.name);
  EXPECT_EQ(scripted::ListCellText(List(), 1, 1), c.dataText);
  EXPECT_EQ(scripted::ListCellText(List(), 1, 2), c.typeName);
  EXPECT_EQ(scripted::ListRowImage(List(), 1), c.image);
  // The same texts must be in the row storage, not only in the control.
  EXPECT_EQ(std::u16string(AppState.ValueRows[1].Name), c.name);
  EXPECT_EQ(std::u16string(AppState.ValueRows[1].DataText), c.dataText);
  EXPECT_EQ(std::u16string(AppState.ValueRows[1].TypeName), c.typeName);
}

INSTANTIATE_TEST_SUITE_P(Types, ValueFormatTest, ::testing::ValuesIn(FormatCases()));

class ValueListTest : public AppFixture {};

TEST_F(ValueListTest, ListItemsPointToTheirRows) {
  Seed({
      {u"HKEY_LOCAL_MACHINE\\K", u"one", REG_SZ, u"1", 0},
      {u"HKEY_LOCAL_MACHINE\\K", u"two", REG_DWORD, nullptr, 2},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\K");
  for (int row = 0; row < 2; ++row) {
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    ASSERT_TRUE(SendMessageW(List(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    // The item carries the address of its row, so code that gets an item can reach the row without
    // a search. It also means the rows must not move while the list shows them.
    EXPECT_EQ(item.lParam, reinterpret_cast<LPARAM>(&AppState.ValueRows[row])) << row;
  }
}

// Data past the listing's 3,072 bytes, up to the most the store keeps: the
// value is listed with its text cut as any long text, and so is every value
// after it.
TEST_F(ValueListTest, ValuesOver3072BytesAreListedAndSoAreTheValuesAfterThem) {
  const std::u16string longText(4000, u't');
  SetValue(u"Big", u"first", REG_BINARY, Repeat(1, 10));
  // Exactly at the limit, while "huge" below is one byte over it, so both sides of the boundary
  // are covered.
  SetValue(u"Big", u"exactly", REG_BINARY, Repeat(2, 3072));
  SetValue(u"Big", u"huge", REG_BINARY, Counting(3073));
  SetValue(u"Big", u"text", REG_SZ, Utf16Bytes(longText, true));
  // Only the first four bytes of an oversized REG_DWORD count, hence the text 11111111 and not a
  // longer number.
  SetValue(u"Big", u"largest", REG_DWORD, Repeat(0x11, kMaxValueDataBytes));
  SetValue(u"Big", u"after", REG_BINARY, Repeat(4, 1));
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Big");
  EXPECT_EQ(ListColumn(0), (std::vector<std::u16string>{u"first", u"exactly", u"huge", u"text",
                                                        u"largest", u"after"}));
  EXPECT_EQ(ListColumn(1), (std::vector<std::u16string>{
                               HexDigits(Repeat(1, 10), 10), HexDigits(Repeat(2, 127), 127),
                               HexDigits(Counting(3073), 127), longText.substr(0, 255),
                               u"11111111", u"04"}));
  EXPECT_EQ(ListColumn(2), (std::vector<std::u16string>{u"REG_BINARY", u"REG_BINARY",
                                                        u"REG_BINARY", u"REG_SZ", u"REG_DWORD",
                                                        u"REG_BINARY"}));
  EXPECT_EQ(std::u16string(AppState.ValueRows[3].DataText), longText.substr(0, 255));
  // Row 5 is the value after the three oversized ones; finding it here shows that none of them was
  // skipped or ended the listing.
  EXPECT_EQ(std::u16string(AppState.ValueRows[5].Name), u"after");
}

TEST_F(ValueListTest, KeyWithoutValuesEmptiesTheList) {
  Seed({
      {u"HKEY_LOCAL_MACHINE\\Full", u"v", REG_SZ, u"x", 0},
      {u"HKEY_LOCAL_MACHINE\\Empty", nullptr, REG_NONE, nullptr, 0},
  });
  StartApp();
  // The list must hold a row first, or the empty list afterwards would prove nothing.
  SelectKey(u"HKEY_LOCAL_MACHINE\\Full");
  ASSERT_EQ(scripted::ListRowCount(List()), 1);
  SelectKey(u"HKEY_LOCAL_MACHINE\\Empty");
  EXPECT_EQ(scripted::ListRowCount(List()), 0);
  // Returns 1 although there is nothing to list: the result tells whether the key could be opened,
  // not whether it has values.
  EXPECT_EQ(ListValues(Main(), HKEY_LOCAL_MACHINE, u"\\Empty"), 1);
}

TEST_F(ValueListTest, KeyThatCannotBeOpenedLeavesTheListAsItWas) {
  Seed({{u"HKEY_LOCAL_MACHINE\\Full", u"v", REG_SZ, u"x", 0}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Full");
  // The old row survives because the failure is noticed before the list is cleared.
  EXPECT_EQ(ListValues(Main(), HKEY_LOCAL_MACHINE, u"\\Missing"), 0);
  EXPECT_EQ(scripted::ListRowCount(List()), 1);
}

TEST_F(ValueListTest, RootListsItsOwnValues) {
  Seed({
      {u"HKEY_CURRENT_USER", u"atRoot", REG_SZ, u"root value", 0},
      {u"HKEY_CURRENT_USER\\Below", u"below", REG_SZ, u"no", 0},
  });
  StartApp();
  SelectKey(u"HKEY_CURRENT_USER");
  EXPECT_EQ(ListColumn(0), (std::vector<std::u16string>{u"atRoot"}));
  // The root handle is never closed: it still works afterwards.
  SelectKey(u"HKEY_CURRENT_USER\\Below");
  SelectKey(u"HKEY_CURRENT_USER");
  EXPECT_EQ(ListColumn(1), (std::vector<std::u16string>{u"root value"}));
}

// The names are out of alphabetical order and the unnamed value comes last, so sorting the list or
// moving the default value to the top would fail here.
TEST_F(ValueListTest, ValuesKeepTheStoresOrder) {
  Seed({
      {u"HKEY_LOCAL_MACHINE\\K", u"zebra", REG_SZ, u"1", 0},
      {u"HKEY_LOCAL_MACHINE\\K", u"apple", REG_SZ, u"2", 0},
      {u"HKEY_LOCAL_MACHINE\\K", u"", REG_SZ, u"default", 0},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\K");
  EXPECT_EQ(ListColumn(0), (std::vector<std::u16string>{u"zebra", u"apple", u""}));
}

// The hook function receives only a window and no test object, so the count lives outside the
// fixture and SetUp resets it for each test.
int modifyOpened = 0;
void CountModifyOpening(HWND) { ++modifyOpened; }

class DoubleTapTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    modifyOpened = 0;
    BrowserHooks.OpenModifyDialog = CountModifyOpening;
    // Row 0 is the unnamed value and row 1 the named one; the tests below tap these rows by
    // number.
    Seed({
        {u"HKEY_LOCAL_MACHINE\\K", u"", REG_SZ, u"default", 0},
        {u"HKEY_LOCAL_MACHINE\\K", u"named", REG_SZ, u"x", 0},
    });
    StartApp();
    SelectKey(u"HKEY_LOCAL_MACHINE\\K");
  }
  void TearDown() override {
    // BrowserHooks outlives the test, so the counter must not stay installed for the tests that
    // follow.
    BrowserHooks.OpenModifyDialog = nullptr;
    AppFixture::TearDown();
  }
};

TEST_F(DoubleTapTest, NamedRowOpensModifyAndIsRemembered) {
  scripted::DoubleTapListRow(List(), 1);
  EXPECT_EQ(modifyOpened, 1);
  EXPECT_EQ(AppState.ActivatedRow.iItem, 1);
  EXPECT_EQ(AppState.ActivatedRow.hdr.hwndFrom, List());
}

TEST_F(DoubleTapTest, UnnamedValueRowOpensNothing) {
  ASSERT_EQ(scripted::ListCellText(List(), 0, 0), u"");
  scripted::DoubleTapListRow(List(), 0);
  EXPECT_EQ(modifyOpened, 0);
  // The tapped row is recorded even when nothing opens; the empty name holds back only the dialog.
  EXPECT_EQ(AppState.ActivatedRow.iItem, 0);
}

TEST_F(DoubleTapTest, TapOutsideEveryRowOpensNothing) {
  // Row -1 stands for a tap that hits no item.
  scripted::DoubleTapListRow(List(), -1);
  EXPECT_EQ(modifyOpened, 0);
}

TEST_F(DoubleTapTest, WithoutModifyHookNothingHappens) {
  BrowserHooks.OpenModifyDialog = nullptr;
  scripted::DoubleTapListRow(List(), 1);
  EXPECT_EQ(AppState.ActivatedRow.iItem, 1);
  // A missing hook must be passed over quietly, without a message box in place of the dialog.
  EXPECT_TRUE(scripted::TakeModalLog().empty());
}

}  // namespace
