// Edit > Undo and Edit > Redo: every editing command is one step of the
// registry's history, taken back and made again exactly, with the tree and
// the list showing the registry as it is afterwards; the menu items name
// the step they would take, whoever made it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/idle_commit.h"
#include "browser/ui/key_tree.h"
#include "common/ui/app_state.h"
#include "edit/ui/undo_commands.h"
#include "platform/accelerators.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/registry_store.h"
#include "platform/shell_api.h"
#include "resources/resource_ids.h"
#include "tests/edit/edit_fixture.h"

namespace {

using Texts = std::vector<std::u16string>;

// Every key below a root in enumeration order, each with its values in
// their order: two registries are alike only if types, bytes, names with
// their letter case and orders all are.
struct KeyShot {
  std::u16string path;
  std::vector<std::pair<std::u16string, StoredValue>> values;
  friend bool operator==(const KeyShot&, const KeyShot&) = default;
};
using Shot = std::vector<KeyShot>;
void PrintTo(const KeyShot& key, std::ostream* out) {
  *out << Utf8(key.path) << " {";
  for (const auto& [name, value] : key.values) {
    *out << " " << Utf8(name) << ":" << value.type << "/" << value.data.size();
  }
  *out << " }";
}

void AddKey(HKEY root, const std::u16string& path, Shot* shot) {
  KeyShot key{path, {}};
  for (const std::u16string& name : ValueNames(root, path)) {
    key.values.emplace_back(name, ReadValue(root, path, name).value_or(StoredValue{}));
  }
  shot->push_back(std::move(key));
  for (const std::u16string& name : SubkeyNames(root, path)) {
    AddKey(root, path + u"\\" + name, shot);
  }
}

Shot ShotOf(HKEY root) {
  Shot shot;
  AddKey(root, u"", &shot);
  return shot;
}

// The key the latest step touched (the one just undone or redone), as the
// registry is now; empty when it is gone.
std::u16string TouchedByLatestStep() {
  std::vector<RegistryHistoryStep> steps;
  if (RegistryStoreHistory(&steps) != ERROR_SUCCESS || steps.empty()) return u"";
  return steps.front().touchedPath;
}

// What the two items say and whether they can be chosen.
struct UndoItems {
  std::u16string undo;
  bool undoEnabled;
  std::u16string redo;
  bool redoEnabled;
  friend bool operator==(const UndoItems&, const UndoItems&) = default;
};
void PrintTo(const UndoItems& items, std::ostream* out) {
  *out << Utf8(items.undo) << (items.undoEnabled ? "" : " (grayed)") << ", " << Utf8(items.redo)
       << (items.redoEnabled ? "" : " (grayed)");
}

UndoItems Items(const std::u16string& undo, const std::u16string& redo) {
  return {undo.empty() ? u"Undo" : u"Undo " + undo, !undo.empty(),
          redo.empty() ? u"Redo" : u"Redo " + redo, !redo.empty()};
}

class UndoRedoTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    Seed({
        {u"HKEY_LOCAL_MACHINE\\A", u"Text", REG_SZ, u"from A", 0},
        {u"HKEY_LOCAL_MACHINE\\A", u"Number", REG_DWORD, nullptr, 7},
        {u"HKEY_LOCAL_MACHINE\\A\\Sub", u"Bytes", REG_BINARY, u"01 02 03", 0},
        {u"HKEY_LOCAL_MACHINE\\A\\Sub\\Deeper", u"List", REG_MULTI_SZ, u"x\ny", 0},
        {u"HKEY_LOCAL_MACHINE\\B", u"Own", REG_SZ, u"b", 0},
        {u"HKEY_LOCAL_MACHINE\\B\\Kept", nullptr, REG_NONE, nullptr, 0},
        {u"HKEY_CURRENT_USER\\Software", u"Mine", REG_SZ, u"mine", 0},
    });
    // The fixture's own writes are no step of the user's.
    ASSERT_EQ(RegistryStoreClearHistory(), ERROR_SUCCESS);
    StartApp();
    // Message boxes get their first button; dialogs are cancelled.
    ActOnDialogs({{}, Press::MenuCancel});
  }

  // The two items as the Edit menu shows them when it opens.
  UndoItems EditMenuItems() {
    EXPECT_TRUE(scripted::OpenMenuBarPopup(Main(), u"Edit"));
    const Texts shown = scripted::OpenPopupMenuItems();
    UndoItems items{
        shown.size() > 0 ? shown[0] : u"", scripted::IsMenuCommandEnabled(Main(), IDC_UNDO),
        shown.size() > 1 ? shown[1] : u"", scripted::IsMenuCommandEnabled(Main(), IDC_REDO)};
    scripted::DismissPopupMenu();
    return items;
  }

  // Chooses Undo or Redo from the Edit menu.
  void Undo() {
    RunCommand(IDC_UNDO, {});
    Pause();
  }
  void Redo() {
    RunCommand(IDC_REDO, {});
    Pause();
  }
  // The person pauses after a command: where the editor groups its writes
  // as it does when running, they are committed now.
  void Pause() {
    if (grouped_) scripted::GoIdle();
  }
  bool grouped_ = false;

  Shot Registry() {
    Shot shot = ShotOf(HKEY_LOCAL_MACHINE);
    for (KeyShot& key : ShotOf(HKEY_CURRENT_USER)) shot.push_back(std::move(key));
    return shot;
  }

  std::u16string SelectedPath() const {
    return std::u16string(AppState.CurrentRootName) + AppState.CurrentKeyPath;
  }

  // The tree shows every expanded key's subkeys as they are, and the list
  // the selected key's values.
  void ExpectScreenShowsTheRegistry() {
    ExpectItemsShowTheRegistry(nullptr);
    HTREEITEM caret =
        reinterpret_cast<HTREEITEM>(SendMessageW(Tree(), TVM_GETNEXTITEM, TVGN_CARET, 0));
    EXPECT_EQ(caret, AppState.CurrentTreeItem);
    if (AppState.CurrentRoot != nullptr) {
      EXPECT_EQ(ListColumn(0), ValueNames(AppState.CurrentRoot, AppState.CurrentKeyPath));
    } else {
      EXPECT_EQ(scripted::ListRowCount(List()), 0);
    }
  }

  // The item of a path as the tree shows it now, expanding nothing.
  HTREEITEM FindPath(const std::u16string& path) const {
    HTREEITEM item = nullptr;
    std::size_t start = 0;
    while (start <= path.size()) {
      std::size_t end = path.find(u'\\', start);
      if (end == std::u16string::npos) end = path.size();
      item = FindChildItem(Tree(), item, path.substr(start, end - start));
      if (item == nullptr) return nullptr;
      start = end + 1;
    }
    return item;
  }

  // The paths of the expanded items, parents first.
  Texts ExpandedPaths(HTREEITEM parent = nullptr, const std::u16string& above = u"") const {
    Texts paths;
    for (HTREEITEM item : parent == nullptr ? RootItems() : ChildItems(parent)) {
      if (!scripted::IsTreeItemExpanded(Tree(), item)) continue;
      const std::u16string path =
          (above.empty() ? u"" : above + u"\\") + scripted::TreeItemText(Tree(), item);
      paths.push_back(path);
      for (std::u16string& below : ExpandedPaths(item, path)) paths.push_back(std::move(below));
    }
    return paths;
  }

  void ExpectItemsShowTheRegistry(HTREEITEM parent) {
    for (HTREEITEM item : parent == nullptr ? RootItems() : ChildItems(parent)) {
      if (!scripted::IsTreeItemExpanded(Tree(), item)) continue;
      HKEY root = nullptr;
      WCHAR path[kPathUnits] = {};
      GetItemKey(Main(), item, &root, path);
      SCOPED_TRACE(Utf8(scripted::TreeItemText(Tree(), item)) + " " + Utf8(path));
      EXPECT_EQ(ChildTexts(item), SubkeyNames(root, path));
      ExpectItemsShowTheRegistry(item);
    }
  }
};

