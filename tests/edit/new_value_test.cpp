// Edit > New > String, Multi Line String, Binary and DWORD Value: the bytes
// stored for each type, the refusals, the empty-name and empty-data
// questions, and the list shown again.
#include <gtest/gtest.h>

#include "common/ui/app_state.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "resources/resource_ids.h"
#include "tests/edit/edit_fixture.h"

namespace {

// One New command as the tests drive it: the command that opens the dialog, the control IDs of its
// two fields and the title expected on it. Create uses the first three; only the stored-bytes test
// checks the title. The parameter tables keep pointers to the four constants below, so these must
// outlive every test.
struct ValueDialog {
  int command;
  int nameField;
  int dataField;
  const char16_t* title;
};

const ValueDialog kString = {IDC_NEW_STRING, IDE_STRING_NAME, IDE_STRING_DATA, u"New String Value"};
const ValueDialog kMulti = {IDC_NEW_MULTI_STRING, IDE_MULTI_NAME, IDE_MULTI_DATA,
                            u"New Multi Line Value"};
const ValueDialog kBinary = {IDC_NEW_BINARY, IDE_BINARY_NAME, IDE_BINARY_DATA, u"New Binary Value"};
const ValueDialog kDword = {IDC_NEW_DWORD, IDE_DWORD_NAME, IDE_DWORD_DATA, u"New Dword Value"};

class NewValueTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    // The seeded value gives the key a first list row, and leaves "First" as the only name to be
    // found when a test expects nothing to be stored.
    Seed({{u"HKEY_LOCAL_MACHINE\\Software", u"First", REG_SZ, u"one", 0}});
    StartApp();
    key_ = SelectKey(u"HKEY_LOCAL_MACHINE\\Software");
  }
  // Fills both fields and presses one button. Pass staysOpen as true when the press is expected to
  // be refused or sent back for more input, so that the dialog is not expected to end.
  void Create(const ValueDialog& dialog, const std::u16string& name, const std::u16string& data,
              Press press = Press::Done, bool staysOpen = false) {
    RunCommand(dialog.command,
               DialogAction{{{dialog.nameField, name}, {dialog.dataField, data}}, press, staysOpen});
  }
  // Reads the store, not the list, and only below Software. A missing value gives nullopt, which
  // differs from a value that exists with no bytes.
  std::optional<StoredValue> Stored(const std::u16string& name) {
    return ReadValue(HKEY_LOCAL_MACHINE, u"\\Software", name);
  }
  // The item selected in SetUp, compared later with the application's current item. A test that
  // selects another key leaves it unchanged.
  HTREEITEM key_ = nullptr;
};

struct StoredCase {
  const char* label;
  const ValueDialog* dialog;
  std::u16string data;
  StoredValue expected;
  std::u16string listed;  // the Data cell after the list is shown again
};

// GoogleTest prints a failing parameter through this operator; without it the report would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const StoredCase& c) { return out << c.label; }

class NewValueBytesTest : public NewValueTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(NewValueBytesTest, StoresTheExactBytesAndListsTheKeyAgain) {
  const StoredCase& c = GetParam();
  Create(*c.dialog, u"Made", c.data);
  EXPECT_EQ(Stored(u"Made"), c.expected);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(LastTitle(), c.dialog->title);
  // Listed again, the new value after the old one, and the key still selected.
  EXPECT_EQ(ListColumn(0), (std::vector<std::u16string>{u"First", u"Made"}));
  // Row 1 is the new value, since the seeded one holds row 0; column 1 is its data.
  EXPECT_EQ(ListColumn(1)[1], c.listed);
  EXPECT_EQ(AppState.CurrentTreeItem, key_);
}

// Text is stored at a fixed size: 255 units and a terminator make 256 units, or 512 bytes, while
// the longest multi-line text needs a second terminator, hence 514. Binary digits are read in
// pairs and a lone last digit is a byte of its own: ABC gives AB and 0C, that is 171 and 12. A
// DWORD keeps its low 32 bits, so 123456789 loses its leading 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewValueBytesTest,
    ::testing::Values(
        StoredCase{"string", &kString, u"abc", Value(REG_SZ, PaddedText(u"abc", 512)), u"abc"},
        StoredCase{"string255", &kString, std::u16string(255, u's'),
                   Value(REG_SZ, PaddedText(std::u16string(255, u's'), 512)),
                   std::u16string(255, u's')},
        StoredCase{"multiLine", &kMulti, u"one\r\ntwo",
                   Value(REG_MULTI_SZ, PaddedText(u"one\r\ntwo", 512)), u"one\r\ntwo"},
        // 255 units keep both terminators of the list.
        StoredCase{"multiLine255", &kMulti, std::u16string(255, u'm'),
                   Value(REG_MULTI_SZ, PaddedText(std::u16string(255, u'm'), 514)),
                   std::u16string(255, u'm')},
        StoredCase{"binary", &kBinary, u"01ab00", Value(REG_BINARY, {1, 171, 0}), u"01AB00"},
        StoredCase{"binaryOdd", &kBinary, u"ABC", Value(REG_BINARY, {171, 12}), u"AB0C"},
        StoredCase{"dwordLower", &kDword, u"1a", DwordValue(26), u"1A"},
        StoredCase{"dwordUpper", &kDword, u"1A", DwordValue(26), u"1A"},
        StoredCase{"dwordNineDigits", &kDword, u"123456789", DwordValue(0x23456789u),
                   u"23456789"}),
    CaseLabel());

