// Edit > Copy and Paste: the remembered key's subkeys and values go into
// the key that is current at Paste, all of them or none.
#include "tests/edit/rename_copy_fixture.h"

namespace {

// Each test seeds a registry, starts the app on it, selects keys in the tree and chooses the menu
// commands a user would. It then compares the registry, the tree, the list and the message boxes
// with what the command should have left. Seeding comes before StartApp, and what Copy remembers
// lives in AppState until Paste reads it.
class CopyPasteTest : public RenameCopyTest {
 protected:
  // A and B overlap on purpose. Both hold a value Shared, text in A and the number 99 in B, and
  // both have a subkey Sub with different values. OwnB and Sub\Kept exist just under B, so
  // merging, replacing and skipping each leave a different result. The entry with a null name
  // makes the key Empty without giving it a value.
  void SeedSource() {
    Seed({
        {u"HKEY_LOCAL_MACHINE\\A", u"Text", REG_SZ, u"from A", 0},
        {u"HKEY_LOCAL_MACHINE\\A", u"Shared", REG_SZ, u"A's", 0},
        {u"HKEY_LOCAL_MACHINE\\A", u"", REG_DWORD, nullptr, 10},
        {u"HKEY_LOCAL_MACHINE\\A\\Sub", u"Bytes", REG_BINARY, u"01 02 03", 0},
        {u"HKEY_LOCAL_MACHINE\\A\\Sub\\Deeper", u"List", REG_MULTI_SZ, u"x\ny", 0},
        {u"HKEY_LOCAL_MACHINE\\A\\Empty", nullptr, REG_NONE, nullptr, 0},
        {u"HKEY_LOCAL_MACHINE\\B", u"Shared", REG_DWORD, nullptr, 99},
        {u"HKEY_LOCAL_MACHINE\\B", u"OwnB", REG_SZ, u"b", 0},
        {u"HKEY_LOCAL_MACHINE\\B\\Sub", u"Kept", REG_SZ, u"kept", 0},
    });
  }
  // Copy takes the key that is selected, so the selection has to come first. The copied key stays
  // selected afterwards; a test that wants another target must select it before Paste.
  void CopyKeyAt(const std::u16string& path) {
    SelectKey(path);
    Choose(IDC_COPY);
  }
  // Asks the tree control itself, so that the selection on screen can be checked apart from
  // AppState.CurrentTreeItem.
  HTREEITEM Caret() {
    return reinterpret_cast<HTREEITEM>(SendMessageW(Tree(), TVM_GETNEXTITEM, TVGN_CARET, 0));
  }
};

TEST_F(CopyPasteTest, CopyEnablesPaste) {
  SeedSource();
  StartApp();
  EXPECT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_PASTE));
  CopyKeyAt(u"HKEY_LOCAL_MACHINE\\A");
  EXPECT_TRUE(scripted::IsMenuCommandEnabled(Main(), IDC_PASTE));
  // The key is remembered as a root handle plus a path below it: HKEY_LOCAL_MACHINE\A becomes the
  // root HKEY_LOCAL_MACHINE and the path \A, with its leading backslash.
  EXPECT_EQ(AppState.CopiedRoot, HKEY_LOCAL_MACHINE);
  EXPECT_EQ(std::u16string(AppState.CopiedKeyPath), u"\\A");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(CopyPasteTest, PasteAddsTheCopiedContentsBesideWhatTheTargetHolds) {
  SeedSource();
  StartApp();
  // Taken before the paste, so that the check below would notice any write to the source.
  const KeyPicture source = PictureOf(HKEY_LOCAL_MACHINE, u"\\A");
  CopyKeyAt(u"HKEY_LOCAL_MACHINE\\A");
  SelectKey(u"HKEY_LOCAL_MACHINE\\B");
  Choose(IDC_PASTE);

  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u"\\A"), source) << "the source is unchanged";
  // Sub is in both keys and is merged, so it appears once; Empty comes from A. Subkeys are listed
  // by name here, although Sub was seeded before Empty.
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\B"), (Texts{u"Empty", u"Sub"}));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\B\\A")) << "no key named like the copied one";
  // A value of the same name takes the copied type and data.
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\B", u"Shared"), SzValue(u"A's"));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\B", u"OwnB"), SzValue(u"b"));
  // The unnamed value is copied like a named one: 10 comes from A, as B had none.
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\B", u""), DwordValue(10));
  // Merging goes on below the first level. B\Sub keeps its own value Kept and gains Bytes;
  // replacing the whole subkey would lose Kept.
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\B\\Sub", u"Kept"), SzValue(u"kept"));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\B\\Sub", u"Bytes"),
            ReadValue(HKEY_LOCAL_MACHINE, u"\\A\\Sub", u"Bytes"));
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u"\\B\\Sub\\Deeper"),
            PictureOf(HKEY_LOCAL_MACHINE, u"\\A\\Sub\\Deeper"));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(CopyPasteTest, AfterPasteTheTargetAsListedNowIsSelected) {
  SeedSource();
  StartApp();
  CopyKeyAt(u"HKEY_LOCAL_MACHINE\\A");
  SelectKey(u"HKEY_LOCAL_MACHINE\\B");
  Choose(IDC_PASTE);

  // The items are looked up after the paste, so the checks compare with what the tree holds now
  // and not with a handle from before.
  HTREEITEM machine = ItemAt(u"HKEY_LOCAL_MACHINE");
  HTREEITEM target = FindChildItem(Tree(), machine, u"B");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(Caret(), target);
  EXPECT_EQ(AppState.CurrentTreeItem, target);
  EXPECT_EQ(std::u16string(AppState.CurrentKeyPath), u"\\B");
  EXPECT_EQ(ChildTexts(machine), (Texts{u"A", u"B"}));
  EXPECT_TRUE(scripted::TreeItemHasExpandButton(Tree(), target));
  // Values keep the order in which they were made. B already had Shared and OwnB, and overwriting
  // Shared leaves it in its place; Text and the unnamed value are new and follow in A's order.
  EXPECT_EQ(ListColumn(0), (Texts{u"Shared", u"OwnB", u"Text", u""}));
}