// ---- Each kind of step, undone and redone ----------------------------------------------

class EachStep;

struct StepCase {
  std::string label;
  std::u16string stepName;     // as the Undo item names it
  std::u16string selectFirst;  // the key selected before the command
  std::function<void(EachStep&)> act;
};

void PrintTo(const StepCase& step, std::ostream* out) {
  *out << step.label;
}

class EachStep : public UndoRedoTest, public ::testing::WithParamInterface<StepCase> {
 public:
  using AppFixture::ItemAt;
  using AppFixture::List;
  using AppFixture::ListRowOf;
  using AppFixture::SelectKey;
  using AppFixture::Tree;
  using EditFixture::RunCommand;

  // The step made, undone and redone, with the registry, the screen and
  // the menu items checked each time.
  void UndoAndRedo(const StepCase& step);

  void New(int commandId, std::vector<std::pair<int, std::u16string>> fields) {
    RunCommand(commandId, {std::move(fields), Press::Done});
  }
  void Modify(const std::u16string& name, const std::u16string& data) {
    ActOnDialogs({{{IDE_MODIFY_DATA, data}}, Press::OkButton});
    scripted::DoubleTapListRow(List(), ListRowOf(name));
  }
  void DeleteValue(const std::u16string& name) {
    scripted::TapListRow(List(), ListRowOf(name));
    RunCommand(IDC_DELETE, {});
  }
  void Import(const std::string& text) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("hivepad-undo-" + std::to_string(::getpid()) + ".reg");
    std::ofstream(file, std::ios::binary) << text;
    scripted::QueueFileDialogAnswer(file.u16string());
    RunCommand(IDC_IMPORT, {});
    std::filesystem::remove(file);
  }
};

