// Find and Find Next as the user meets them: the dialog, the order of the
// kinds, the messages, the lists of reported hits, and the walk of the tree
// to each hit.
#include "search/ui/find_command.h"

#include <gtest/gtest.h>

#include <optional>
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

// Closed: the dialog is ended from outside, with IDCANCEL, as closing the
// device screen ends every open dialog.
enum class Ending { Done, TitleOk, Cancel, DoneThenCancel, Closed };

// The boxes the user leaves ticked, by the dialog's own mode numbers.
constexpr int kKey = 4;
constexpr int kValue = 2;
constexpr int kData = 1;
// The numbers are single bits, so boxes combine with |, and all three together make 7.
constexpr int kAll = kKey | kValue | kData;

// What the Find dialog showed as it opened.
struct DialogLook {
  // Filled before the hook types or ticks anything, so it shows the state the dialog itself opened
  // with.
  int templateId = 0;
  std::u16string text;
  bool key = false;
  bool value = false;
  bool data = false;
  bool fullScreen = false;
};

// A message box as "caption: text".
std::u16string Shown(const scripted::ModalWindow& box) {
  return box.caption + u": " + box.text;
}

// Plays the user by answering modal windows from a hook while SendCommand runs. When Run returns,
// the dialog and its message boxes are over, and look_, dialogs_ and waitAfterRefusal_ describe
// what was seen. A test seeds the registry, starts the app and selects a key before it calls Find
// or FindNext.
class FindTest : public AppFixture {
 protected:
  // Chooses Find or Find Next; in the dialog the user types text (nullopt:
  // leaves the field as it opened), leaves the boxes of mode ticked and ends
  // as told. Every message box is answered with OK. Returns the message
  // boxes shown, in order.
  std::vector<std::u16string> Run(int command, std::optional<std::u16string> text, int mode = kAll,
                                  Ending ending = Ending::Done) {
    std::vector<std::u16string> boxes;
    dialogs_ = 0;
    // The hook captures locals of Run by reference, so it has to be cleared before Run returns.
    scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
      // Message boxes come through the same hook as the dialog, including a refusal shown while
      // the dialog is still open. They are recorded and answered here, so that the code below
      // deals with the Find dialog alone.
      if (modal.kind == scripted::ModalKind::MessageBox) {
        boxes.push_back(Shown(modal));
        scripted::AnswerMessageBox(modal.window, IDOK);
        return;
      }
      ++dialogs_;
      HWND dialog = modal.window;
      look_ = {
          scripted::DialogTemplateId(dialog),         scripted::ControlText(dialog, IDE_FIND_TEXT),
          scripted::IsChecked(dialog, IDX_FIND_KEY),  scripted::IsChecked(dialog, IDX_FIND_VALUE),
          scripted::IsChecked(dialog, IDX_FIND_DATA), scripted::IsDialogFullScreen(dialog)};
      // An empty string is typed and clears the field; nullopt leaves the field alone, which lets
      // Find Next search for the text it opened with.
      if (text) scripted::TypeText(dialog, IDE_FIND_TEXT, *text);
      // Each box is set both ways, ticked or cleared, so the mode does not depend on how the
      // dialog opened.
      scripted::SetChecked(dialog, IDX_FIND_KEY, (mode & kKey) != 0);
      scripted::SetChecked(dialog, IDX_FIND_VALUE, (mode & kValue) != 0);
      scripted::SetChecked(dialog, IDX_FIND_DATA, (mode & kData) != 0);
      switch (ending) {
        case Ending::Done:
          scripted::PressDone(dialog);
          break;
        case Ending::TitleOk:
          scripted::PressTitleOk(dialog);
          break;
        case Ending::Cancel:
          scripted::PressMenuBarButton(dialog, IDC_CANCEL);
          break;
        case Ending::Closed:
          EndDialog(dialog, IDCANCEL);
          break;
        case Ending::DoneThenCancel:
          scripted::PressDone(dialog);
          // Read between the refused Done and Cancel, the one moment that shows whether the
          // refusal left the wait cursor on.
          waitAfterRefusal_ = scripted::IsWaitCursorShown();
          scripted::PressMenuBarButton(dialog, IDC_CANCEL);
          break;
      }
    });
    SendCommand(command);
    scripted::ClearModalHook();
    return boxes;
  }
  std::vector<std::u16string> Find(const std::u16string& text, int mode = kAll) {
    return Run(IDC_FIND, text, mode);
  }
  std::vector<std::u16string> FindNext(int mode = kAll) {
    return Run(IDC_FIND_NEXT, std::nullopt, mode);
  }

  std::u16string SelectedPath() const {
    // The key path is empty at a root and otherwise starts with a backslash, so joining the two
    // needs no separator.
    return std::u16string(AppState.CurrentRootName) + AppState.CurrentKeyPath;
  }

  int dialogs_ = 0;
  DialogLook look_;
  // Starts as true, so a test that expects false passes only if the hook really read the cursor
  // after a refusal.
  bool waitAfterRefusal_ = true;
};