// The pasted keys show at once below the target; keys expanded beside it
// stay expanded.
TEST_F(CopyPasteTest, PastedKeysShowAtOnceAndTheTreeKeepsItsPlace) {
  SeedSource();
  StartApp();
  HTREEITEM sub = ItemAt(u"HKEY_LOCAL_MACHINE\\A\\Sub");
  // Sub has the child Deeper, so it can be expanded. This is the state beside the target that the
  // paste must not collapse.
  scripted::ExpandTreeItem(Tree(), sub);
  CopyKeyAt(u"HKEY_LOCAL_MACHINE\\A");
  SelectKey(u"HKEY_LOCAL_MACHINE\\B");
  Choose(IDC_PASTE);

  HTREEITEM machine = ItemAt(u"HKEY_LOCAL_MACHINE");
  HTREEITEM target = FindChildItem(Tree(), machine, u"B");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(Caret(), target);
  // No step of the test expands B, so the paste itself must have done it.
  EXPECT_TRUE(scripted::IsTreeItemExpanded(Tree(), target));
  EXPECT_EQ(ChildTexts(target), (Texts{u"Empty", u"Sub"}));
  HTREEITEM source = FindChildItem(Tree(), machine, u"A");
  EXPECT_TRUE(scripted::IsTreeItemExpanded(Tree(), source));
  EXPECT_TRUE(scripted::IsTreeItemExpanded(Tree(), FindChildItem(Tree(), source, u"Sub")));
  // Paste stays enabled for the next target.
  EXPECT_TRUE(scripted::IsMenuCommandEnabled(Main(), IDC_PASTE));
}

