// Modify of a multi-line value (REG_MULTI_SZ): its strings one per line in
// the multi-line dialog, the name not editable, written back one string a
// line.
#include <gtest/gtest.h>

#include "common/ui/app_state.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "resources/resource_ids.h"
#include "tests/edit/edit_fixture.h"
#include "tests/support/shell_fixture.h"

namespace {

constexpr const WCHAR* kSoftware = u"HKEY_LOCAL_MACHINE\\Software";

// Exactly the bytes of the text with no padding, so the closing zero units must be part of the
// text.
std::vector<BYTE> Units(std::u16string_view text) { return PaddedText(text, text.size() * 2); }

class ModifyMultiLineTest : public EditFixture {
 protected:
  // The seed comes before the start, and the key is selected last so that its values fill the
  // list.
  void StartWith(std::initializer_list<RegistrySeed> entries, int width = 240, int height = 320) {
    Seed(entries);
    StartApp(width, height);
    SelectKey(kSoftware);
  }
  // Writes exact bytes to the store, beside the editor. A test that needs the list to show them
  // must select the key again.
  void Put(const StoredValue& value) {
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Software", u"V", value), ERROR_SUCCESS);
  }
  // The action is set first because the dialog opens and closes within the double tap. A failed
  // row check leaves only this helper, not the calling test.
  void Modify(const std::u16string& typed, Press press = Press::Done) {
    ActOnDialogs(DialogAction{{{IDE_MULTI_DATA, typed}}, press, false});
    const int row = ListRowOf(u"V");
    ASSERT_GE(row, 0);
    scripted::DoubleTapListRow(List(), row);
  }
  // Reads the registry itself, while Cell reads the list, so a test can tell a wrong store from a
  // stale row.
  std::optional<StoredValue> Stored() { return ReadValue(HKEY_LOCAL_MACHINE, u"\\Software", u"V"); }
  std::u16string Cell() { return scripted::ListCellText(List(), ListRowOf(u"V"), 1); }
};

// before and after are whole stored values, compared byte for byte; cell is the text of the list's
// data column, which shows the first string alone.
struct MultiLineCase {
  const char* label;
  StoredValue before;
  std::u16string shown;  // the strings' field when the dialog opens
  std::u16string typed;
  StoredValue after;
  std::u16string cell;
};

// Lets googletest print a failing case by its label instead of dumping its members.
std::ostream& operator<<(std::ostream& out, const MultiLineCase& c) { return out << c.label; }

class ModifyMultiLineCasesTest : public ModifyMultiLineTest,
                                 public ::testing::WithParamInterface<MultiLineCase> {};

TEST_P(ModifyMultiLineCasesTest, ShowsOneStringALineAndStoresOneStringALine) {
  const MultiLineCase& c = GetParam();
  // A and Z stand on either side of V, so a value that was deleted and added again at the end
  // would show in the order of names.
  StartWith({{kSoftware, u"A", REG_SZ, u"before", 0},
             {kSoftware, u"V", REG_MULTI_SZ, u"x", 0},
             {kSoftware, u"Z", REG_SZ, u"after", 0}});
  Put(c.before);
  // Leaving the key and coming back fills the list from the bytes just put, not from the seeded x.
  SelectKey(u"HKEY_LOCAL_MACHINE");
  SelectKey(kSoftware);
  Modify(c.typed);

  EXPECT_EQ(DialogsOpened(), 1);
  // Modify opens the same template as the New multi-line dialog; the disabled name field checked
  // below is what differs.
  EXPECT_EQ(LastTemplate(), IDD_NEW_MULTI_PORTRAIT);
  EXPECT_EQ(OpenedText(IDE_MULTI_NAME), u"V");
  EXPECT_FALSE(OpenedEnabled(IDE_MULTI_NAME));
  EXPECT_EQ(OpenedText(IDE_MULTI_DATA), c.shown);
  EXPECT_EQ(Stored(), c.after);
  EXPECT_EQ(Cell(), c.cell);
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Software"),
            (std::vector<std::u16string>{u"A", u"V", u"Z"}));
  EXPECT_TRUE(TakeMessages().empty());
}

// More than the 255 units a New dialog's field takes, so a buffer of that size would cut it.
const std::u16string kLongLine(20000, u'm');

