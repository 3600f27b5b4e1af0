// Renaming a key in place: copied whole to the new name and deleted, or
// left as it was with the user told why.
#include "tests/edit/rename_copy_fixture.h"

namespace {

// Drives renames through the tree's label editor, then checks that the registry, the tree items
// and AppState agree on the result. Each test seeds the registry first and starts the app second,
// so that the tree is built from the seeded keys. Answers to message boxes are queued before the
// edit, because a box comes up while the edit is being finished, and Boxes() is read afterwards.
// Where nothing may change, a KeyPicture taken before the edit is compared with one taken after
// it.
class RenameKeyTest : public RenameCopyTest {
 protected:
  // Old carries an unnamed value, several value types and subkeys of uneven depth. B is created
  // only as a step on the path to C and has no values, and Empty has none either, so a copy that
  // walked values alone would lose both. Other is the neighbour that a rename of Old must leave
  // alone.
  void SeedOld() {
    Seed({
        {u"HKEY_LOCAL_MACHINE\\Software\\Old", u"", REG_SZ, u"default", 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Old", u"Text", REG_SZ, u"hello", 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Old", u"Count", REG_DWORD, nullptr, 42},
        {u"HKEY_LOCAL_MACHINE\\Software\\Old", u"Bytes", REG_BINARY, u"01 AB 00", 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Old", u"List", REG_MULTI_SZ, u"a\nb", 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Old\\A", u"Path", REG_EXPAND_SZ, u"%HOME%\\x", 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Old\\A\\B\\C", u"Deep", REG_DWORD, nullptr, 7},
        {u"HKEY_LOCAL_MACHINE\\Software\\Old\\Empty", nullptr, REG_NONE, nullptr, 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Other", u"Keep", REG_SZ, u"other", 0},
    });
  }

  // Looked up again on each call, so a check made after a rename sees the tree as it is by then.
  HTREEITEM Software() { return ItemAt(u"HKEY_LOCAL_MACHINE\\Software"); }
};

TEST_F(RenameKeyTest, RenamedKeyKeepsEveryValueAndSubkeyAtEveryDepth) {
  SeedOld();
  StartApp();
  const KeyPicture before = PictureOf(HKEY_LOCAL_MACHINE, u"\\Software\\Old");
  // The five keys are Old, A, A\B, A\B\C and Empty. Checking the count first keeps the later
  // comparison from passing on two empty pictures.
  ASSERT_EQ(before.size(), 5u);
  scripted::EditTreeLabel(Tree(), ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\Old"), u"New");

  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software\\Old"));
  // The pictures of two differently named keys can be equal, so a picture holds nothing of the
  // path it was taken from.
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u"\\Software\\New"), before);
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Software"), (Texts{u"New", u"Other"}));
  // No key called New existed, so the rename goes through without a question.
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(RenameKeyTest, SelectionAndTreeNameTheRenamedKey) {
  SeedOld();
  StartApp();
  scripted::EditTreeLabel(Tree(), ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\Old"), u"New");

  EXPECT_EQ(ChildTexts(Software()), (Texts{u"New", u"Other"}));
  HTREEITEM renamed = FindChildItem(Tree(), Software(), u"New");
  ASSERT_NE(renamed, nullptr);
  // TVGN_CARET asks the control itself for its selected item. The control and AppState each hold a
  // selection, and later commands would act on the wrong key if the two differed.
  EXPECT_EQ(SendMessageW(Tree(), TVM_GETNEXTITEM, TVGN_CARET, 0), reinterpret_cast<LRESULT>(renamed));
  EXPECT_EQ(AppState.CurrentTreeItem, renamed);
  // The current path starts with a backslash and leaves out the root's name.
  EXPECT_EQ(std::u16string(AppState.CurrentKeyPath), u"\\Software\\New");
  EXPECT_EQ(ListColumn(0), (Texts{u"", u"Text", u"Count", u"Bytes", u"List"}));
  // New has the subkeys A and Empty, so its item must still offer to expand. An item inserted
  // without its child flag would hide them.
  EXPECT_TRUE(scripted::TreeItemHasExpandButton(Tree(), renamed));

  // A second rename acts on the key as it is now.
  scripted::EditTreeLabel(Tree(), renamed, u"Newer");
  // The item handle from the first rename is used again here. A program still holding the path
  // \Software\Old would find no key to copy, and Newer would not appear.
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Software"), (Texts{u"Newer", u"Other"}));
  EXPECT_EQ(std::u16string(AppState.CurrentKeyPath), u"\\Software\\Newer");
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Software\\Newer"), (Texts{u"A", u"Empty"}));
}

// The parameter is the text typed into the label. The literals live for the whole run, so holding
// plain pointers to them is enough.
class UnchangedNameTest : public RenameKeyTest,
                          public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(UnchangedNameTest, SameNameInAnyLetterCaseChangesNothing) {
  SeedOld();
  StartApp();
  // Taken from Software rather than Old, so that a stray copy beside Old would show up as well.
  const KeyPicture before = PictureOf(HKEY_LOCAL_MACHINE, u"\\Software");
  HTREEITEM old = ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\Old");
  scripted::EditTreeLabel(Tree(), old, GetParam());
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u"\\Software"), before);
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Software"), (Texts{u"Old", u"Other"}));
  // A tree control keeps the typed text if the end of the edit is accepted. With OLD typed, the
  // registry could be untouched and the label still wrong, so the label is checked on its own.
  EXPECT_EQ(scripted::TreeItemText(Tree(), old), u"Old");
  EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Names, UnchangedNameTest, ::testing::Values(u"Old", u"OLD", u"old"));

TEST_F(RenameKeyTest, NameOfASiblingMergesIntoItAndRemovesTheKey) {
  // One seed for each way two keys can meet: Shared is in both with different types, OnlyOld and
  // OnlySibling are in one each, the subkey Sub is in both, and Own is in the target alone.
  Seed({
      {u"HKEY_LOCAL_MACHINE\\Software\\Old", u"Shared", REG_SZ, u"from old", 0},
      {u"HKEY_LOCAL_MACHINE\\Software\\Old", u"OnlyOld", REG_DWORD, nullptr, 1},
      {u"HKEY_LOCAL_MACHINE\\Software\\Old\\Sub", u"x", REG_SZ, u"old x", 0},
      {u"HKEY_LOCAL_MACHINE\\Software\\Sibling", u"Shared", REG_DWORD, nullptr, 9},
      {u"HKEY_LOCAL_MACHINE\\Software\\Sibling", u"OnlySibling", REG_SZ, u"s", 0},
      {u"HKEY_LOCAL_MACHINE\\Software\\Sibling\\Sub", u"y", REG_SZ, u"sibling y", 0},
      {u"HKEY_LOCAL_MACHINE\\Software\\Sibling\\Own", nullptr, REG_NONE, nullptr, 0},
  });
  StartApp();
  // Typed in other letter case: the existing sibling keeps its own.
  scripted::QueueMessageBoxAnswer(IDYES);
  scripted::EditTreeLabel(Tree(), ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\Old"), u"sibling");
  const std::vector<scripted::ModalWindow> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  // The text was typed as sibling, but the question shows Sibling, the spelling of the key already
  // there.
  EXPECT_EQ(boxes[0].text,
            u"A key named Sibling already exists. Merge this key into it? Values with the same "
            u"names will be replaced.");
  EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
  EXPECT_EQ(boxes[0].owner, Main());

  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Software"), (Texts{u"Sibling"}));
  // The value from the renamed key wins with its type as well as its data: the DWORD 9 becomes the
  // string "from old".
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Software\\Sibling", u"Shared"), SzValue(u"from old"));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Software\\Sibling", u"OnlyOld"), DwordValue(1));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Software\\Sibling", u"OnlySibling"), SzValue(u"s"));
  // Sub is listed once, so the two were joined rather than one replacing the other. The two reads
  // below find x from Old and y from Sibling side by side in it.
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Software\\Sibling"), (Texts{u"Own", u"Sub"}));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Software\\Sibling\\Sub", u"x"), SzValue(u"old x"));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Software\\Sibling\\Sub", u"y"), SzValue(u"sibling y"));
  // One item for the merged key, and it is the selection.
  EXPECT_EQ(ChildTexts(Software()), (Texts{u"Sibling"}));
  EXPECT_EQ(std::u16string(AppState.CurrentKeyPath), u"\\Software\\Sibling");
  EXPECT_EQ(AppState.CurrentTreeItem, FindChildItem(Tree(), Software(), u"Sibling"));
}

