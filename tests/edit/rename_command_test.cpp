// Edit > Rename: which label it starts editing.
#include "tests/edit/rename_copy_fixture.h"

namespace {

// Each test seeds, starts the application, sets up a selection and sends Rename, then finds out
// which label is being edited. The base class's two checks end the edit they find, so a test that
// goes on to type must not first check the control it types into.
class RenameCommandTest : public RenameCopyTest {
 protected:
  void SeedKey() {
    Seed({
        {u"HKEY_LOCAL_MACHINE\\Software\\Key", u"first", REG_SZ, u"1", 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Key", u"second", REG_SZ, u"2", 0},
    });
  }
};

TEST_F(RenameCommandTest, SelectedRowIsEditedEvenWhenTheTreeHasTheFocus) {
  SeedKey();
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  scripted::TapListRow(List(), 1);
  // Puts focus and selection at odds, to show that the selected row decides.
  SetFocus(Tree());
  Choose(IDC_RENAME);
  EXPECT_EQ(GetFocus(), List());
  EXPECT_FALSE(TreeEditWasOpen());
  // What the user types goes to the second row.
  scripted::QueueMessageBoxAnswer(IDOK);
  scripted::EditListLabel(List(), 1, u"renamed");
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Software\\Key"), (Texts{u"first", u"renamed"}));
  Boxes();
}

TEST_F(RenameCommandTest, FirstOfSeveralSelectedRowsIsEdited) {
  SeedKey();
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  scripted::TapListRow(List(), 1);
  // Row 1 was selected before row 0, so "first" means the position in the list, not the order of
  // selection.
  scripted::AddListRowToSelection(List(), 0);
  Choose(IDC_RENAME);
  scripted::QueueMessageBoxAnswer(IDOK);
  scripted::EditListLabel(List(), 0, u"renamed");
  // The renamed value comes last, although it was the first one before.
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Software\\Key"), (Texts{u"second", u"renamed"}));
  Boxes();
}

TEST_F(RenameCommandTest, WithoutASelectedRowTheSelectedKeyIsEdited) {
  SeedKey();
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  // The list has the focus but no selected row, so focus alone must not choose it.
  SetFocus(List());
  Choose(IDC_RENAME);
  EXPECT_EQ(GetFocus(), Tree());
  EXPECT_FALSE(ListEditWasOpen());
  EXPECT_TRUE(TreeEditWasOpen());
}

TEST_F(RenameCommandTest, SelectedKeyEditIsTheOneTheUserTypesInto) {
  SeedKey();
  StartApp();
  HTREEITEM key = SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Key");
  Choose(IDC_RENAME);
  scripted::EditTreeLabel(Tree(), key, u"Renamed");
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Software"), (Texts{u"Renamed"}));
}

// Rename is grayed on a root; a command that comes anyway says why and
// opens no edit.
TEST_F(RenameCommandTest, ARootIsNeverEditedAndTheUserIsToldWhy) {
  SeedKey();
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE");
  // Sent directly, because Choose expects the menu to accept the item and it is grayed here.
  EXPECT_EQ(SendCommand(IDC_RENAME), 0);
  EXPECT_FALSE(TreeEditWasOpen());
  EXPECT_FALSE(ListEditWasOpen());
  const std::vector<scripted::ModalWindow> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Rename");
  EXPECT_NE(boxes[0].text.find(u"root key cannot be renamed"), std::u16string::npos);
}

TEST_F(RenameCommandTest, WithNeitherNothingIsEdited) {
  SeedKey();
  StartApp();
  // No key was selected after the start, and unlike on a root, no box is shown.
  EXPECT_EQ(SendCommand(IDC_RENAME), 0);
  EXPECT_FALSE(TreeEditWasOpen());
  EXPECT_FALSE(ListEditWasOpen());
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