// The strings are built with explicit counts because a plain literal would end at its first zero
// unit. In severalStrings the lines c, bb, a and d take 2, 3, 2 and 2 units with their zeros, and
// one more zero closes the list: 10 units. An emptied field stores two zero units, 4 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModifyMultiLineCasesTest,
    ::testing::Values(
        MultiLineCase{"oneString", Value(REG_MULTI_SZ, Units(std::u16string(u"one\0\0", 5))),
                      u"one", u"two", Value(REG_MULTI_SZ, Units(std::u16string(u"two\0\0", 5))),
                      u"two"},
        MultiLineCase{"severalStrings",
                      Value(REG_MULTI_SZ, Units(std::u16string(u"a\0bb\0c\0\0", 8))),
                      u"a\r\nbb\r\nc", u"c\r\nbb\r\na\r\nd",
                      Value(REG_MULTI_SZ, Units(std::u16string(u"c\0bb\0a\0d\0\0", 10))), u"c"},
        // An empty line between others is an empty string; empty lines at
        // the end go with the padding.
        MultiLineCase{"emptyStringInTheMiddle",
                      Value(REG_MULTI_SZ, Units(std::u16string(u"a\0\0b\0\0", 6))),
                      u"a\r\n\r\nb", u"x\r\n\r\ny\r\n\r\n",
                      Value(REG_MULTI_SZ, Units(std::u16string(u"x\0\0y\0\0", 6))), u"x"},
        MultiLineCase{"emptied", Value(REG_MULTI_SZ, Units(std::u16string(u"a\0\0", 3))), u"a",
                      u"", Value(REG_MULTI_SZ, Units(std::u16string(u"\0\0", 2))), u""},
        // As the New dialog stores lines: one string holding CR LF, padded.
        MultiLineCase{"linesOfTheNewDialog",
                      Value(REG_MULTI_SZ, PaddedText(u"a\r\nb", 512)), u"a\r\nb", u"a\r\nb",
                      Value(REG_MULTI_SZ, Units(std::u16string(u"a\0b\0\0", 5))), u"a"},
        MultiLineCase{"lineLongerThanARow",
                      Value(REG_MULTI_SZ, Units(std::u16string(u"s\0\0", 3))), u"s",
                      u"first\r\n" + kLongLine,
                      Value(REG_MULTI_SZ, Units(u"first" + std::u16string(1, 0) + kLongLine +
                                                std::u16string(2, 0))),
                      u"first"}),
    CaseLabel());

// The typed text would be valid, so only the cancel can keep the old bytes. The cell shows a, the
// first of the two strings.
TEST_F(ModifyMultiLineTest, CancelChangesNothing) {
  StartWith({{kSoftware, u"V", REG_MULTI_SZ, u"a\nb", 0}});
  const std::optional<StoredValue> before = Stored();
  Modify(u"changed", Press::MenuCancel);
  EXPECT_EQ(DialogsOpened(), 1);
  EXPECT_EQ(Stored(), before);
  EXPECT_EQ(Cell(), u"a");
}

// The OK in the title bar must take the same path as Done: two lines become c, zero, d, zero and a
// closing zero, 5 units.
TEST_F(ModifyMultiLineTest, TitleBarOkConfirms) {
  StartWith({{kSoftware, u"V", REG_MULTI_SZ, u"a\nb", 0}});
  Modify(u"c\r\nd", Press::TitleOk);
  EXPECT_EQ(Stored(), Value(REG_MULTI_SZ, Units(std::u16string(u"c\0d\0\0", 5))));
}

// Each screen shape has its template; the caption says what the dialog does.
TEST_F(ModifyMultiLineTest, LandscapeAndSquareScreensUseTheirTemplates) {
  const struct {
    int width, height, templateId;
  } screens[] = {{320, 240, IDD_NEW_MULTI_LANDSCAPE}, {240, 240, IDD_NEW_MULTI_SQUARE}};
  for (const auto& screen : screens) {
    StartWith({{kSoftware, u"V", REG_MULTI_SZ, u"a\nb", 0}}, screen.width, screen.height);
    Modify(u"a\r\nb\r\nc");
    EXPECT_EQ(LastTemplate(), screen.templateId);
    EXPECT_EQ(LastTitle(), u"Modify");
    EXPECT_EQ(Stored(), Value(REG_MULTI_SZ, Units(std::u16string(u"a\0b\0c\0\0", 7))));
    // The fixture is torn down and set up by hand to start the editor afresh at the next size. The
    // last SetUp leaves it ready for the TearDown that googletest calls itself.
    TearDown();
    SetUp();
  }
}

// The square template's field scrolls both ways: it takes the dialog's
// height below the name, room for more than three lines and the sideways
// scroll bar (a one-line field is the name's height).
TEST_F(ModifyMultiLineTest, SquareTemplateGivesTheStringsTheDialogsHeight) {
  StartWith({{kSoftware, u"V", REG_MULTI_SZ, u"a\nb", 0}}, 240, 240);
  RECT client = {};
  RECT name = {};
  RECT field = {};
  // Measured while the dialog is open, since its windows are gone once Modify returns.
  BeforePress([&](HWND dialog) {
    GetClientRect(dialog, &client);
    name = scripted::WindowRectInParent(GetDlgItem(dialog, IDE_MULTI_NAME));
    field = scripted::WindowRectInParent(GetDlgItem(dialog, IDE_MULTI_DATA));
  });
  Modify(u"a", Press::MenuCancel);
  const int lineHeight = name.bottom - name.top;
  // A height of 0 would turn the bound below into -2, which any field meets.
  ASSERT_GT(lineHeight, 0);
  // With a name field 20 high, the strings' field must be at least 98 high.
  EXPECT_GE(field.bottom - field.top, 5 * lineHeight - 2);
  EXPECT_LE(field.bottom, client.bottom);
}

}  // namespace