TEST_F(CopyPasteTest, PasteGivesAKeyWithoutSubkeysItsExpandButton) {
  // The copied key holds one subkey and no values, and Leaf starts with nothing below it. The
  // expand button can therefore come only from the pasted Sub.
  Seed({
      {u"HKEY_LOCAL_MACHINE\\A\\Sub", nullptr, REG_NONE, nullptr, 0},
      {u"HKEY_LOCAL_MACHINE\\Parent\\Leaf", nullptr, REG_NONE, nullptr, 0},
  });
  StartApp();
  CopyKeyAt(u"HKEY_LOCAL_MACHINE\\A");
  // Checked first because a button that was there from the start would make the later check prove
  // nothing.
  ASSERT_FALSE(scripted::TreeItemHasExpandButton(Tree(), ItemAt(u"HKEY_LOCAL_MACHINE\\Parent\\Leaf")));
  SelectKey(u"HKEY_LOCAL_MACHINE\\Parent\\Leaf");
  Choose(IDC_PASTE);
  HTREEITEM leaf = ItemAt(u"HKEY_LOCAL_MACHINE\\Parent\\Leaf");
  EXPECT_EQ(Caret(), leaf);
  EXPECT_TRUE(scripted::TreeItemHasExpandButton(Tree(), leaf));
  scripted::ExpandTreeItem(Tree(), leaf);
  EXPECT_EQ(ChildTexts(leaf), (Texts{u"Sub"}));
}

TEST_F(CopyPasteTest, PasteOntoARootBringsTheTreeAndTheListUpToDate) {
  SeedSource();
  StartApp();
  CopyKeyAt(u"HKEY_LOCAL_MACHINE\\A");
  HTREEITEM users = ItemAt(u"HKEY_USERS");
  // Nothing is seeded under HKEY_USERS, so this asks a root without children to expand. The paste
  // must still list the new children, even though the root was tried while empty.
  scripted::ExpandTreeItem(Tree(), users);
  ASSERT_FALSE(scripted::TreeItemHasExpandButton(Tree(), users));
  SelectKey(u"HKEY_USERS");
  Choose(IDC_PASTE);

  EXPECT_EQ(SubkeyNames(HKEY_USERS, u""), (Texts{u"Empty", u"Sub"}));
  // The item is the one found before the paste: a root keeps its tree item, while its children are
  // listed anew.
  EXPECT_EQ(Caret(), users);
  EXPECT_EQ(AppState.CurrentTreeItem, users);
  EXPECT_EQ(AppState.CurrentRoot, HKEY_USERS);
  EXPECT_EQ(ChildTexts(users), (Texts{u"Empty", u"Sub"}));
  // The root held no values of its own, so the list shows A's values in A's order.
  EXPECT_EQ(ListColumn(0), (Texts{u"Text", u"Shared", u""}));
  EXPECT_TRUE(scripted::IsMenuCommandEnabled(Main(), IDC_COPY));
}

// Both keys have the path \Software\App and differ only in their root. Comparing paths alone would
// take the target for the copied key and refuse the paste.
TEST_F(CopyPasteTest, CopyUnderOneRootPastesOnTheSamePathUnderAnother) {
  Seed({
      {u"HKEY_CURRENT_USER\\Software\\App", u"Setting", REG_DWORD, nullptr, 1},
      {u"HKEY_CURRENT_USER\\Software\\App\\Window", u"Width", REG_DWORD, nullptr, 240},
      {u"HKEY_LOCAL_MACHINE\\Software\\App", u"Setting", REG_DWORD, nullptr, 0},
  });
  StartApp();
  CopyKeyAt(u"HKEY_CURRENT_USER\\Software\\App");
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\App");
  Choose(IDC_PASTE);
  // The pictures can be equal because the target held nothing but Setting, which the paste
  // overwrites, changing 0 to 1.
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u"\\Software\\App"),
            PictureOf(HKEY_CURRENT_USER, u"\\Software\\App"));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Software\\App", u"Setting"), DwordValue(1));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(CopyPasteTest, PasteOntoTheCopiedKeyShowsExist) {
  SeedSource();
  StartApp();
  const KeyPicture before = PictureOf(HKEY_LOCAL_MACHINE, u"");
  CopyKeyAt(u"HKEY_LOCAL_MACHINE\\A");
  // The answer is queued before Paste because the box is shown while the command runs. No other
  // key is selected after Copy, so source and target are the same key.
  scripted::QueueMessageBoxAnswer(IDOK);
  Choose(IDC_PASTE);
  const std::vector<scripted::ModalWindow> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Exist");
  EXPECT_EQ(boxes[0].caption, u"Exist");
  EXPECT_EQ(boxes[0].flags, MB_OK);
  EXPECT_EQ(boxes[0].owner, Main());
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u""), before);
}