using Boxes = std::vector<std::u16string>;
// Kept as the device does it: docs/device-behaviours.md, "The device's own message texts".
const std::u16string kNotFound = u"Failed!: Sorry, What you want to find isn't exist! ";

// ---- Before the dialog ---------------------------------------------------------------------

TEST_F(FindTest, FindBeforeAnySelectionAsksForARootAndOpensNoDialog) {
  StartApp();
  for (const int command : {IDC_FIND, IDC_FIND_NEXT}) {
    // The text is passed but never typed, as no dialog opens to take it.
    EXPECT_EQ(Run(command, u"x"), (Boxes{u"Notice: select  roots"}));
    EXPECT_EQ(dialogs_, 0);
  }
}

// ---- The dialog ----------------------------------------------------------------------------

struct ShapeCase {
  int width;
  int height;
  int templateId;
};

class FindDialogShapeTest : public FindTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(FindDialogShapeTest, OpensFullScreenWithEveryBoxTickedAndAnEmptyText) {
  Seed({{u"HKEY_LOCAL_MACHINE\\Here", nullptr, REG_NONE, nullptr, 0}});
  StartApp(GetParam().width, GetParam().height);
  SelectKey(u"HKEY_LOCAL_MACHINE");
  // The search is carried through to its hit, so each of the three layouts is shown to work as
  // well as to open.
  EXPECT_EQ(Run(IDC_FIND, u"here"), (Boxes{u"Have Found Key!: HKEY_LOCAL_MACHINE\\Here"}));
  EXPECT_EQ(look_.templateId, GetParam().templateId);
  EXPECT_TRUE(look_.fullScreen);
  // The look was taken before the hook ticked the boxes of kAll, so these are the dialog's own
  // defaults.
  EXPECT_TRUE(look_.key && look_.value && look_.data);
  EXPECT_EQ(look_.text, u"");
}

// The screen's proportions choose the template: taller than wide is portrait, wider than tall is
// landscape, and equal sides are square.
INSTANTIATE_TEST_SUITE_P(Shapes, FindDialogShapeTest,
                         ::testing::Values(ShapeCase{240, 320, IDD_FIND_PORTRAIT},
                                           ShapeCase{320, 240, IDD_FIND_LANDSCAPE},
                                           ShapeCase{240, 240, IDD_FIND_SQUARE}));

TEST_F(FindTest, EmptyTextIsRefusedAndTheDialogStaysOpen) {
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE");
  // The dialog survives the refusal, so Cancel has to end it. A single box in the result also
  // shows that the cancelled search did not go on to report a miss.
  EXPECT_EQ(Run(IDC_FIND, u"", kAll, Ending::DoneThenCancel),
            (Boxes{u"Notice!: Input what you want to find !"}));
  EXPECT_EQ(AppState.FindText[0], 0);
}