// No to the question: the registry, the tree and the selection stay as
// they were, and the label keeps the old name.
TEST_F(RenameKeyTest, NoToMergingIntoASiblingChangesNothing) {
  Seed({
      {u"HKEY_LOCAL_MACHINE\\Software\\Old", u"Shared", REG_SZ, u"from old", 0},
      {u"HKEY_LOCAL_MACHINE\\Software\\Old\\Sub", u"x", REG_SZ, u"old x", 0},
      {u"HKEY_LOCAL_MACHINE\\Software\\Test", u"Shared", REG_DWORD, nullptr, 9},
  });
  StartApp();
  const KeyPicture before = PictureOf(HKEY_LOCAL_MACHINE, u"");
  HTREEITEM old = ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\Old");
  // Old is selected first, so the selection checks at the end compare against a known starting
  // point.
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Old");
  scripted::QueueMessageBoxAnswer(IDNO);
  // TEST matches the existing Test, since key names are compared without regard to letter case.
  scripted::EditTreeLabel(Tree(), old, u"TEST");

  const std::vector<scripted::ModalWindow> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            u"A key named Test already exists. Merge this key into it? Values with the same "
            u"names will be replaced.");
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u""), before);
  EXPECT_EQ(scripted::TreeItemText(Tree(), old), u"Old");
  EXPECT_EQ(ChildTexts(Software()), (Texts{u"Old", u"Test"}));
  // Answering No ends the edit for good, unlike an empty name, which opens the editor again.
  EXPECT_FALSE(TreeEditWasOpen());
  EXPECT_EQ(AppState.CurrentTreeItem, old);
  EXPECT_EQ(std::u16string(AppState.CurrentKeyPath), u"\\Software\\Old");
  EXPECT_EQ(ListColumn(0), (Texts{u"Shared"}));
}