// Each parameter pair names the copied key first and the paste target second.
class OwnSubtreeTest : public CopyPasteTest,
                       public ::testing::WithParamInterface<std::pair<const char16_t*, const char16_t*>> {};

TEST_P(OwnSubtreeTest, PasteIntoTheCopiedKeysOwnSubtreeIsRefused) {
  SeedSource();
  StartApp();
  // Pictures the whole root, so a partial copy anywhere below it would show.
  const KeyPicture before = PictureOf(HKEY_LOCAL_MACHINE, u"");
  CopyKeyAt(GetParam().first);
  SelectKey(GetParam().second);
  scripted::QueueMessageBoxAnswer(IDOK);
  Choose(IDC_PASTE);
  const std::vector<scripted::ModalWindow> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"A key cannot be pasted into one of its own subkeys.");
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u""), before);
}

// The targets are a direct subkey, a key two levels down, and a key below a copied root. In the
// last case the source is the root itself, so every key under it lies in its own subtree.
INSTANTIATE_TEST_SUITE_P(
    Targets, OwnSubtreeTest,
    ::testing::Values(std::make_pair(u"HKEY_LOCAL_MACHINE\\A", u"HKEY_LOCAL_MACHINE\\A\\Sub"),
                      std::make_pair(u"HKEY_LOCAL_MACHINE\\A", u"HKEY_LOCAL_MACHINE\\A\\Sub\\Deeper"),
                      std::make_pair(u"HKEY_LOCAL_MACHINE", u"HKEY_LOCAL_MACHINE\\B")));

TEST_F(CopyPasteTest, PasteOntoTheCopiedKeysParentCopiesIntoIt) {
  SeedSource();
  StartApp();
  CopyKeyAt(u"HKEY_LOCAL_MACHINE\\A\\Sub");
  SelectKey(u"HKEY_LOCAL_MACHINE\\A");
  Choose(IDC_PASTE);
  // Pasting upwards is allowed. Sub's child Deeper lands beside Sub and Empty, and Sub has no
  // child of its own name, so the source is not written to.
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\A"), (Texts{u"Deeper", u"Empty", u"Sub"}));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\A", u"Bytes"),
            ReadValue(HKEY_LOCAL_MACHINE, u"\\A\\Sub", u"Bytes"));
}

TEST_F(CopyPasteTest, PasteOntoAnAncestorCopiesTheSourceAsItWasBeforeThePaste) {
  // The copied key \A\B holds a subkey of its own name, so pasting onto \A
  // writes into the source itself before the source's values are copied.
  Seed({
      {u"HKEY_LOCAL_MACHINE\\A\\B", u"v", REG_SZ, u"outer", 0},
      {u"HKEY_LOCAL_MACHINE\\A\\B", u"only outer", REG_DWORD, nullptr, 1},
      {u"HKEY_LOCAL_MACHINE\\A\\B\\B", u"v", REG_SZ, u"inner", 0},
      {u"HKEY_LOCAL_MACHINE\\A\\B\\B\\C", u"w", REG_SZ, u"deep", 0},
  });
  StartApp();
  CopyKeyAt(u"HKEY_LOCAL_MACHINE\\A\\B");
  SelectKey(u"HKEY_LOCAL_MACHINE\\A");
  Choose(IDC_PASTE);

  EXPECT_TRUE(Boxes().empty());
  // \A gets the values \A\B held when Paste was chosen.
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\A", u"v"), SzValue(u"outer"));
  // This value is in the outer B alone, so it shows that \A received the source's own values and
  // not those of the inner B.
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\A", u"only outer"), DwordValue(1));
  // \A\B, the source itself, took in the source's subkey B as it was.
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\A\\B", u"v"), SzValue(u"inner"));
  // The inner B has no value of this name, so merging it into \A\B changes v from outer to inner
  // but leaves this one standing.
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\A\\B", u"only outer"), DwordValue(1));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\A\\B\\C", u"w"), SzValue(u"deep"));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\A\\B\\B", u"v"), SzValue(u"inner"));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\A\\B\\B\\C", u"w"), SzValue(u"deep"));
  // The inner B had no subkey B, so a third level could come only from copying keys the paste had
  // just written.
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\A\\B\\B\\B"));
  // Nothing the paste wrote into the source was copied on from there.
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\A"), (Texts{u"B"}));
}