std::vector<StepCase> StepCases() {
  return {
      {"NewKey", u"New Key", u"HKEY_LOCAL_MACHINE\\A",
       [](EachStep& t) {
         t.New(IDC_NEW_KEY, {{IDE_KEY_NAME, u"Fresh"}});
       }},
      {"NewString", u"New String", u"HKEY_LOCAL_MACHINE\\A",
       [](EachStep& t) {
         t.New(IDC_NEW_STRING, {{IDE_STRING_NAME, u"S"}, {IDE_STRING_DATA, u"text"}});
       }},
      {"NewMultiString", u"New Multi-String", u"HKEY_LOCAL_MACHINE\\A",
       [](EachStep& t) {
         t.New(IDC_NEW_MULTI_STRING, {{IDE_MULTI_NAME, u"M"}, {IDE_MULTI_DATA, u"one\r\ntwo"}});
       }},
      {"NewBinary", u"New Binary", u"HKEY_LOCAL_MACHINE\\A",
       [](EachStep& t) {
         t.New(IDC_NEW_BINARY, {{IDE_BINARY_NAME, u"Bin"}, {IDE_BINARY_DATA, u"0a0b"}});
       }},
      {"NewDword", u"New DWORD", u"HKEY_LOCAL_MACHINE\\A",
       [](EachStep& t) {
         t.New(IDC_NEW_DWORD, {{IDE_DWORD_NAME, u"D"}, {IDE_DWORD_DATA, u"2a"}});
       }},
      // A value of the same name as one that exists replaces it.
      {"NewStringOverAnother", u"New String", u"HKEY_LOCAL_MACHINE\\A",
       [](EachStep& t) {
         t.New(IDC_NEW_STRING, {{IDE_STRING_NAME, u"number"}, {IDE_STRING_DATA, u"t"}});
       }},
      {"Modify", u"Modify Value", u"HKEY_LOCAL_MACHINE\\A",
       [](EachStep& t) { t.Modify(u"Text", u"changed"); }},
      {"DeleteValue", u"Delete Value", u"HKEY_LOCAL_MACHINE\\A",
       [](EachStep& t) { t.DeleteValue(u"Text"); }},
      {"DeleteKey", u"Delete Key", u"HKEY_LOCAL_MACHINE\\A\\Sub",
       [](EachStep& t) { t.RunCommand(IDC_DELETE, {}); }},
      {"RenameKey", u"Rename Key", u"HKEY_LOCAL_MACHINE\\A",
       [](EachStep& t) {
         scripted::EditTreeLabel(t.Tree(), t.ItemAt(u"HKEY_LOCAL_MACHINE\\A\\Sub"), u"Moved");
       }},
      // Onto another key: the two merge.
      {"RenameKeyOntoAnother", u"Rename Key", u"HKEY_LOCAL_MACHINE",
       [](EachStep& t) {
         scripted::EditTreeLabel(t.Tree(), t.ItemAt(u"HKEY_LOCAL_MACHINE\\A"), u"b");
       }},
      {"RenameValue", u"Rename Value", u"HKEY_LOCAL_MACHINE\\A",
       [](EachStep& t) { scripted::EditListLabel(t.List(), t.ListRowOf(u"Text"), u"Words"); }},
      {"RenameValueOntoAnother", u"Rename Value", u"HKEY_LOCAL_MACHINE\\A",
       [](EachStep& t) { scripted::EditListLabel(t.List(), t.ListRowOf(u"Text"), u"NUMBER"); }},
      {"Paste", u"Paste", u"HKEY_LOCAL_MACHINE\\A",
       [](EachStep& t) {
         t.RunCommand(IDC_COPY, {});
         t.SelectKey(u"HKEY_LOCAL_MACHINE\\B");
         t.RunCommand(IDC_PASTE, {});
       }},
      {"ImportDeviceFile", u"Import", u"HKEY_LOCAL_MACHINE\\B",
       [](EachStep& t) {
         t.Import(
             "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\B\\In]\n"
             "\"A\" = REG_SZ: a\n[HKEY_LOCAL_MACHINE\\A]\n\"Text\" = REG_SZ: replaced\n\n");
       }},
      {"ImportDesktopFile", u"Import", u"HKEY_LOCAL_MACHINE\\B",
       [](EachStep& t) {
         t.Import(
             "Windows Registry Editor Version 5.00\r\n\r\n[-HKEY_LOCAL_MACHINE\\A\\Sub]\r\n\r\n"
             "[HKEY_LOCAL_MACHINE\\B]\r\n\"Own\"=-\r\n\r\n"
             "[HKEY_LOCAL_MACHINE\\B\\In]\r\n\"N\"=dword:0000002a\r\n");
       }},
  };
}

