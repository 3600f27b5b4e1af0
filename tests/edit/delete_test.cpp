// Edit > Delete: the first selected value, the unnamed value, a key with
// everything below it, a root (never deleted), and the question
// answered with Cancel.
#include <gtest/gtest.h>

#include "common/ui/app_state.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "resources/resource_ids.h"
#include "tests/edit/edit_fixture.h"

namespace {

// These are compared whole with the messages shown, so text and flags must match the app's own to
// the letter.
const Message kValueDeleted = {u"Success!", u"The value has been deleted", MB_OK};
const Message kValueNotDeleted = {u"faild!", u"Value deleted faild", MB_OK};
const Message kKeyDeleted = {u"Success!", u"The key has been deleted", MB_OK};

// Each test starts the app on the same seeded keys, selects a key and perhaps a row, and runs
// Delete. A chosen row means that value is deleted; without one, the key itself goes. The order of
// the messages shows which path ran: first the question, then the result.
class DeleteTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    // Apps holds four values, the unnamed one first, and a chain of two subkeys for deleting in
    // depth. Other is a sibling that must survive when Apps is deleted.
    Seed({
        {u"HKEY_LOCAL_MACHINE\\Software\\Apps", u"", REG_SZ, u"default", 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Apps", u"One", REG_SZ, u"1", 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Apps", u"Two", REG_DWORD, nullptr, 2},
        {u"HKEY_LOCAL_MACHINE\\Software\\Apps", u"Three", REG_BINARY, u"03", 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Apps\\Deep\\Deeper", u"v", REG_SZ, u"x", 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Other", nullptr, REG_NONE, nullptr, 0},
    });
  }
  // The dialog handling is set up before the command because the question appears while the
  // command runs. Unless a test has queued Cancel beforehand, the deletion goes ahead. The command
  // must be enabled: a grayed Delete fails here.
  void Delete() {
    ActOnDialogs(DialogAction{});
    EXPECT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_DELETE));
  }
  // Reads the registry and not the list, so the two can be checked against each other.
  std::vector<std::u16string> AppsValues() {
    return ValueNames(HKEY_LOCAL_MACHINE, u"\\Software\\Apps");
  }
};

TEST_F(DeleteTest, DeletesOnlyTheFirstSelectedRowNotTheKey) {
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Apps");
  scripted::TapListRow(List(), ListRowOf(u"Two"));
  // Two and Three are both selected now, and Two stands higher, so it alone is deleted.
  scripted::AddListRowToSelection(List(), ListRowOf(u"Three"));
  Delete();
  EXPECT_EQ(TakeMessages(), (std::vector<Message>{ConfirmDelete(), kValueDeleted}));
  EXPECT_EQ(AppsValues(), (std::vector<std::u16string>{u"", u"One", u"Three"}));
  EXPECT_EQ(ListColumn(0), (std::vector<std::u16string>{u"", u"One", u"Three"}));
  // Apps is still the current key while its row is deleted, so this shows that a selected row
  // keeps the key from being deleted.
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software\\Apps\\Deep"));
}

TEST_F(DeleteTest, DeletesTheUnnamedValue) {
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Apps");
  // An empty name must not be mistaken for no selection, which would delete the whole key.
  scripted::TapListRow(List(), ListRowOf(u""));
  Delete();
  EXPECT_EQ(TakeMessages(), (std::vector<Message>{ConfirmDelete(), kValueDeleted}));
  EXPECT_EQ(AppsValues(), (std::vector<std::u16string>{u"One", u"Two", u"Three"}));
}

TEST_F(DeleteTest, RefusedValueDeletionIsReportedAndTheRowStaysRemoved) {
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Apps");
  // The key is removed behind the app's back. Its rows are still listed, but deleting a value from
  // it must fail.
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\Software\\Apps"), ERROR_SUCCESS);
  scripted::TapListRow(List(), ListRowOf(u"One"));
  Delete();
  EXPECT_EQ(TakeMessages(), (std::vector<Message>{ConfirmDelete(), kValueNotDeleted}));
  // ListRowOf gives -1 when no row has the name, so the row has left the list although the
  // deletion was refused.
  EXPECT_EQ(ListRowOf(u"One"), -1);
}

TEST_F(DeleteTest, WithoutARowDeletesTheKeyWithEverythingBelowIt) {
  StartApp();
  // The parent's item is taken before the deletion and used again at the end, as it outlives its
  // deleted child.
  HTREEITEM software = ItemAt(u"HKEY_LOCAL_MACHINE\\Software");
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Apps");
  Delete();
  EXPECT_EQ(TakeMessages(), (std::vector<Message>{ConfirmDelete(), kKeyDeleted}));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software\\Apps"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software\\Apps\\Deep\\Deeper"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software\\Other"));
  // The parent's children were read anew.
  EXPECT_EQ(ChildTexts(software), std::vector<std::u16string>{u"Other"});
}