// A name with backslashes that leads to an existing key asks too.
TEST_F(RenameKeyTest, NameLeadingToAnExistingKeyElsewhereAsksFirst) {
  SeedOld();
  // Adds Inner below Other, which turns the name typed below from a free place into an existing
  // key.
  Seed({{u"HKEY_LOCAL_MACHINE\\Software\\Other\\Inner", u"own", REG_SZ, u"kept", 0}});
  StartApp();
  const KeyPicture before = PictureOf(HKEY_LOCAL_MACHINE, u"");
  scripted::QueueMessageBoxAnswer(IDNO);
  scripted::EditTreeLabel(Tree(), ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\Old"), u"Other\\inner");
  const std::vector<scripted::ModalWindow> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  // The question gives the whole typed path, with each part in its stored spelling: inner becomes
  // Inner.
  EXPECT_EQ(boxes[0].text,
            u"A key named Other\\Inner already exists. Merge this key into it? Values with the "
            u"same names will be replaced.");
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u""), before);
}

TEST_F(RenameKeyTest, KeyDirectlyBelowARootIsRenamed) {
  Seed({{u"HKEY_CURRENT_USER\\Top", u"v", REG_DWORD, nullptr, 5}});
  StartApp();
  scripted::EditTreeLabel(Tree(), ItemAt(u"HKEY_CURRENT_USER\\Top"), u"Moved");
  // The parent here is the root, whose path is the empty string, so the new path is \Moved with no
  // key between.
  EXPECT_EQ(SubkeyNames(HKEY_CURRENT_USER, u""), (Texts{u"Moved"}));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Moved", u"v"), DwordValue(5));
  EXPECT_EQ(ChildTexts(ItemAt(u"HKEY_CURRENT_USER")), (Texts{u"Moved"}));
}