void EachStep::UndoAndRedo(const StepCase& step) {
  // What the user looks at: both roots' keys open, and the key selected.
  SelectKey(u"HKEY_LOCAL_MACHINE\\A\\Sub");
  SelectKey(u"HKEY_LOCAL_MACHINE\\B\\Kept");
  SelectKey(step.selectFirst);
  EXPECT_EQ(EditMenuItems(), Items(u"", u""));
  const Shot before = Registry();

  step.act(*this);
  Pause();
  const Shot after = Registry();
  ASSERT_NE(after, before) << "the command changed nothing";
  EXPECT_EQ(EditMenuItems(), Items(step.stepName, u""));
  const std::u16string selectedAfter = SelectedPath();

  Undo();
  EXPECT_EQ(Registry(), before);
  ExpectScreenShowsTheRegistry();
  EXPECT_EQ(EditMenuItems(), Items(u"", step.stepName));
  // The key the step touched is selected; without one left, the selection
  // stays on its key, or the nearest key above it.
  const std::u16string touchedByUndo = TouchedByLatestStep();
  if (!touchedByUndo.empty()) {
    EXPECT_EQ(SelectedPath(), touchedByUndo);
  } else if (KeyExists(AppState.CurrentRoot, AppState.CurrentKeyPath)) {
    EXPECT_TRUE(selectedAfter.rfind(SelectedPath(), 0) == 0) << Utf8(SelectedPath());
  }
  EXPECT_TRUE(scripted::IsTreeItemExpanded(Tree(), ItemAt(u"HKEY_LOCAL_MACHINE")));

  Redo();
  EXPECT_EQ(Registry(), after);
  ExpectScreenShowsTheRegistry();
  EXPECT_EQ(EditMenuItems(), Items(step.stepName, u""));
  const std::u16string touchedByRedo = TouchedByLatestStep();
  if (!touchedByRedo.empty()) {
    EXPECT_EQ(SelectedPath(), touchedByRedo);
  }
  EXPECT_TRUE(scripted::TakeUnexpectedModals().empty());
}