TEST_F(CopyPasteTest, ValuesOfAnySizeAndLongNamesAreCopiedWhole) {
  std::u16string big;
  // Each "A5 " stands for one byte, so 60000 characters of text make a value of 20000 bytes.
  for (int i = 0; i < 20000; ++i) big += u"A5 ";
  const std::u16string longText(3000, u'w');
  // A name of 300 units is longer than the 255 the list's row store keeps, so the copy cannot take
  // names from the rows.
  const std::u16string longName(300, u'n');
  // After follows the oversized entries, so a copy that stopped at one of them would miss it.
  Seed({
      {u"HKEY_LOCAL_MACHINE\\A", u"Big", REG_BINARY, big.c_str(), 0},
      {u"HKEY_LOCAL_MACHINE\\A", longName.c_str(), REG_SZ, u"named long", 0},
      {u"HKEY_LOCAL_MACHINE\\A", u"Long", REG_SZ, longText.c_str(), 0},
      {u"HKEY_LOCAL_MACHINE\\A", u"After", REG_DWORD, nullptr, 5},
      {u"HKEY_LOCAL_MACHINE\\B", nullptr, REG_NONE, nullptr, 0},
  });
  StartApp();
  CopyKeyAt(u"HKEY_LOCAL_MACHINE\\A");
  SelectKey(u"HKEY_LOCAL_MACHINE\\B");
  Choose(IDC_PASTE);
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u"\\B"), PictureOf(HKEY_LOCAL_MACHINE, u"\\A"));
  // Stops the test if the value is missing, because the next line reads through the optional.
  ASSERT_TRUE(ReadValue(HKEY_LOCAL_MACHINE, u"\\B", u"Big").has_value());
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\B", u"Big")->data.size(), 20000u);
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\B"), (Texts{u"Big", longName, u"Long", u"After"}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(CopyPasteTest, CopiedKeyThatIsGoneByPasteChangesNothingAndSaysSo) {
  SeedSource();
  StartApp();
  CopyKeyAt(u"HKEY_LOCAL_MACHINE\\A");
  // Deleted straight through the registry after Copy, so AppState still remembers a key that no
  // longer exists.
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\A"), ERROR_SUCCESS);
  // Taken after the deletion, so that "nothing changed" is measured from the state Paste finds.
  const KeyPicture before = PictureOf(HKEY_LOCAL_MACHINE, u"");
  SelectKey(u"HKEY_LOCAL_MACHINE\\B");
  scripted::QueueMessageBoxAnswer(IDOK);
  Choose(IDC_PASTE);
  const std::vector<scripted::ModalWindow> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"The key could not be pasted. Nothing was changed.");
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u""), before);
}