TEST_F(RenameKeyTest, RootKeepsItsNameWithPleaseSelectKeyAgain) {
  SeedOld();
  StartApp();
  HTREEITEM machine = ItemAt(u"HKEY_LOCAL_MACHINE");
  const KeyPicture before = PictureOf(HKEY_LOCAL_MACHINE, u"");
  // The box has a single OK button, so IDOK is the one answer it can get.
  scripted::QueueMessageBoxAnswer(IDOK);
  // F2 does nothing on a root (Rename is grayed there); an edit that opens
  // anyway is what this test is about.
  SendMessageW(Tree(), TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(machine));
  scripted::EditTreeLabel(Tree(), machine, u"HKEY_ELSEWHERE");

  const std::vector<scripted::ModalWindow> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Please select key again!");
  EXPECT_EQ(boxes[0].caption, u"Sorry!");
  EXPECT_EQ(boxes[0].flags, MB_OK);
  EXPECT_EQ(boxes[0].owner, Main());
  // The refused text must not stay on the item, or the tree would show a root that does not exist.
  EXPECT_EQ(scripted::TreeItemText(Tree(), machine), u"HKEY_LOCAL_MACHINE");
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u""), before);
}

TEST_F(RenameKeyTest, EmptyNameAsksForOneAndEditsAgain) {
  SeedOld();
  StartApp();
  HTREEITEM old = ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\Old");
  const KeyPicture before = PictureOf(HKEY_LOCAL_MACHINE, u"");
  scripted::QueueMessageBoxAnswer(IDOK);
  scripted::EditTreeLabel(Tree(), old, u"");

  const std::vector<scripted::ModalWindow> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Input key name.");
  EXPECT_EQ(boxes[0].caption, u"Error") << "the platform's default caption";
  EXPECT_EQ(boxes[0].flags, MB_ICONERROR);
  EXPECT_EQ(boxes[0].owner, Main());
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u""), before);
  // Runs queued events before typing, so that a reopening of the editor left in the queue has
  // happened by then.
  scripted::ProcessEvents();
  // The user types into the edit that opened again.
  scripted::EditTreeLabel(Tree(), old, u"Typed");
  // The retry renames Old itself, which shows that the refused empty name left the item tied to
  // its key.
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Software"), (Texts{u"Other", u"Typed"}));
}

// The test above cannot prove that the editor reopened, because EditTreeLabel also works on an
// item with no edit open. This one asks for the editor's state directly.
TEST_F(RenameKeyTest, EmptyNameLeavesAnEditOpen) {
  SeedOld();
  StartApp();
  scripted::QueueMessageBoxAnswer(IDOK);
  scripted::EditTreeLabel(Tree(), ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\Old"), u"");
  scripted::ProcessEvents();
  EXPECT_TRUE(TreeEditWasOpen());
  // Reading the state also resets it, so the second read is false. A test that needs the answer
  // twice has to store it.
  EXPECT_FALSE(TreeEditWasOpen());
  Boxes();
}

TEST_F(RenameKeyTest, CancelledEditChangesNothing) {
  SeedOld();
  StartApp();
  const KeyPicture before = PictureOf(HKEY_LOCAL_MACHINE, u"");
  // Windows reports a cancelled label edit with a null text pointer, not an empty string. It must
  // therefore not lead to the "Input key name." box.
  scripted::CancelTreeLabelEdit(Tree(), ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\Old"));
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u""), before);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(RenameKeyTest, NameThatPutsTheKeyBelowItselfIsRefused) {
  SeedOld();
  StartApp();
  const KeyPicture before = PictureOf(HKEY_LOCAL_MACHINE, u"");
  scripted::QueueMessageBoxAnswer(IDOK);
  HTREEITEM old = ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\Old");
  // The name is taken relative to the parent, giving \Software\old\Inner, and old is Old in other
  // letter case. Copying there and then deleting Old would delete the copy too, so the rename is
  // refused before anything is written.
  scripted::EditTreeLabel(Tree(), old, u"old\\Inner");

  const std::vector<scripted::ModalWindow> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"A key cannot be moved below itself.");
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u""), before);
  EXPECT_EQ(scripted::TreeItemText(Tree(), old), u"Old");
}

TEST_F(RenameKeyTest, NameWithBackslashesElsewhereMovesTheKeyThere) {
  SeedOld();
  StartApp();
  const KeyPicture before = PictureOf(HKEY_LOCAL_MACHINE, u"\\Software\\Old");
  // Other exists but Inner does not, so the key moves without a question.
  scripted::EditTreeLabel(Tree(), ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\Old"), u"Other\\Inner");
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software\\Old"));
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u"\\Software\\Other\\Inner"), before);
  // The selection follows the key to its new parent instead of staying under Software.
  EXPECT_EQ(std::u16string(AppState.CurrentKeyPath), u"\\Software\\Other\\Inner");
}