TEST_F(FindTest, NoBoxTickedIsRefusedButTheTextIsKept) {
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE");
  EXPECT_EQ(Run(IDC_FIND, u"Kept", 0, Ending::DoneThenCancel),
            (Boxes{u"Notice!: Please select the style to be found! "}));
  // The text is stored before the boxes are checked, so this refusal keeps it, whereas an empty
  // text is refused with FindText still empty.
  EXPECT_EQ(std::u16string(AppState.FindText), u"Kept");
  EXPECT_FALSE(waitAfterRefusal_);
}

TEST_F(FindTest, FindNextShowsTheLastTextAsTypedAndFindShowsNone) {
  Seed({{u"HKEY_LOCAL_MACHINE\\Alpha", nullptr, REG_NONE, nullptr, 0}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE");
  Find(u"ALPHA");
  // The hit is the key Alpha, but the text is kept in the case the user typed; folding happens in
  // the comparison and does not touch it.
  EXPECT_EQ(std::u16string(AppState.FindText), u"ALPHA");
  FindNext();
  EXPECT_EQ(look_.text, u"ALPHA");
  // Cancel is enough here, because the look is taken as the dialog opens, before any button is
  // pressed.
  Run(IDC_FIND, std::nullopt, kAll, Ending::Cancel);
  EXPECT_EQ(look_.text, u"");
}

TEST_F(FindTest, TitleOkConfirmsAsDoneDoes) {
  Seed({{u"HKEY_LOCAL_MACHINE\\Alpha", nullptr, REG_NONE, nullptr, 0}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE");
  EXPECT_EQ(Run(IDC_FIND, u"alpha", kAll, Ending::TitleOk),
            (Boxes{u"Have Found Key!: HKEY_LOCAL_MACHINE\\Alpha"}));
}

TEST_F(FindTest, CancelShowsNothingAndALaterMissStillSaysSo) {
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE");
  EXPECT_EQ(Run(IDC_FIND, u"nothing", kAll, Ending::Cancel), Boxes{});
  EXPECT_EQ(AppState.FindCancelled, 1);
  EXPECT_EQ(Find(u"nothing"), Boxes{kNotFound});
  // FindCancelled is what tells a cancelled dialog from a search without a hit. A confirmed search
  // must set it back to 0, or the message for a miss would be held back after an earlier Cancel.
  EXPECT_EQ(AppState.FindCancelled, 0);
}

TEST_F(FindTest, DialogClosedFromOutsideIsACancel) {
  Seed({{u"HKEY_LOCAL_MACHINE\\A\\Target", nullptr, REG_NONE, nullptr, 0}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE");
  EXPECT_EQ(Find(u"target"), (Boxes{u"Have Found Key!: HKEY_LOCAL_MACHINE\\A\\Target"}));
  EXPECT_EQ(Run(IDC_FIND_NEXT, std::nullopt, kAll, Ending::Closed), Boxes{});
  EXPECT_EQ(AppState.FindCancelled, 1);
  EXPECT_EQ(SearchState.FoundKeyList.size(), 1u) << "the lists stay as they were";
  // The cancelled run neither searched nor emptied the lists, so \A\Target still counts as
  // reported and the next run finds nothing new.
  EXPECT_EQ(FindNext(), Boxes{kNotFound});
}

// ---- The order of the kinds and the lists --------------------------------------------------

class FindOrderTest : public FindTest {
 protected:
  void SetUp() override {
    FindTest::SetUp();
    // Each key can be hit by one kind alone. "targets" is a data hit because data is matched by
    // its beginning, while the names, matched whole, are "Target". The key names, value names and
    // data that should stay out of the way are "C", "D", "v" and an empty string.
    Seed({
        {u"HKEY_LOCAL_MACHINE\\A\\Target", nullptr, REG_NONE, nullptr, 0},
        {u"HKEY_LOCAL_MACHINE\\B\\Target", nullptr, REG_NONE, nullptr, 0},
        {u"HKEY_LOCAL_MACHINE\\C", u"Target", REG_SZ, u"", 0},
        {u"HKEY_LOCAL_MACHINE\\D", u"v", REG_SZ, u"targets", 0},
    });
    // The registry is seeded before the app starts and a root is selected after that, since Find
    // refuses to open without a selection.
    StartApp();
    SelectKey(u"HKEY_LOCAL_MACHINE");
  }
};

TEST_F(FindOrderTest, KeysThenValuesThenDataThenNotFoundThenTheFirstAgain) {
  EXPECT_EQ(Find(u"target"), (Boxes{u"Have Found Key!: HKEY_LOCAL_MACHINE\\A\\Target"}));
  EXPECT_EQ(FindNext(), (Boxes{u"Have Found Key!: HKEY_LOCAL_MACHINE\\B\\Target"}));
  // Each run starts with the keys again. Both matching keys are in their list by now, so the run
  // falls through to the value names, and the next one in the same way to the data.
  EXPECT_EQ(FindNext(), (Boxes{u"Have Found Value!: HKEY_LOCAL_MACHINE\\C"}));
  EXPECT_EQ(FindNext(), (Boxes{u"Have Found Data!: HKEY_LOCAL_MACHINE\\D"}));
  EXPECT_EQ(FindNext(), Boxes{kNotFound});
  // The run that reports a miss also empties all three lists, which is why the next Find Next
  // starts over at \A\Target.
  EXPECT_TRUE(SearchState.FoundKeyList.empty());
  EXPECT_TRUE(SearchState.FoundValueList.empty());
  EXPECT_TRUE(SearchState.FoundDataList.empty());
  EXPECT_EQ(FindNext(), (Boxes{u"Have Found Key!: HKEY_LOCAL_MACHINE\\A\\Target"}));
}

TEST_F(FindOrderTest, KeyAndValueTickedLeaveDataOut) {
  EXPECT_EQ(Find(u"target", kKey | kValue),
            (Boxes{u"Have Found Key!: HKEY_LOCAL_MACHINE\\A\\Target"}));
  EXPECT_EQ(FindNext(kKey | kValue), (Boxes{u"Have Found Key!: HKEY_LOCAL_MACHINE\\B\\Target"}));
  EXPECT_EQ(FindNext(kKey | kValue), (Boxes{u"Have Found Value!: HKEY_LOCAL_MACHINE\\C"}));
  // With the data box cleared, the miss comes one step earlier than with all three: \D matches by
  // its data and is never mentioned.
  EXPECT_EQ(FindNext(kKey | kValue), Boxes{kNotFound});
  EXPECT_EQ(FindNext(kKey | kValue), (Boxes{u"Have Found Key!: HKEY_LOCAL_MACHINE\\A\\Target"}));
}

struct ModeCase {
  int mode;
  const char16_t* first;
};

class FindModeTest : public FindOrderTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FindModeTest, FindReportsTheFirstHitOfTheFirstTickedKindAgainAfterFindNext) {
  EXPECT_EQ(Find(u"target", GetParam().mode), Boxes{GetParam().first});
  FindNext(GetParam().mode);
  // Find starts with empty lists, so it reports the first hit again whatever the Find Next before
  // it did. For data there is just one hit, so that Find Next ends in a miss.
  EXPECT_EQ(Find(u"target", GetParam().mode), Boxes{GetParam().first});
}

// Which boxes are ticked selects the kinds, but their order is fixed: kValue | kData (3) starts
// with the value in \C and kKey | kData (5) with the key \A\Target.
INSTANTIATE_TEST_SUITE_P(
    Modes, FindModeTest,
    ::testing::Values(ModeCase{kData, u"Have Found Data!: HKEY_LOCAL_MACHINE\\D"},
                      ModeCase{kValue, u"Have Found Value!: HKEY_LOCAL_MACHINE\\C"},
                      ModeCase{kValue | kData, u"Have Found Value!: HKEY_LOCAL_MACHINE\\C"},
                      ModeCase{kKey, u"Have Found Key!: HKEY_LOCAL_MACHINE\\A\\Target"},
                      ModeCase{kKey | kData, u"Have Found Key!: HKEY_LOCAL_MACHINE\\A\\Target"},
                      ModeCase{kKey | kValue, u"Have Found Key!: HKEY_LOCAL_MACHINE\\A\\Target"}));

TEST_F(FindOrderTest, FindEmptiesTheListsAndCancelLeavesThem) {
  Find(u"target");
  FindNext();
  ASSERT_EQ(SearchState.FoundKeyList.size(), 2u);
  Run(IDC_FIND_NEXT, std::nullopt, kAll, Ending::Cancel);
  // Cancelling Find Next keeps the two reported keys, so a later Find Next can go on from them.
  EXPECT_EQ(SearchState.FoundKeyList.size(), 2u);
  Run(IDC_FIND, u"target", kAll, Ending::Cancel);
  // Find empties the lists even when its dialog is cancelled, so the emptying does not wait for
  // Done.
  EXPECT_TRUE(SearchState.FoundKeyList.empty());
}

TEST_F(FindTest, FindNextBelowAnotherRootStepsOverPathsReportedUnderTheFirst) {
  Seed({
      {u"HKEY_LOCAL_MACHINE\\Same", nullptr, REG_NONE, nullptr, 0},
      {u"HKEY_CURRENT_USER\\Same", nullptr, REG_NONE, nullptr, 0},
      {u"HKEY_CURRENT_USER\\Zed\\Same", nullptr, REG_NONE, nullptr, 0},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE");
  EXPECT_EQ(Find(u"same"), (Boxes{u"Have Found Key!: HKEY_LOCAL_MACHINE\\Same"}));
  SelectKey(u"HKEY_CURRENT_USER");
  // HKEY_CURRENT_USER\Same has the reported path \Same: stepped over.
  EXPECT_EQ(FindNext(), (Boxes{u"Have Found Key!: HKEY_CURRENT_USER\\Zed\\Same"}));
  // The walk to the hit starts at the root of this search; the first root has no \Zed at all.
  EXPECT_EQ(SelectedPath(), u"HKEY_CURRENT_USER\\Zed\\Same");
}

TEST_F(FindTest, FindNextBelowAnotherRootDoesNotGoOnFromTheFirstRootsLastHit) {
  // The chain \B\Needle under both roots; under HKEY_CURRENT_USER an
  // earlier hit too, which a run going on after \B\Needle would miss.
  Seed({
      {u"HKEY_LOCAL_MACHINE\\A", nullptr, REG_NONE, nullptr, 0},
      {u"HKEY_LOCAL_MACHINE\\B\\Needle", nullptr, REG_NONE, nullptr, 0},
      {u"HKEY_CURRENT_USER\\A\\Needle", nullptr, REG_NONE, nullptr, 0},
      {u"HKEY_CURRENT_USER\\B\\Needle", nullptr, REG_NONE, nullptr, 0},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE");
  EXPECT_EQ(Find(u"needle", kKey), (Boxes{u"Have Found Key!: HKEY_LOCAL_MACHINE\\B\\Needle"}));
  SelectKey(u"HKEY_CURRENT_USER");
  EXPECT_EQ(FindNext(kKey), (Boxes{u"Have Found Key!: HKEY_CURRENT_USER\\A\\Needle"}));
  // HKEY_CURRENT_USER\B\Needle does exist, but its path \B\Needle was reported under the first
  // root. The lists keep paths without the root, so the key is stepped over and the run ends in a
  // miss.
  EXPECT_EQ(FindNext(kKey), Boxes{kNotFound});
}

// ---- The walk to a hit ---------------------------------------------------------------------

TEST_F(FindTest, RevealExpandsTheChainSelectsTheKeyAndListsItsValues) {
  Seed({
      {u"HKEY_LOCAL_MACHINE\\A\\B", u"Shown", REG_SZ, u"yes", 0},
      {u"HKEY_LOCAL_MACHINE\\A\\C", nullptr, REG_NONE, nullptr, 0},
  });
  StartApp();
  HTREEITEM root = SelectKey(u"HKEY_LOCAL_MACHINE");
  EXPECT_EQ(Find(u"b"), (Boxes{u"Have Found Key!: HKEY_LOCAL_MACHINE\\A\\B"}));
  HTREEITEM a = FindChildItem(Tree(), root, u"A");
  // The next lookups start from this item, so the test ends here if the chain was not expanded
  // into the tree.
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(scripted::IsTreeItemExpanded(Tree(), a));
  HTREEITEM b = FindChildItem(Tree(), a, u"B");
  // If B were missing from the tree, b would be null; the path check below then still tells which
  // key was selected.
  EXPECT_EQ(AppState.CurrentTreeItem, b);
  EXPECT_EQ(SelectedPath(), u"HKEY_LOCAL_MACHINE\\A\\B");
  EXPECT_EQ(ListColumn(0), (std::vector<std::u16string>{u"Shown"}));
  EXPECT_EQ(AppState.PathParts, (std::vector<std::u16string>{u"A", u"B"}));
}

TEST_F(FindTest, RevealStartsAtTheSearchRootNotAtTheSelectedKey) {
  // Below the selected key lies a key of the same relative path.
  Seed({
      {u"HKEY_LOCAL_MACHINE\\A\\B", nullptr, REG_NONE, nullptr, 0},
      {u"HKEY_LOCAL_MACHINE\\Other\\A\\B", nullptr, REG_NONE, nullptr, 0},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Other");
  // Find covers the whole root although \Other is selected. A reveal that took \A\B relative to
  // the selection would land on \Other\A\B, which exists too, so the path below tells the two
  // apart.
  EXPECT_EQ(Find(u"b"), (Boxes{u"Have Found Key!: HKEY_LOCAL_MACHINE\\A\\B"}));
  EXPECT_EQ(SelectedPath(), u"HKEY_LOCAL_MACHINE\\A\\B");
  EXPECT_EQ(FindNext(), (Boxes{u"Have Found Key!: HKEY_LOCAL_MACHINE\\Other\\A\\B"}));
  EXPECT_EQ(SelectedPath(), u"HKEY_LOCAL_MACHINE\\Other\\A\\B");
}

TEST_F(FindTest, HitInTheRootItselfSelectsTheRootAndFindNextMovesPastIt) {
  Seed({
      {u"HKEY_LOCAL_MACHINE", u"Needle", REG_SZ, u"1", 0},
      {u"HKEY_LOCAL_MACHINE\\Sub", u"Needle", REG_SZ, u"2", 0},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Sub");
  // The root's own value is reported with an empty path, so the message shows the root's name
  // alone. The search starts there even though \Sub, which has a hit of its own, is selected.
  EXPECT_EQ(Find(u"Needle", kValue), (Boxes{u"Have Found Value!: HKEY_LOCAL_MACHINE"}));
  EXPECT_EQ(SelectedPath(), u"HKEY_LOCAL_MACHINE");
  // The empty path is in the list now, which keeps the root from being reported again but does not
  // keep the walk from going below it.
  EXPECT_EQ(FindNext(kValue), (Boxes{u"Have Found Value!: HKEY_LOCAL_MACHINE\\Sub"}));
  EXPECT_EQ(FindNext(kValue), Boxes{kNotFound});
}

TEST_F(FindTest, DeepHitIsRevealedBeyondTwelveComponents) {
  std::u16string path;
  // Sixteen single-step names, La to Lp, each the sole child of the one before.
  for (int i = 0; i < 16; ++i) path += u"\\L" + std::u16string(1, static_cast<char16_t>(u'a' + i));
  const std::u16string key = u"HKEY_LOCAL_MACHINE" + path;
  // The seed points into key, so the string has to live at least until Seed has returned.
  Seed({{key.c_str(), u"Deep", REG_SZ, u"bottom", 0}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE");
  EXPECT_EQ(Find(u"bottom", kData), (Boxes{u"Have Found Data!: " + key}));
  EXPECT_EQ(SelectedPath(), key);
  EXPECT_EQ(AppState.PathParts.size(), 16u);
  EXPECT_EQ(ListColumn(0), (std::vector<std::u16string>{u"Deep"}));
}

TEST_F(FindTest, LongHitIsReportedWhole) {
  std::u16string path;
  // Twelve names of 40 units and a backslash each make a path of 492 units.
  for (int i = 0; i < 12; ++i) path += u"\\" + std::u16string(40, static_cast<char16_t>(u'a' + i));
  const std::u16string key = u"HKEY_LOCAL_MACHINE" + path;
  ASSERT_GT(path.size(), 255u);
  Seed({{key.c_str(), u"Far", REG_SZ, u"away", 0}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE");
  EXPECT_EQ(Find(u"Far", kValue), (Boxes{u"Have Found Value!: " + key}));
  // The second run has to recognise the whole 492-unit path as reported; otherwise the same hit
  // would come up again.
  EXPECT_EQ(FindNext(kValue), Boxes{kNotFound});
}

// A value with a long name and data past every listing buffer is found by
// its data, and the key it is revealed in lists it with the values after it.
TEST_F(FindTest, DataOfALongValueIsFoundAndTheValueIsListed) {
  const std::u16string longName(300, u'n');
  // The data is 5,006 units long, and its searched text is right at the beginning, the one place
  // where data is matched.
  const std::u16string longData = u"Needle" + std::u16string(5000, u'.');
  Seed({
      {u"HKEY_LOCAL_MACHINE\\Store", u"small", REG_SZ, u"x", 0},
      {u"HKEY_LOCAL_MACHINE\\Store", longName.c_str(), REG_SZ, longData.c_str(), 0},
      {u"HKEY_LOCAL_MACHINE\\Store", u"after", REG_SZ, u"pin", 0},
      {u"HKEY_LOCAL_MACHINE\\Zone", u"v", REG_SZ, u"pin", 0},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE");
  EXPECT_EQ(Find(u"needle", kData), (Boxes{u"Have Found Data!: HKEY_LOCAL_MACHINE\\Store"}));
  EXPECT_EQ(SelectedPath(), u"HKEY_LOCAL_MACHINE\\Store");
  EXPECT_EQ(ListColumn(0),
            (std::vector<std::u16string>{u"small", longName.substr(0, 255), u"after"}));
  // Both columns show the first 255 units of a long entry: 255 letters of the name, and "Needle"
  // with 249 dots of the data. The value after it must still get its own row.
  EXPECT_EQ(ListColumn(1),
            (std::vector<std::u16string>{u"x", longData.substr(0, 255), u"pin"}));
  // The value after the long one is searched too.
  SelectKey(u"HKEY_LOCAL_MACHINE");
  // \Store was already reported for the earlier text, but a new Find empties the list first, so
  // the same key can be a hit again.
  EXPECT_EQ(Find(u"pin", kData), (Boxes{u"Have Found Data!: HKEY_LOCAL_MACHINE\\Store"}));
  EXPECT_EQ(FindNext(kData), (Boxes{u"Have Found Data!: HKEY_LOCAL_MACHINE\\Zone"}));
}

TEST_F(FindTest, RevealOfAKeyThatIsGoneSelectsNothingBelowTheRoot) {
  Seed({{u"HKEY_LOCAL_MACHINE\\Gone\\Soon", nullptr, REG_NONE, nullptr, 0}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE");
  // The hit is set by hand, without a search, so that its key can be deleted before the reveal
  // walks to it.
  SearchState.FoundKeyPath = u"\\Gone\\Soon";
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Gone"), ERROR_SUCCESS);
  RevealPath(SearchState.FoundKeyPath);
  // The walk starts at the root and finds no \Gone there, so the root, which was selected before,
  // stays selected.
  EXPECT_EQ(SelectedPath(), u"HKEY_LOCAL_MACHINE");
}

TEST_F(FindTest, HitThatCannotBeReachedLeavesTheSelectedKeySelected) {
  Seed({
      {u"HKEY_LOCAL_MACHINE\\Gone\\Soon", nullptr, REG_NONE, nullptr, 0},
      {u"HKEY_LOCAL_MACHINE\\Other\\Child", u"Listed", REG_SZ, u"yes", 0},
  });
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Other\\Child");
  SearchState.FoundKeyPath = u"\\Gone\\Soon";
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Gone"), ERROR_SUCCESS);
  // The failed walk starts at the root, away from the selected key, so the selection has to be the
  // old one again afterwards. The checks below cover the path, the tree's own caret,
  // CurrentTreeItem and the value list, which must all agree on the same key.
  RevealPath(SearchState.FoundKeyPath);

  EXPECT_EQ(SelectedPath(), u"HKEY_LOCAL_MACHINE\\Other\\Child");
  HTREEITEM child = ItemAt(u"HKEY_LOCAL_MACHINE\\Other\\Child");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(Tree(), TVM_GETNEXTITEM, TVGN_CARET, 0)),
            child);
  EXPECT_EQ(AppState.CurrentTreeItem, child);
  EXPECT_EQ(ListColumn(0), (std::vector<std::u16string>{u"Listed"}));
}

// ---- Splitting -----------------------------------------------------------------------------

struct SplitCase {
  // Either empty, for the root itself, or starting with a backslash; the root's name is not part
  // of it.
  const char16_t* path;
  std::vector<std::u16string> parts;
};

class SplitPathTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPathTest, OneComponentPerBackslash) {
  // The leftover entry shows that SplitPath replaces what the vector held instead of adding to it,
  // also for the empty path, which must give 0 parts.
  std::vector<std::u16string> parts{u"stale"};
  EXPECT_EQ(SplitPath(GetParam().path, &parts), static_cast<int>(GetParam().parts.size()));
  EXPECT_EQ(parts, GetParam().parts);
}

// Fourteen components show that the number of parts is not held to a small fixed limit.
INSTANTIATE_TEST_SUITE_P(Cases, SplitPathTest,
                         ::testing::Values(SplitCase{u"", {}}, SplitCase{u"\\X", {u"X"}},
                                           SplitCase{u"\\X\\Y\\Z", {u"X", u"Y", u"Z"}},
                                           SplitCase{u"\\a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l\\m\\n",
                                                     {u"a", u"b", u"c", u"d", u"e", u"f", u"g",
                                                      u"h", u"i", u"j", u"k", u"l", u"m", u"n"}}));

// ---- A long search -------------------------------------------------------------------------

bool waitDuringSearch = false;
// Counted at namespace scope, like the flag above, so that the callback needs no capture.
int progressCalls = 0;

TEST_F(FindTest, LongSearchShowsTheWaitCursorAndClearsItAfter) {
  std::vector<std::u16string> keys;
  for (int i = 0; i < 5000; ++i) {
    std::u16string name = u"HKEY_LOCAL_MACHINE\\K";
    for (const char c : std::to_string(i)) name += static_cast<char16_t>(c);
    keys.push_back(name);
  }
  std::vector<RegistrySeed> seed;
  for (const std::u16string& key : keys)
    seed.push_back({key.c_str(), nullptr, REG_NONE, nullptr, 0});
  Seed(seed);
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE");
  // Globals keep their values when the test is repeated in one process, so both are set afresh.
  waitDuringSearch = false;
  progressCalls = 0;
  SearchState.SearchProgress = [] {
    ++progressCalls;
    // The cursor has to be read from inside the search, as it is gone again by the time Find
    // returns.
    waitDuringSearch = scripted::IsWaitCursorShown();
  };
  // One ticked box means one walk over the 5,000 keys, and so a single progress call; further
  // kinds would each walk the tree again and spoil the count.
  EXPECT_EQ(Find(u"absent", kKey), Boxes{kNotFound});
  EXPECT_EQ(progressCalls, 1);
  EXPECT_TRUE(waitDuringSearch);
  EXPECT_FALSE(scripted::IsWaitCursorShown());
}

}  // namespace
