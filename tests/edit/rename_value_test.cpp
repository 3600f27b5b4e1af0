// Renaming a value in place: written under the new name with the old
// value's own type and data, the old name deleted, the list and its row
// store naming the value as it is now.
#include <cstring>

#include "tests/edit/rename_copy_fixture.h"

namespace {

// Equal to 3,072 UTF-16 units of two bytes each.
constexpr DWORD kStringValueBytes = 6144;

// Renames values through the list's label editor, then compares the registry with what the list
// shows and what its row store holds. A successful rename brings up a box reading "delete", which
// is why tests queue an OK even where they expect no trouble. Each test seeds and starts the app
// before selecting the key, since selecting it is what fills the list.
class RenameValueTest : public RenameCopyTest {
 protected:
  // Renames the row showing oldName, answering the message box that follows.
  void RenameRow(const std::u16string& oldName, const std::u16string& newName) {
    const int row = ListRowOf(oldName);
    // A failed assertion here leaves this helper but not the test that called it, so the caller's
    // own checks still run.
    ASSERT_GE(row, 0);
    // Queued behind any answer the test has already queued. A test that expects a question first
    // queues that answer before calling this.
    scripted::QueueMessageBoxAnswer(IDOK);
    scripted::EditListLabel(List(), row, newName);
  }
  // Gives an empty optional when the key has no value of that name, which is how tests check that
  // the old name is gone.
  std::optional<StoredValue> Read(const std::u16string& name) {
    return ReadValue(HKEY_LOCAL_MACHINE, u"\\Software\\Key", name);
  }
  // Names come in stored order, not sorted, so a newly written value shows up last.
  Texts Names() { return ValueNames(HKEY_LOCAL_MACHINE, u"\\Software\\Key"); }
};

struct TypeCase {
  // Becomes part of the test's name, so it has to be unique and made of letters and digits.
  const char* label;
  DWORD type;
  // Read according to the type: plain text for strings, hex pairs for binary data, lines split by
  // \n for a multi-string, and null for a DWORD, which uses number instead.
  const char16_t* text;
  DWORD number;
};

class RenameValueTypeTest : public RenameValueTest,
                            public ::testing::WithParamInterface<TypeCase> {};

TEST_P(RenameValueTypeTest, NewNameHoldsTheOldTypeAndExactData) {
  const TypeCase& value = GetParam();
  Seed({
      {u"HKEY_LOCAL_MACHINE\\Software\\Key", u"abc", value.type, value.text, value.number},
      {u"HKEY_LOCAL_MACHINE\\Software\\Key", u"other", REG_SZ, u"stays", 0},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  // Read back from the store instead of built by hand, so the comparison covers the exact bytes
  // the seed produced.
  const std::optional<StoredValue> before = Read(u"abc");
  ASSERT_TRUE(before.has_value());
  RenameRow(u"abc", u"xyz");

  StoredValue expected = *before;
  // A renamed string is stored with at least 6,144 bytes, zeros after it.
  if (value.type == REG_SZ && expected.data.size() < kStringValueBytes) {
    // "hello world" takes 24 bytes with its terminator, so 6,120 zero bytes follow it.
    // REG_EXPAND_SZ and REG_MULTI_SZ are not padded and must match byte for byte.
    expected.data.resize(kStringValueBytes, 0);
  }
  EXPECT_EQ(Read(u"xyz"), expected);
  EXPECT_FALSE(Read(u"abc").has_value());
  EXPECT_EQ(Read(u"other"), SzValue(u"stays"));

  const std::vector<scripted::ModalWindow> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"delete");
  EXPECT_EQ(boxes[0].caption, u"delete");
  EXPECT_EQ(boxes[0].flags, MB_OK);
  EXPECT_EQ(boxes[0].owner, Main());
  // The renamed row keeps its place at the top, although the store now lists xyz after other.
  EXPECT_EQ(ListColumn(0), (Texts{u"xyz", u"other"}));
}

// The type cases keep a pointer into this string, so it must outlive them. At 3,002 bytes it is
// still under the 3,072 the list will show.
const std::u16string kLongText(1500, u'L');  // 3,002 bytes with its terminator

// The empty string still has its terminator, while the empty binary value has no bytes at all.
// Binary data starts with a zero byte, so a copy that stopped at zeros would lose it. OtherType
// checks that a type number without special handling is carried over as it is.
INSTANTIATE_TEST_SUITE_P(
    Types, RenameValueTypeTest,
    ::testing::Values(TypeCase{"String", REG_SZ, u"hello world", 0},
                      TypeCase{"EmptyString", REG_SZ, u"", 0},
                      TypeCase{"LongestListedString", REG_SZ, kLongText.c_str(), 0},
                      TypeCase{"Expandable", REG_EXPAND_SZ, u"%HOME%\\files", 0},
                      TypeCase{"Binary", REG_BINARY,
                               u"00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 "
                               u"15 16 17 18 19 1A 1B 1C 1D 1E 1F 20 21 22 23 24 25 26 27 28 29 "
                               u"2A 2B 2C 2D 2E 2F 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E "
                               u"3F 40 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 "
                               u"54 55 56 57 58 59 5A 5B 5C 5D 5E 5F 60 61 62 63 64 65 66 67 68 "
                               u"69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B 7C 7D "
                               u"7E 7F 80 81 82 83 FF",
                               0},
                      TypeCase{"EmptyBinary", REG_BINARY, u"", 0},
                      TypeCase{"Dword", REG_DWORD, nullptr, 0xDEADBEEF},
                      TypeCase{"MultiString", REG_MULTI_SZ, u"first\nsecond\nthird", 0},
                      TypeCase{"OtherType", 11, u"01 02 03 04 05 06 07 08", 0}),
    [](const ::testing::TestParamInfo<TypeCase>& param) { return std::string(param.param.label); });

// The list shows no value of more than 3,072 bytes, but a row may name one
// that grew since the listing: it keeps all of its text.
TEST_F(RenameValueTest, StringLongerThanTheRenameBufferKeepsAllOfItsText) {
  // 5,000 units and a terminator make 10,002 bytes, more than both the list's limit and the padded
  // size.
  const std::u16string text(5000, u'L');
  Seed({{u"HKEY_LOCAL_MACHINE\\Software\\Key", u"first", REG_SZ, u"1", 0}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  // Written after the key was selected, so the row exists from the short text "1" while the store
  // already holds the long one.
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Software\\Key", u"first", SzValue(text)),
            ERROR_SUCCESS);
  // A writable array, because pszText is a pointer to non-const text.
  WCHAR newName[] = u"second";
  NMLVDISPINFOW end = {};
  end.hdr = {List(), 1, LVN_ENDLABELEDITW};
  end.item.iItem = 0;
  end.item.pszText = newName;
  // The row's lParam points at its entry in the row store, and that entry supplies the old name.
  end.item.lParam = reinterpret_cast<LPARAM>(&AppState.ValueRows[0]);
  scripted::QueueMessageBoxAnswer(IDOK);
  // The handler is called directly with a hand-built notification. Its result of 1 tells a list
  // control to keep the typed label.
  EXPECT_EQ(RenameValue(&end), 1);
  // No padding is expected, as the text is already longer than 6,144 bytes.
  EXPECT_EQ(Read(u"second"), SzValue(text));
  EXPECT_EQ(Names(), (Texts{u"second"}));
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(RenameValueTest, SecondRenameOfTheSameRowActsOnTheRenamedValue) {
  Seed({{u"HKEY_LOCAL_MACHINE\\Software\\Key", u"abc", REG_DWORD, nullptr, 1}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  RenameRow(u"abc", u"xyz");
  const int row = ListRowOf(u"xyz");
  ASSERT_GE(row, 0);
  // Fetches the pointer the list item itself carries, instead of assuming which entry of ValueRows
  // belongs to the row.
  const auto* stored = reinterpret_cast<const ValueRow*>(
      [&] {
        LVITEMW read = {};
        read.mask = LVIF_PARAM;
        read.iItem = row;
        SendMessageW(List(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
        return read.lParam;
      }());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(std::u16string(stored->Name), u"xyz") << "the row store names the new value";

  // The old name is taken from the row store. Had it still said abc, this rename would look for a
  // value that is gone.
  RenameRow(u"xyz", u"pqr");
  EXPECT_EQ(Names(), (Texts{u"pqr"}));
  EXPECT_EQ(Read(u"pqr"), DwordValue(1));
  EXPECT_EQ(ListColumn(0), (Texts{u"pqr"}));
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(RenameValueTest, NoEditOfAnotherRowStartsAfterARename) {
  Seed({
      {u"HKEY_LOCAL_MACHINE\\Software\\Key", u"first", REG_DWORD, nullptr, 1},
      {u"HKEY_LOCAL_MACHINE\\Software\\Key", u"second", REG_DWORD, nullptr, 2},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  RenameRow(u"second", u"renamed");
  // An edit started by a posted message would open only now, so the check has to come after this.
  scripted::ProcessEvents();
  EXPECT_FALSE(ListEditWasOpen());
  EXPECT_EQ(ListColumn(0), (Texts{u"first", u"renamed"}));
  Boxes();
}

TEST_F(RenameValueTest, RenameOfASortedRowRenamesTheValueBehindIt) {
  Seed({
      {u"HKEY_LOCAL_MACHINE\\Software\\Key", u"zeta", REG_DWORD, nullptr, 26},
      {u"HKEY_LOCAL_MACHINE\\Software\\Key", u"alpha", REG_DWORD, nullptr, 1},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  // Sorting moves zeta from row 0 to row 1 while it remains the first value listed. Using the row
  // number as an index into the row store would rename alpha instead.
  scripted::TapListColumnHeader(List(), 0);
  ASSERT_EQ(ListColumn(0), (Texts{u"alpha", u"zeta"}));
  RenameRow(u"zeta", u"omega");
  EXPECT_EQ(Read(u"omega"), DwordValue(26));
  EXPECT_EQ(Read(u"alpha"), DwordValue(1));
  EXPECT_EQ(ListColumn(0), (Texts{u"alpha", u"omega"}));
  Boxes();
}

TEST_F(RenameValueTest, NameOfAnotherValueReplacesItAndItsRowGoes) {
  Seed({
      {u"HKEY_LOCAL_MACHINE\\Software\\Key", u"abc", REG_DWORD, nullptr, 1},
      {u"HKEY_LOCAL_MACHINE\\Software\\Key", u"xyz", REG_SZ, u"replaced", 0},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  // Answers the replace question. RenameRow then queues the OK for the "delete" box that follows
  // it.
  scripted::QueueMessageBoxAnswer(IDYES);
  RenameRow(u"abc", u"XYZ");
  // The store keeps the spelling of the value already there, while the row shows XYZ as typed.
  // Both abc and the replaced string are gone, leaving one value and one row.
  EXPECT_EQ(Names(), (Texts{u"xyz"}));
  EXPECT_EQ(Read(u"xyz"), DwordValue(1));
  EXPECT_EQ(ListColumn(0), (Texts{u"XYZ"}));
  Boxes();
}

// Renaming onto another value's name asks first, naming that value as the
// store keeps it; No leaves everything as it was.
struct ReplaceCase {
  const char* label;
  // The button to press, which also selects the branch of expectations the test follows.
  int answer;
};

std::string AnswerLabel(const ::testing::TestParamInfo<ReplaceCase>& answer) {
  return answer.param.label;
}

class RenameOntoValueTest : public RenameValueTest,
                            public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(RenameOntoValueTest, AsksBeforeReplacingAndNoChangesNothing) {
  Seed({
      {u"HKEY_LOCAL_MACHINE\\Software\\Key", u"Greeting", REG_SZ, u"hello", 0},
      {u"HKEY_LOCAL_MACHINE\\Software\\Key", u"Blob", REG_BINARY, u"00 01 FF", 0},
      {u"HKEY_LOCAL_MACHINE\\Software\\Key", u"other", REG_DWORD, nullptr, 3},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  const std::optional<StoredValue> greeting = Read(u"Greeting");
  const std::optional<StoredValue> blob = Read(u"Blob");
  ASSERT_TRUE(greeting.has_value());
  ASSERT_TRUE(blob.has_value());
  const int row = ListRowOf(u"Greeting");
  // The label is edited directly here, not through RenameRow, because after No there is no
  // "delete" box and a queued OK would be left unused.
  scripted::QueueMessageBoxAnswer(GetParam().answer);
  if (GetParam().answer == IDYES) scripted::QueueMessageBoxAnswer(IDOK);  // "delete"
  scripted::EditListLabel(List(), row, u"blob");

  const std::vector<scripted::ModalWindow> boxes = Boxes();
  // At least one box is needed before boxes[0] is read. The exact number depends on the answer and
  // is checked in each branch.
  ASSERT_GE(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"A value named Blob already exists. Replace it?");
  EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
  EXPECT_EQ(boxes[0].owner, Main());
  EXPECT_FALSE(ListEditWasOpen());
  if (GetParam().answer == IDYES) {
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, u"delete");
    // Replacing Blob keeps its spelling and its place ahead of other, and only Greeting
    // disappears.
    EXPECT_EQ(Names(), (Texts{u"Blob", u"other"}));
    StoredValue moved = *greeting;
    // "hello" takes 12 bytes with its terminator and is padded to 6,144 like any renamed string.
    moved.data.resize(kStringValueBytes, 0);
    EXPECT_EQ(Read(u"Blob"), moved);
    EXPECT_EQ(ListColumn(0), (Texts{u"blob", u"other"}));
  } else {
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Names(), (Texts{u"Greeting", u"Blob", u"other"}));
    EXPECT_EQ(Read(u"Greeting"), greeting);
    EXPECT_EQ(Read(u"Blob"), blob);
    EXPECT_EQ(ListColumn(0), (Texts{u"Greeting", u"Blob", u"other"}));
    // The row store must still say Greeting. If it had taken the typed name before the answer
    // came, the next rename of this row would act on Blob.
    EXPECT_EQ(std::u16string(AppState.ValueRows[0].Name), u"Greeting");
    // A later rename of the same row still renames Greeting.
    RenameRow(u"Greeting", u"Welcome");
    // Welcome is written as a new value, so it comes after Blob and other.
    EXPECT_EQ(Names(), (Texts{u"Blob", u"other", u"Welcome"}));
    EXPECT_EQ(Read(u"Blob"), blob);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, RenameOntoValueTest,
                         ::testing::Values(ReplaceCase{"Yes", IDYES}, ReplaceCase{"No", IDNO}),
                         AnswerLabel);

TEST_F(RenameValueTest, NameLongerThanTheRowKeepsIsRenamedWhole) {
  // The row store keeps 255 units of the name; the value is found whole.
  const std::u16string longName = std::u16string(258, u'n');
  Seed({
      {u"HKEY_LOCAL_MACHINE\\Software\\Key", longName.c_str(), REG_SZ, u"long", 0},
      {u"HKEY_LOCAL_MACHINE\\Software\\Key", u"other", REG_DWORD, nullptr, 7},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  // The row is found by the 255 units it shows, while the value to rename has 258. No other value
  // begins with the same 255, so the match is certain.
  RenameRow(std::u16string(255, u'n'), u"short");

  EXPECT_EQ(Names(), (Texts{u"other", u"short"}));
  StoredValue expected = SzValue(u"long");
  expected.data.resize(kStringValueBytes, 0);
  EXPECT_EQ(Read(u"short"), expected);
  EXPECT_EQ(Read(u"other"), DwordValue(7));
  const std::vector<scripted::ModalWindow> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"delete");
}

TEST_F(RenameValueTest, RowsThatCannotBeToldApartAreNotRenamed) {
  // Both rows show the same 255 units: neither names one value for sure.
  const std::u16string shorter(255, u'n');
  // The two names differ only from unit 256 on, past what a row keeps.
  const std::u16string longer = shorter + u"xyz";
  Seed({
      {u"HKEY_LOCAL_MACHINE\\Software\\Key", shorter.c_str(), REG_SZ, u"shorter", 0},
      {u"HKEY_LOCAL_MACHINE\\Software\\Key", longer.c_str(), REG_SZ, u"longer", 0},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  ASSERT_EQ(ListColumn(0), (Texts{shorter, shorter}));
  // Both rows are tried, since the row of the 255-unit value looks like an exact match and must be
  // refused all the same.
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    scripted::QueueMessageBoxAnswer(IDOK);
    scripted::EditListLabel(List(), row, u"renamed");
    // Reading the boxes also clears them, so each pass counts its own.
    const std::vector<scripted::ModalWindow> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              u"The value's name is too long to be told apart from others, "
              u"so it can't be renamed here.");
    EXPECT_EQ(Names(), (Texts{shorter, longer}));
    EXPECT_EQ(Read(shorter), SzValue(u"shorter"));
    EXPECT_EQ(Read(longer), SzValue(u"longer"));
    EXPECT_EQ(ListColumn(0), (Texts{shorter, shorter}));
  }
}

TEST_F(RenameValueTest, CutNameConfirmedUnchangedRenamesNothing) {
  const std::u16string longName(258, u'n');
  Seed({{u"HKEY_LOCAL_MACHINE\\Software\\Key", longName.c_str(), REG_SZ, u"long", 0}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  // Confirms the 255 units the row shows, not the full 258. Taken as a new name, this would cut
  // three units off the value's name.
  scripted::EditListLabel(List(), 0, std::u16string(255, u'n'));
  EXPECT_EQ(Names(), (Texts{longName}));
  EXPECT_TRUE(Boxes().empty());
}

class UnchangedValueNameTest : public RenameValueTest,
                               public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(UnchangedValueNameTest, SameNameInAnyLetterCaseChangesNothing) {
  Seed({{u"HKEY_LOCAL_MACHINE\\Software\\Key", u"abc", REG_SZ, u"text", 0}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  scripted::EditListLabel(List(), 0, GetParam());
  EXPECT_EQ(Names(), (Texts{u"abc"}));
  EXPECT_EQ(Read(u"abc"), SzValue(u"text"));
  // Typing ABC must not leave that spelling in the list while the store still says abc.
  EXPECT_EQ(ListColumn(0), (Texts{u"abc"}));
  EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Names, UnchangedValueNameTest, ::testing::Values(u"abc", u"ABC"));

TEST_F(RenameValueTest, EmptyNameAsksForOneAndEditsTheSameRowAgain) {
  Seed({
      {u"HKEY_LOCAL_MACHINE\\Software\\Key", u"first", REG_SZ, u"1", 0},
      {u"HKEY_LOCAL_MACHINE\\Software\\Key", u"abc", REG_SZ, u"text", 0},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  scripted::QueueMessageBoxAnswer(IDOK);
  // Row 1 is used so that the retry below is not made on the first row, which must keep its value.
  scripted::EditListLabel(List(), 1, u"");

  const std::vector<scripted::ModalWindow> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Input key name.");
  EXPECT_EQ(boxes[0].caption, u"Error") << "the platform's default caption";
  EXPECT_EQ(boxes[0].flags, MB_ICONERROR);
  EXPECT_EQ(Names(), (Texts{u"first", u"abc"}));
  scripted::ProcessEvents();
  // The edit is open on the same row: what the user types renames it.
  scripted::QueueMessageBoxAnswer(IDOK);
  scripted::EditListLabel(List(), 1, u"typed");
  EXPECT_EQ(Names(), (Texts{u"first", u"typed"}));
  Boxes();
}

TEST_F(RenameValueTest, EmptyNameLeavesAnEditOpen) {
  Seed({{u"HKEY_LOCAL_MACHINE\\Software\\Key", u"abc", REG_SZ, u"text", 0}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  scripted::QueueMessageBoxAnswer(IDOK);
  scripted::EditListLabel(List(), 0, u"");
  scripted::ProcessEvents();
  // Asks for the editor's state directly, because EditListLabel in the test above would work
  // without an open edit.
  EXPECT_TRUE(ListEditWasOpen());
  EXPECT_EQ(Names(), (Texts{u"abc"}));
  Boxes();
}

TEST_F(RenameValueTest, UnnamedValueCanBeGivenAName) {
  Seed({{u"HKEY_LOCAL_MACHINE\\Software\\Key", u"", REG_DWORD, nullptr, 8}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  // An empty string is a valid old name, as it stands for the key's unnamed value. It is refused
  // only as a new name.
  RenameRow(u"", u"named");
  EXPECT_EQ(Names(), (Texts{u"named"}));
  EXPECT_EQ(Read(u"named"), DwordValue(8));
  Boxes();
}

TEST_F(RenameValueTest, NameTheStoreRefusesChangesNothingAndSaysSo) {
  Seed({{u"HKEY_LOCAL_MACHINE\\Software\\Key", u"abc", REG_SZ, u"text", 0}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  // One unit over the limit, so writing the new name fails. The old value may be deleted only
  // after that write has succeeded, or the data would be lost.
  RenameRow(u"abc", std::u16string(kMaxValueNameUnits + 1, u'n'));
  const std::vector<scripted::ModalWindow> boxes = Boxes();
  // The single box is the failure report. No "delete" box comes up, because nothing was deleted.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"The value could not be renamed. Nothing was changed.");
  EXPECT_EQ(Names(), (Texts{u"abc"}));
  EXPECT_EQ(Read(u"abc"), SzValue(u"text"));
  EXPECT_EQ(ListColumn(0), (Texts{u"abc"}));
}

TEST_F(RenameValueTest, CancelledEditChangesNothing) {
  Seed({{u"HKEY_LOCAL_MACHINE\\Software\\Key", u"abc", REG_SZ, u"text", 0}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  scripted::TapListRow(List(), 0);
  scripted::ProcessEvents();
  // Starting and cancelling through the list's own messages.
  SendMessageW(List(), LVM_EDITLABELW, 0, 0);
  // An index of -1 tells the list to cancel the edit that is open.
  SendMessageW(List(), LVM_EDITLABELW, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(Names(), (Texts{u"abc"}));
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