TEST_P(EachStep, IsUndoneAndRedoneExactlyWithTheScreenFollowing) {
  UndoAndRedo(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Commands, EachStep, ::testing::ValuesIn(StepCases()), CaseLabel());

// As the editor runs: a command's writes are grouped until it goes idle,
// and the importers commit the group early.
class EachStepInTheEditorsGroup : public EachStep {
 protected:
  void SetUp() override {
    EachStep::SetUp();
    SetIdleHandler(CommitOnIdle);
    RegistryStoreBeginGroup();
    grouped_ = true;
  }
  void TearDown() override {
    SetIdleHandler(nullptr);
    EachStep::TearDown();
  }
};

TEST_P(EachStepInTheEditorsGroup, IsOneStepWhenWritesCommitAtIdle) {
  UndoAndRedo(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Commands, EachStepInTheEditorsGroup, ::testing::ValuesIn(StepCases()),
                         CaseLabel());

// ---- The line of steps ---------------------------------------------------------------

TEST_F(UndoRedoTest, StepsAreUndoneLatestFirstAndANewChangeEndsTheRedoLine) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\A");
  std::vector<Shot> states{Registry()};
  RunCommand(IDC_NEW_KEY, {{{IDE_KEY_NAME, u"One"}}, Press::Done});
  states.push_back(Registry());
  SelectKey(u"HKEY_LOCAL_MACHINE\\A");
  RunCommand(IDC_NEW_DWORD, {{{IDE_DWORD_NAME, u"Two"}, {IDE_DWORD_DATA, u"2"}}, Press::Done});
  states.push_back(Registry());
  scripted::TapListRow(List(), ListRowOf(u"Text"));
  RunCommand(IDC_DELETE, {});
  states.push_back(Registry());

  const std::u16string names[] = {u"New Key", u"New DWORD", u"Delete Value"};
  for (int back = 2; back >= 0; --back) {
    EXPECT_EQ(EditMenuItems(), Items(names[back], back == 2 ? u"" : names[back + 1]));
    Undo();
    EXPECT_EQ(Registry(), states[static_cast<std::size_t>(back)]) << back;
  }
  EXPECT_EQ(EditMenuItems(), Items(u"", u"New Key"));
  Redo();
  Redo();
  EXPECT_EQ(Registry(), states[2]);
  EXPECT_EQ(EditMenuItems(), Items(u"New DWORD", u"Delete Value"));

  // A new change: Delete Value can no longer be made again.
  SelectKey(u"HKEY_CURRENT_USER\\Software");
  RunCommand(IDC_NEW_KEY, {{{IDE_KEY_NAME, u"Three"}}, Press::Done});
  const Shot three = Registry();
  EXPECT_EQ(EditMenuItems(), Items(u"New Key", u""));
  TakeMessages();
  SendCommand(IDC_REDO);  // as a keyboard's Ctrl+Y would
  EXPECT_EQ(TakeMessages(), (std::vector<Message>{{u"Redo", u"There is nothing to redo.", MB_OK}}));
  EXPECT_EQ(Registry(), three);
  Undo();
  Undo();
  EXPECT_EQ(Registry(), states[1]);
}

TEST_F(UndoRedoTest, CtrlZUndoesAndCtrlYOrCtrlShiftZRedoes) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\A");
  const Shot before = Registry();
  RunCommand(IDC_NEW_KEY, {{{IDE_KEY_NAME, u"Keyed"}}, Press::Done});
  const Shot after = Registry();
  ASSERT_NE(after, before);
  // No menu has been opened since the change: the keys bring the items up
  // to date themselves.
  scripted::FocusWindow(Tree());
  scripted::PressKeyIn(Tree(), 'Z', FCONTROL);
  Pause();
  EXPECT_EQ(Registry(), before);
  scripted::PressKeyIn(Tree(), 'Y', FCONTROL);
  Pause();
  EXPECT_EQ(Registry(), after);
  scripted::PressKeyIn(Tree(), 'Z', FCONTROL);
  Pause();
  EXPECT_EQ(Registry(), before);
  scripted::PressKeyIn(Tree(), 'Z', FCONTROL | FSHIFT);
  Pause();
  EXPECT_EQ(Registry(), after);
  // Nothing left to redo: the grayed Redo's key does nothing, with no box.
  TakeMessages();
  scripted::PressKeyIn(Tree(), 'Y', FCONTROL);
  Pause();
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(Registry(), after);
}