// A copy that fails midway: the deepest key of Old cannot be copied one
// level further down, below the largest depth the registry allows.
class FailedRenameTest : public RenameKeyTest {
 protected:
  void SeedTooDeepToMove() {
    // Old and Z take two levels and the chain the remaining kMaxKeyDepth - 2, so the last key sits
    // at the limit. A two-part new name pushes it one level past. The string is a local because
    // the seed row below borrows its c_str().
    const std::u16string chain =
        ChainBelow(u"HKEY_LOCAL_MACHINE\\Old\\Z", static_cast<int>(kMaxKeyDepth) - 2);
    // A has something for each kind of undo: v replaces a value of Sibling\X\A, added is a new
    // value there, and A\New is a new subkey. Z holds the chain that makes the copy fail.
    Seed({
        {u"HKEY_LOCAL_MACHINE\\Old", u"Own", REG_SZ, u"old's own", 0},
        {u"HKEY_LOCAL_MACHINE\\Old\\A", u"v", REG_SZ, u"old's", 0},
        {u"HKEY_LOCAL_MACHINE\\Old\\A", u"added", REG_DWORD, nullptr, 3},
        {u"HKEY_LOCAL_MACHINE\\Old\\A\\New", nullptr, REG_NONE, nullptr, 0},
        {chain.c_str(), u"end", REG_DWORD, nullptr, 1},
        {u"HKEY_LOCAL_MACHINE\\Sibling\\X\\A", u"v", REG_SZ, u"sibling's", 0},
        {u"HKEY_LOCAL_MACHINE\\Sibling\\X\\A", u"kept", REG_SZ, u"k", 0},
    });
  }
};

TEST_F(FailedRenameTest, FailedCopyKeepsTheOldKeyRemovesTheNewOneAndSaysSo) {
  SeedTooDeepToMove();
  StartApp();
  const KeyPicture before = PictureOf(HKEY_LOCAL_MACHINE, u"");
  scripted::QueueMessageBoxAnswer(IDOK);
  HTREEITEM old = ItemAt(u"HKEY_LOCAL_MACHINE\\Old");
  scripted::EditTreeLabel(Tree(), old, u"Fresh\\Deeper");

  const std::vector<scripted::ModalWindow> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"The key could not be renamed. Nothing was changed.");
  EXPECT_EQ(boxes[0].caption, u"Sorry!");
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u""), before);
  // Neither Fresh nor Deeper existed before, so the undo has to remove the parent made on the way
  // as well as the target.
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Fresh"));
  EXPECT_EQ(scripted::TreeItemText(Tree(), old), u"Old");
}

TEST_F(FailedRenameTest, FailedMergeLeavesTheExistingKeyAsItWas) {
  SeedTooDeepToMove();
  StartApp();
  const KeyPicture before = PictureOf(HKEY_LOCAL_MACHINE, u"");
  // Answers are used in the order queued: Yes to the merge question, then OK to the report that it
  // failed.
  scripted::QueueMessageBoxAnswer(IDYES);
  scripted::QueueMessageBoxAnswer(IDOK);
  // Old\A goes into the existing Sibling\X\A before the deep chain fails.
  scripted::EditTreeLabel(Tree(), ItemAt(u"HKEY_LOCAL_MACHINE\\Old"), u"Sibling\\X");

  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u""), before);
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Sibling\\X\\A", u"v"), SzValue(u"sibling's"));
  // The replaced v is back and added is gone.
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Sibling\\X\\A"), (Texts{u"v", u"kept"}));
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Sibling\\X\\A"), Texts{});
}

TEST_F(FailedRenameTest, NameThatIsNoKeyPathChangesNothing) {
  SeedOld();
  StartApp();
  const KeyPicture before = PictureOf(HKEY_LOCAL_MACHINE, u"");
  scripted::QueueMessageBoxAnswer(IDOK);
  // The escaped literal is a, two backslashes, then b, which leaves an empty key name in the
  // middle of the path.
  scripted::EditTreeLabel(Tree(), ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\Old"), u"a\\\\b");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u""), before);
}

}  // namespace