// A root cannot be deleted: Delete and Rename are grayed while one is
// selected, and a Delete that comes anyway says so instead of asking.
TEST_F(DeleteTest, RootWithoutARowGraysDeleteAndRenameAndIsNeverDeleted) {
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Apps");
  EXPECT_TRUE(scripted::IsMenuCommandEnabled(Main(), IDC_DELETE));
  EXPECT_TRUE(scripted::IsMenuCommandEnabled(Main(), IDC_RENAME));
  SelectKey(u"HKEY_LOCAL_MACHINE");
  EXPECT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_DELETE));
  EXPECT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_RENAME));
  ActOnDialogs(DialogAction{});
  // The helper Delete() is not used because it expects the menu command to succeed; here the
  // choice must be turned down.
  EXPECT_FALSE(scripted::ChooseMenuCommand(Main(), IDC_DELETE));
  // Sent past the grayed menu, to show that the handler refuses a root by itself.
  SendCommand(IDC_DELETE);
  const std::vector<Message> messages = TakeMessages();
  // A single message means that neither the confirming question nor a result was shown.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, u"Delete");
  EXPECT_NE(messages[0].text.find(u"root key cannot be deleted"), std::u16string::npos);
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software\\Apps\\Deep\\Deeper"));
  EXPECT_EQ(RootItems().size(), 4u);
  // Back on a key below a root, both are offered again.
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software");
  EXPECT_TRUE(scripted::IsMenuCommandEnabled(Main(), IDC_DELETE));
  EXPECT_TRUE(scripted::IsMenuCommandEnabled(Main(), IDC_RENAME));
}

// A root's own values can still be deleted: a chosen row enables Delete.
TEST_F(DeleteTest, ValueOfARootIsDeletedOnceItsRowIsChosen) {
  // Adds to what SetUp seeded, so the root has one value of its own and still has its subkeys.
  Seed({{u"HKEY_LOCAL_MACHINE", u"Top", REG_SZ, u"t", 0}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE");
  ASSERT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_DELETE));
  scripted::TapListRow(List(), ListRowOf(u"Top"));
  EXPECT_TRUE(scripted::IsMenuCommandEnabled(Main(), IDC_RENAME));
  Delete();
  EXPECT_EQ(TakeMessages(), (std::vector<Message>{ConfirmDelete(), kValueDeleted}));
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u""), std::vector<std::u16string>{});
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software\\Apps"));
  // The root's only value is gone and no row is chosen any more, so Delete would mean the root
  // again and is grayed.
  EXPECT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_DELETE));
}

TEST_F(DeleteTest, CancelledConfirmationChangesNothing) {
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Apps");
  // The first round has no row selected and cancels deleting the key; the second has one and
  // cancels deleting a value. Each answer serves one question, so it is queued anew.
  scripted::QueueMessageBoxAnswer(IDCANCEL);
  Delete();
  scripted::TapListRow(List(), ListRowOf(u"One"));
  scripted::QueueMessageBoxAnswer(IDCANCEL);
  Delete();
  EXPECT_EQ(TakeMessages(), (std::vector<Message>{ConfirmDelete(), ConfirmDelete()}));
  EXPECT_EQ(AppsValues().size(), 4u);
  // Unlike a refused deletion, a cancelled one leaves the row in the list.
  EXPECT_EQ(scripted::ListRowCount(List()), 4);
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software\\Apps\\Deep"));
}

// The row store keeps 255 units of a name: the whole name is found, and a
// name that matches the beginning of two values deletes neither.
TEST_F(DeleteTest, LongNamesAreDeletedWholeOrNotAtAll) {
  // This name has 257 units, so its row holds just the 255 n's. No other value begins with them,
  // and the full name can be found.
  const std::u16string longName = std::u16string(255, u'n') + u"qq";
  const std::u16string otherLong = std::u16string(255, u'o') + u"r";
  const std::u16string otherShort(255, u'o');
  Seed({{u"HKEY_LOCAL_MACHINE\\Long", longName.c_str(), REG_SZ, u"1", 0},
        {u"HKEY_LOCAL_MACHINE\\Long", otherShort.c_str(), REG_SZ, u"2", 0},
        {u"HKEY_LOCAL_MACHINE\\Long", otherLong.c_str(), REG_SZ, u"3", 0}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Long");
  // Row 0 is the value seeded first, the one with the long name.
  scripted::TapListRow(List(), 0);
  Delete();
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Long"),
            (std::vector<std::u16string>{otherShort, otherLong}));
  // Row 0 is now the name of 255 o's. The 256-unit name is cut to the same text, so the row fits
  // both values and the deletion is refused, even though one of them matches exactly.
  scripted::TapListRow(List(), 0);
  Delete();
  EXPECT_EQ(TakeMessages(), (std::vector<Message>{ConfirmDelete(), kValueDeleted, ConfirmDelete(),
                                                  kValueNotDeleted}));
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Long"),
            (std::vector<std::u16string>{otherShort, otherLong}));
}

}  // namespace