TEST_F(CopyPasteTest, PasteThatFailsMidwayUndoesEverythingItWrote) {
  // The chain below Deep\Z reaches the largest depth; pasted one level
  // lower its last key cannot be made, after Deep\A has been copied.
  const std::u16string chain =
      ChainBelow(u"HKEY_LOCAL_MACHINE\\Deep\\Z", static_cast<int>(kMaxKeyDepth) - 2);
  // With a limit of n, Deep and Z are two levels and the chain adds n - 2, which just fits. Below
  // Target\T, Z sits at level 3 and the chain would end at n + 1. Deep\A makes the undo do three
  // things: restore the overwritten v, remove the new value added, and remove the new key Made.
  Seed({
      {u"HKEY_LOCAL_MACHINE\\Deep", u"Own", REG_SZ, u"deep", 0},
      {u"HKEY_LOCAL_MACHINE\\Deep\\A", u"v", REG_SZ, u"copied", 0},
      {u"HKEY_LOCAL_MACHINE\\Deep\\A", u"added", REG_DWORD, nullptr, 1},
      {u"HKEY_LOCAL_MACHINE\\Deep\\A\\Made", u"m", REG_DWORD, nullptr, 2},
      {chain.c_str(), u"end", REG_DWORD, nullptr, 3},
      {u"HKEY_LOCAL_MACHINE\\Target\\T\\A", u"v", REG_SZ, u"target's", 0},
      {u"HKEY_LOCAL_MACHINE\\Target\\T\\A", u"stays", REG_SZ, u"s", 0},
  });
  StartApp();
  CopyKeyAt(u"HKEY_LOCAL_MACHINE\\Deep");
  const KeyPicture before = PictureOf(HKEY_LOCAL_MACHINE, u"");
  SelectKey(u"HKEY_LOCAL_MACHINE\\Target\\T");
  scripted::QueueMessageBoxAnswer(IDOK);
  Choose(IDC_PASTE);

  const std::vector<scripted::ModalWindow> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"The key could not be pasted. Nothing was changed.");
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u""), before);
  // The overwritten value is back in its old place and the added one is gone.
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Target\\T\\A"), (Texts{u"v", u"stays"}));
  // Z was begun directly below T before the failure, so the undo must remove it with all the keys
  // made under it.
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Target\\T"), (Texts{u"A"}));
}

TEST_F(CopyPasteTest, FailedPasteIntoAKeyDeletedMeanwhileLeavesNoKeyBehind) {
  // As above, the copy cannot make its deepest key; the target and the keys
  // above it were deleted after they were selected, so the paste makes them
  // again before it fails.
  const std::u16string chain =
      ChainBelow(u"HKEY_LOCAL_MACHINE\\Deep\\Z", static_cast<int>(kMaxKeyDepth) - 2);
  // Inner is already at level 3, so the pasted chain would end two levels beyond the limit.
  Seed({
      {u"HKEY_LOCAL_MACHINE\\Deep\\A", u"v", REG_SZ, u"copied", 0},
      {chain.c_str(), u"end", REG_DWORD, nullptr, 3},
      {u"HKEY_LOCAL_MACHINE\\Target\\T\\Inner", u"v", REG_SZ, u"target's", 0},
  });
  StartApp();
  CopyKeyAt(u"HKEY_LOCAL_MACHINE\\Deep");
  SelectKey(u"HKEY_LOCAL_MACHINE\\Target\\T\\Inner");
  // The selection still names Inner after this, so Paste has a target path whose keys are all
  // gone.
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\Target"), ERROR_SUCCESS);
  const KeyPicture before = PictureOf(HKEY_LOCAL_MACHINE, u"");
  scripted::QueueMessageBoxAnswer(IDOK);
  Choose(IDC_PASTE);

  const std::vector<scripted::ModalWindow> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"The key could not be pasted. Nothing was changed.");
  // Undoing must go above the target itself: Target and T were made again as parents of Inner and
  // have to disappear too.
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Target"));
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u""), before);
}

TEST_F(CopyPasteTest, CopyWithNothingSelectedRemembersNothing) {
  SeedSource();
  StartApp();
  // SendCommand delivers the command without going through the menu, so the handler runs even
  // where the menu item is grayed.
  EXPECT_EQ(SendCommand(IDC_COPY), 0);
  // A null root is the mark that nothing has been copied.
  EXPECT_EQ(AppState.CopiedRoot, nullptr);
  EXPECT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_PASTE));
  SelectKey(u"HKEY_LOCAL_MACHINE\\B");
  const KeyPicture before = PictureOf(HKEY_LOCAL_MACHINE, u"");
  // Now a target is selected but no key is remembered, so the command must end quietly, without a
  // message box.
  EXPECT_EQ(SendCommand(IDC_PASTE), 0);
  EXPECT_EQ(PictureOf(HKEY_LOCAL_MACHINE, u""), before);
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