TEST_F(UndoRedoTest, NothingToUndoIsSaidAndChangesNothing) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\A");
  const Shot before = Registry();
  EXPECT_EQ(EditMenuItems(), Items(u"", u""));
  EXPECT_FALSE(scripted::ChooseMenuCommand(Main(), IDC_UNDO)) << "a grayed item cannot be chosen";
  TakeMessages();
  SendCommand(IDC_UNDO);
  SendCommand(IDC_REDO);
  EXPECT_EQ(TakeMessages(), (std::vector<Message>{{u"Undo", u"There is nothing to undo.", MB_OK},
                                                  {u"Redo", u"There is nothing to redo.", MB_OK}}));
  EXPECT_EQ(Registry(), before);
  EXPECT_EQ(SelectedPath(), u"HKEY_LOCAL_MACHINE\\A");
}

TEST_F(UndoRedoTest, AStepTheRegistryCannotTakeIsReportedAndNothingChanges) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\A");
  RunCommand(IDC_NEW_KEY, {{{IDE_KEY_NAME, u"Kept"}}, Press::Done});
  const HTREEITEM selected = AppState.CurrentTreeItem;
  const std::u16string selectedPath = SelectedPath();
  RegistryStoreClose();  // every registry call fails from here on
  TakeMessages();
  SendCommand(IDC_UNDO);
  SendCommand(IDC_REDO);
  const std::vector<Message> messages = TakeMessages();
  ASSERT_EQ(messages.size(), 2u);
  const std::u16string unchanged = u". The registry is unchanged.";
  for (const auto& [message, caption, start] :
       {std::tuple{messages[0], u"Undo", u"The step could not be undone"},
        std::tuple{messages[1], u"Redo", u"The step could not be redone"}}) {
    EXPECT_EQ(message.caption, caption);
    EXPECT_EQ(message.text.rfind(start, 0), 0u) << Utf8(message.text);
    EXPECT_TRUE(message.text.ends_with(unchanged)) << Utf8(message.text);
  }
  // The screen is left as it was.
  EXPECT_EQ(AppState.CurrentTreeItem, selected);
  EXPECT_EQ(SelectedPath(), selectedPath);
}

// A script's step (hivepad-reg writes through the same store) is named with
// its program, and Undo takes it first, being the latest.
TEST_F(UndoRedoTest, AStepOfAnotherProgramIsNamedWithItAndUndoneFirst) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\A");
  RunCommand(IDC_NEW_KEY, {{{IDE_KEY_NAME, u"Mine"}}, Press::Done});
  const Shot mine = Registry();
  SelectKey(u"HKEY_LOCAL_MACHINE\\A");
  RegistryStoreSetProgramName(u"hivepad-reg");
  {
    RegistryStoreAction action(u"Set Value");
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\A", u"Scripted", DwordValue(5)), ERROR_SUCCESS);
  }
  RegistryStoreSetProgramName(u"hivepad");
  EXPECT_EQ(EditMenuItems(), Items(u"Set Value (hivepad-reg)", u""));

  Undo();
  EXPECT_EQ(Registry(), mine);
  EXPECT_EQ(ListRowOf(u"Scripted"), -1);
  ExpectScreenShowsTheRegistry();
  EXPECT_EQ(EditMenuItems(), Items(u"New Key", u"Set Value (hivepad-reg)"));
}