struct RefusedCase {
  const char* label;
  const ValueDialog* dialog;
  std::u16string data;
};

class NewValueRefusedTest : public NewValueTest,
                            public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(NewValueRefusedTest, WarnsKeepsTheDialogOpenAndStoresNothing) {
  Create(*GetParam().dialog, u"Made", GetParam().data, Press::Done, true);
  EXPECT_EQ(TakeMessages(), std::vector<Message>{HexWarning()});
  EXPECT_EQ(Stored(u"Made"), std::nullopt);
  // Checking all names also catches a value stored under some name other than the one typed.
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Software"), (std::vector<std::u16string>{u"First"}));
}

// Each text holds one character that is no hex digit: x, g, a blank or z. Valid digits before it
// do not get a part of the input stored.
INSTANTIATE_TEST_SUITE_P(Cases, NewValueRefusedTest,
                         ::testing::Values(RefusedCase{"dwordPrefix", &kDword, u"0x1"},
                                           RefusedCase{"dwordLetter", &kDword, u"1g"},
                                           RefusedCase{"binaryBlank", &kBinary, u"12 34"},
                                           RefusedCase{"binaryLetter", &kBinary, u"0z"}),
                         CaseLabel());

TEST_F(NewValueTest, ValueOfAnExistingNameReplacesIt) {
  Create(kDword, u"First", u"7");
  EXPECT_EQ(Stored(u"First"), DwordValue(7));
  // A single cell proves two things: no second row was added, and the type changed from REG_SZ
  // along with the data.
  EXPECT_EQ(ListColumn(2), (std::vector<std::u16string>{u"REG_DWORD"}));
}

TEST_F(NewValueTest, EmptyNameConfirmedWithOkSetsTheUnnamedValue) {
  // No answer is queued, so the question gets the scripted default, which counts as OK here.
  Create(kString, u"", u"default", Press::TitleOk);
  EXPECT_EQ(TakeMessages(),
            (std::vector<Message>{{u"Warning!",
                                   u"Name is vacant! OK to take default name,cancel to input.",
                                   MB_OKCANCEL}}));
  EXPECT_EQ(Stored(u""), Value(REG_SZ, PaddedText(u"default", 512)));
}

TEST_F(NewValueTest, EmptyNameAnsweredWithCancelKeepsTheDialogOpen) {
  // Must be queued before Create, because the question is asked while the command is still
  // running.
  scripted::QueueMessageBoxAnswer(IDCANCEL);
  Create(kString, u"", u"default", Press::Done, true);
  EXPECT_EQ(TakeMessages().size(), 1u);
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Software"), (std::vector<std::u16string>{u"First"}));
}

TEST_F(NewValueTest, EmptyBinaryDataConfirmedWithOkStoresNoBytes) {
  Create(kBinary, u"Empty", u"");
  EXPECT_EQ(TakeMessages(),
            (std::vector<Message>{
                {u"Warning!", u"Data is vacant! OK has none data ,cancel to input.", MB_OKCANCEL}}));
  EXPECT_EQ(Stored(u"Empty"), Value(REG_BINARY, {}));
}

TEST_F(NewValueTest, EmptyDataAnsweredWithCancelKeepsTheDialogOpen) {
  scripted::QueueMessageBoxAnswer(IDCANCEL);
  Create(kDword, u"Zero", u"", Press::Done, true);
  EXPECT_EQ(TakeMessages().size(), 1u);
  EXPECT_EQ(Stored(u"Zero"), std::nullopt);
}

TEST_F(NewValueTest, CancelInEveryDialogChangesNothing) {
  for (const ValueDialog* dialog : {&kString, &kMulti, &kBinary, &kDword}) {
    // The data 12 is valid as text and as hex, so only the cancel can be what prevents storing.
    Create(*dialog, u"Made", u"12", Press::MenuCancel);
    EXPECT_EQ(DialogsOpened(), 1);
  }
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Software"), (std::vector<std::u16string>{u"First"}));
  EXPECT_TRUE(TakeMessages().empty());
}

// The key went away after it was selected: the store refuses, the user is
// told, and the dialog ends whichever button is chosen.
TEST_F(NewValueTest, RefusedValueIsReportedAndTheDialogEnds) {
  // Deleted directly in the registry, so the application's selection still names the key when the
  // commands run.
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\Software"), ERROR_SUCCESS);
  Create(kString, u"Made", u"x");
  Create(kDword, u"Made", u"1");
  // The two boxes differ only in case, so this also fixes which dialog reported first: string,
  // then DWORD.
  EXPECT_EQ(TakeMessages(), (std::vector<Message>{{u"fail", u"fail", MB_ABORTRETRYIGNORE},
                                                  {u"Fail", u"Fail", MB_ABORTRETRYIGNORE}}));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software"));
}

TEST_F(NewValueTest, ValueBelowARootIsStoredInTheRoot) {
  SelectKey(u"HKEY_CURRENT_USER");
  Create(kDword, u"Top", u"ff");
  // A root's own values have an empty key path. Stored can't be used, as it looks below Software.
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"", u"Top"), DwordValue(255));
  EXPECT_EQ(ListColumn(0), (std::vector<std::u16string>{u"Top"}));
}

}  // namespace