// Keys that another program adds or removes show after an undo as after a
// Refresh, while what was expanded stays expanded.
TEST_F(UndoRedoTest, TheTreeReadsEveryShownKeyAgainAndKeepsItsExpansion) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\A\\Sub\\Deeper");
  SelectKey(u"HKEY_CURRENT_USER\\Software");
  RunCommand(IDC_NEW_KEY, {{{IDE_KEY_NAME, u"Gone"}}, Press::Done});
  SelectKey(u"HKEY_CURRENT_USER\\Software");
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\A\\Sub\\Outside"), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\B"), ERROR_SUCCESS);
  const Texts expandedBefore = ExpandedPaths();
  for (const char16_t* path : {u"HKEY_CURRENT_USER", u"HKEY_LOCAL_MACHINE",
                               u"HKEY_LOCAL_MACHINE\\A", u"HKEY_LOCAL_MACHINE\\A\\Sub"}) {
    EXPECT_NE(std::find(expandedBefore.begin(), expandedBefore.end(), path), expandedBefore.end())
        << Utf8(path);
  }

  Undo();  // the registry's last step: the removal of B
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\B"));
  ExpectScreenShowsTheRegistry();
  EXPECT_EQ(ExpandedPaths(), expandedBefore);
  EXPECT_EQ(ChildTexts(FindPath(u"HKEY_LOCAL_MACHINE\\A\\Sub")), (Texts{u"Deeper", u"Outside"}));
  EXPECT_EQ(ChildTexts(FindPath(u"HKEY_LOCAL_MACHINE")), (Texts{u"A", u"B"}));
  // The key the step touched (B's parent) is selected, as Go To would.
  EXPECT_EQ(SelectedPath(), u"HKEY_LOCAL_MACHINE");
  EXPECT_EQ(FindPath(u"HKEY_LOCAL_MACHINE"), AppState.CurrentTreeItem);
}

// ---- The items' labels ------------------------------------------------------------------

struct LabelCase {
  std::string label;
  bool redo;
  bool hasStep;
  std::u16string what;
  std::u16string program;
  std::u16string expected;
};

TEST(UndoMenuLabel, NamesTheStepShortlyAndSafely) {
  const std::u16string longWhat(40, u'w');
  const std::u16string longProgram(30, u'p');
  const std::u16string pair = u"\U0001F600";
  const LabelCase cases[] = {
      {"NothingToUndo", false, false, u"", u"", u"Undo"},
      {"NothingToRedo", true, false, u"", u"", u"Redo"},
      {"OwnStep", false, true, u"Delete Key", u"hivepad", u"Undo Delete Key"},
      {"OwnRedo", true, true, u"Paste", u"hivepad", u"Redo Paste"},
      {"AnotherProgram", false, true, u"Set Value", u"hivepad-reg",
       u"Undo Set Value (hivepad-reg)"},
      {"UnnamedStep", false, true, u"", u"hivepad", u"Undo Change"},
      {"UnnamedProgram", true, true, u"Import", u"", u"Redo Import (?)"},
      // A menu would take an ampersand for a mnemonic, a tab or a line
      // break for layout.
      {"OddCharacters", false, true, u"A&B\tC\nD", u"hivepad", u"Undo A&&B C D"},
      {"LongStep", false, true, longWhat, u"hivepad",
       u"Undo " + std::u16string(23, u'w') + u"\u2026"},
      {"LongProgram", false, true, u"Import", longProgram,
       u"Undo Import (" + std::u16string(13, u'p') + u"\u2026)"},
      // A character of two units is not cut in half.
      {"CutBeforeAPair", false, true, std::u16string(22, u'a') + pair + u"bb", u"hivepad",
       u"Undo " + std::u16string(22, u'a') + u"\u2026"},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.label);
    RegistryHistoryStep step;
    step.what = c.what;
    step.program = c.program;
    EXPECT_EQ(UndoMenuLabel(c.redo, c.hasStep ? &step : nullptr), c.expected);
  }
}

}  // namespace
