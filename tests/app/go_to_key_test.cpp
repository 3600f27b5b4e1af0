// View > Go To Key: the dialog, every form of path it takes, a value's
// path, a path that names nothing, and the paths gone to lately.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "browser/ui/go_to_key.h"
#include "browser/ui/key_reveal.h"
#include "common/ui/app_state.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/support/app_fixture.h"
#include "tests/support/shell_fixture.h"

namespace {

using shell_test::Utf8;

// None: the step before leaving ends the dialog itself.
enum class Leave { Done, TitleOk, Cancel, None };

// What the user saw in one run of the dialog.
struct GoToRun {
  // Counts openings of the dialog only; message boxes go into messages.
  int dialogs = 0;
  std::u16string openedText;          // the field as the dialog opened
  // Start 1 and end 0 is a range that no real selection has, so values that were never read can't
  // pass for one.
  DWORD selectionStart = 1, selectionEnd = 0;
  std::vector<std::u16string> recent;  // the list of paths gone to lately
  std::vector<std::u16string> messages;
  // Filled when the dialog is still open after the leaving step, as when a path is refused. It
  // stays empty if the dialog closed.
  std::u16string textAfterMessage;    // the field after a message, if any
};

class GoToKeyTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // Each test starts with no paths gone to.
    ASSERT_TRUE(WriteProgramSettingList(kGoToRecentSetting, {}));
    // Parms has three values, so a test that goes to a value must pick the right row among
    // several. The other keys give the tests something to reach below each root they name.
    Seed({
        {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Parms", u"Mtu", REG_DWORD, nullptr, 1500},
        {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Parms", u"Domain", REG_SZ, u"example", 0},
        {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Parms", u"Gateway", REG_SZ, u"10.0.0.1", 0},
        {u"HKEY_LOCAL_MACHINE\\Software", nullptr, REG_NONE, nullptr, 0},
        {u"HKEY_CURRENT_USER\\Software\\Zenvek\\Hivepad", u"Last", REG_SZ, u"x", 0},
        {u"HKEY_CLASSES_ROOT\\.reg", nullptr, REG_NONE, nullptr, 0},
        {u"HKEY_USERS\\Default", nullptr, REG_NONE, nullptr, 0},
    });
    StartApp();
  }

  // Opens Go To Key, types text (unless null), and leaves as told; a message
  // box is answered, and a dialog left open by it is cancelled after the
  // field is read.
  GoToRun GoTo(const char16_t* text, Leave leave = Leave::Done,
               std::function<void(HWND)> beforeLeaving = nullptr) {
    GoToRun run;
    // The hook is entered again while it is still running: Done on a refused path opens a message
    // box, and that box calls it from inside the press. The kind is therefore looked at first, and
    // the box is answered and left before anything meant for the dialog.
    scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
      if (modal.kind == scripted::ModalKind::MessageBox) {
        run.messages.push_back(modal.text);
        EXPECT_EQ(modal.caption, u"Go To Key");
        scripted::AnswerMessageBox(modal.window, IDOK);
        return;
      }
      ++run.dialogs;
      HWND dialog = modal.window;
      // The field, its selection and the list are read before any typing, because they record how
      // the dialog opened.
      run.openedText = scripted::ControlText(dialog, IDE_GO_TO_PATH);
      // The edit control writes both ends of the selection through these pointers to DWORDs.
      SendDlgItemMessageW(dialog, IDE_GO_TO_PATH, EM_GETSEL,
                          reinterpret_cast<WPARAM>(&run.selectionStart),
                          reinterpret_cast<LPARAM>(&run.selectionEnd));
      HWND list = GetDlgItem(dialog, IDL_GO_TO_RECENT);
      for (int row = 0; row < scripted::ListRowCount(list); ++row) {
        run.recent.push_back(scripted::ListCellText(list, row, 0));
      }
      // Null leaves the field as it opened, which differs from typing an empty text.
      if (text != nullptr) scripted::TypeText(dialog, IDE_GO_TO_PATH, text);
      if (beforeLeaving) beforeLeaving(dialog);
      // beforeLeaving has already ended the dialog, so nothing more may be sent to its window.
      if (leave == Leave::None) return;
      switch (leave) {
        case Leave::Done: scripted::PressDone(dialog); break;
        case Leave::TitleOk: scripted::PressTitleOk(dialog); break;
        case Leave::Cancel: scripted::PressMenuBarButton(dialog, IDC_CANCEL); break;
        case Leave::None: break;
      }
      // A refused path leaves the dialog open. It has to be cancelled here, or the menu command
      // below would not come back.
      if (IsWindow(dialog)) {
        run.textAfterMessage = scripted::ControlText(dialog, IDE_GO_TO_PATH);
        scripted::PressMenuBarButton(dialog, IDC_CANCEL);
      }
    });
    EXPECT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_GO_TO_KEY));
    // The hook holds references to run and to the parameters, so it must not outlive this call.
    scripted::ClearModalHook();
    return run;
  }

  // Comparable with a full path as typed: the key path brings its own leading backslash and is
  // empty for a root alone.
  std::u16string SelectedPath() const {
    return std::u16string(AppState.CurrentRootName) + AppState.CurrentKeyPath;
  }
  // Asks the tree control itself, so that a test can tell the item on screen from the one the
  // program has noted in AppState.
  HTREEITEM Caret() const {
    return reinterpret_cast<HTREEITEM>(SendMessageW(Tree(), TVM_GETNEXTITEM, TVGN_CARET, 0));
  }
  // Row numbers from the top down. The mask limits the answer to the selected bit, so a row that
  // merely has the focus doesn't count.
  std::vector<int> SelectedRows() const {
    std::vector<int> rows;
    for (int row = 0; row < scripted::ListRowCount(List()); ++row) {
      if (SendMessageW(List(), LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) != 0) {
        rows.push_back(row);
      }
    }
    return rows;
  }
};

// label becomes part of the test's name, so it holds letters only.
struct FormCase {
  const char* label;
  const char16_t* typed;
  const char16_t* selected;  // root name and path, as stored
};

class GoToKeyFormTest : public GoToKeyTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(GoToKeyFormTest, SelectsTheKeyExpandedToAndListsIt) {
  const GoToRun run = GoTo(GetParam().typed);
  EXPECT_EQ(run.dialogs, 1);
  // The message is put together only when the check fails, and then the list has a first entry, so
  // front() is never reached on an empty list.
  EXPECT_TRUE(run.messages.empty()) << Utf8(run.messages.front());
  EXPECT_EQ(SelectedPath(), GetParam().selected);
  // The tree holds the key's item, selected, with every item above it expanded.
  HTREEITEM item = Caret();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(AppState.CurrentTreeItem, item);
  // Starts at the parent, since the key's own item need not be expanded, and climbs until the tree
  // has no parent to give. For a root alone the loop doesn't run.
  for (HTREEITEM up = reinterpret_cast<HTREEITEM>(SendMessageW(
           Tree(), TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
       up != nullptr; up = reinterpret_cast<HTREEITEM>(SendMessageW(
                          Tree(), TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(up)))) {
    EXPECT_TRUE(scripted::IsTreeItemExpanded(Tree(), up));
  }
  EXPECT_TRUE(scripted::IsMenuCommandEnabled(Main(), IDC_COPY));
}

// What is expected uses the full root name and the letter case in the registry, whatever was
// typed: hkcu\SOFTWARE\zenvek\HIVEPAD ends at HKEY_CURRENT_USER\Software\Zenvek\Hivepad. A
// backslash at either end and a pasted line break are dropped before the path is looked up.
INSTANTIATE_TEST_SUITE_P(
    Forms, GoToKeyFormTest,
    ::testing::Values(
        FormCase{"FullRootName", u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Parms",
                 u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Parms"},
        FormCase{"ShortRootName", u"HKLM\\Comm\\Tcpip", u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip"},
        FormCase{"AnyLetterCase", u"hkcu\\SOFTWARE\\zenvek\\HIVEPAD",
                 u"HKEY_CURRENT_USER\\Software\\Zenvek\\Hivepad"},
        FormCase{"LeadingAndTrailingBackslash", u"\\HKCR\\.reg\\", u"HKEY_CLASSES_ROOT\\.reg"},
        FormCase{"PastedWithALineBreak", u"HKU\\Default\r\n", u"HKEY_USERS\\Default"},
        FormCase{"RootAlone", u"HKEY_USERS", u"HKEY_USERS"}),
    [](const ::testing::TestParamInfo<FormCase>& form) { return std::string(form.param.label); });

TEST_F(GoToKeyTest, PathOfAValueSelectsItsKeyAndItsRow) {
  // The last name is a value and not a key, typed in another letter case, and the dialog is left
  // by the title bar's OK instead of Done.
  const GoToRun run = GoTo(u"hklm\\comm\\tcpip\\parms\\GATEWAY", Leave::TitleOk);
  EXPECT_TRUE(run.messages.empty());
  EXPECT_EQ(SelectedPath(), u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Parms");
  const int row = ListRowOf(u"Gateway");
  // The row is looked up by name, so the test doesn't depend on how the list is sorted. A negative
  // row would mean that the value isn't shown.
  ASSERT_GE(row, 0);
  EXPECT_EQ(SelectedRows(), std::vector<int>{row});
  // Delete and Rename now work on the value's row.
  EXPECT_TRUE(scripted::IsMenuCommandEnabled(Main(), IDC_DELETE));
}

TEST_F(GoToKeyTest, PathThatNamesNothingSaysWhyKeepsTheTextAndTheSelection) {
  HTREEITEM selected = SelectKey(u"HKEY_LOCAL_MACHINE\\Software");
  const GoToRun run = GoTo(u"HKEY_LOCAL_MACHINE\\Comm\\Foo");
  // The message names the deepest key that exists, Comm, and the first name below it that doesn't,
  // Foo.
  EXPECT_EQ(run.messages, std::vector<std::u16string>{u"HKEY_LOCAL_MACHINE\\Comm has no key named Foo."});
  EXPECT_EQ(run.textAfterMessage, u"HKEY_LOCAL_MACHINE\\Comm\\Foo");
  EXPECT_EQ(Caret(), selected);
  EXPECT_EQ(AppState.CurrentTreeItem, selected);
  EXPECT_EQ(SelectedPath(), u"HKEY_LOCAL_MACHINE\\Software");
  // A path that names nothing is not offered again.
  EXPECT_TRUE(ReadProgramSettingList(kGoToRecentSetting).empty());
}

TEST_F(GoToKeyTest, UnknownRootIsRefusedTooAndTheDialogStaysOpen) {
  const GoToRun run = GoTo(u"HKXX\\Comm");
  ASSERT_EQ(run.messages.size(), 1u);
  // The 22 units are exactly the length of the text compared, so whatever the message goes on to
  // say is left open.
  EXPECT_EQ(run.messages[0].substr(0, 22), u"HKXX is not a root key");
  EXPECT_EQ(run.textAfterMessage, u"HKXX\\Comm");
  // No key was selected before, and the refusal must not select one.
  EXPECT_EQ(AppState.CurrentTreeItem, nullptr);
}

TEST_F(GoToKeyTest, FieldStartsWithTheCurrentKeysPathSelected) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip");
  const GoToRun run = GoTo(nullptr, Leave::Cancel);
  EXPECT_EQ(run.openedText, u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip");
  // From 0 to the full length: the whole path is selected, so that typing replaces it.
  EXPECT_EQ(run.selectionStart, 0u);
  EXPECT_EQ(run.selectionEnd, run.openedText.size());
  // Done on the path as it stands goes nowhere new and says nothing.
  const GoToRun again = GoTo(nullptr);
  EXPECT_TRUE(again.messages.empty());
  EXPECT_EQ(SelectedPath(), u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip");
}

TEST_F(GoToKeyTest, CancelGoesNowhere) {
  HTREEITEM selected = SelectKey(u"HKEY_USERS");
  // The path names an existing key, so nothing but Cancel keeps the selection where it is and the
  // list of recent paths empty.
  const GoToRun run = GoTo(u"HKLM\\Comm", Leave::Cancel);
  EXPECT_TRUE(run.messages.empty());
  EXPECT_EQ(Caret(), selected);
  EXPECT_EQ(SelectedPath(), u"HKEY_USERS");
  EXPECT_TRUE(ReadProgramSettingList(kGoToRecentSetting).empty());
}

TEST_F(GoToKeyTest, EscapeCancelsAndEnterConfirms) {
  HTREEITEM selected = SelectKey(u"HKEY_USERS");
  // The shell turns Escape and Enter in a dialog into these commands.
  GoTo(u"HKLM\\Comm", Leave::None, [](HWND dialog) {
    // The command ends the dialog, which is why these runs use Leave::None.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  EXPECT_EQ(Caret(), selected);
  EXPECT_EQ(SelectedPath(), u"HKEY_USERS");
  // The same path now goes through, which shows that the first run was stopped by the cancel and
  // not by the path.
  GoTo(u"HKLM\\Comm", Leave::None, [](HWND dialog) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  EXPECT_EQ(SelectedPath(), u"HKEY_LOCAL_MACHINE\\Comm");
}

TEST_F(GoToKeyTest, KeyDeeperThanTheTreeCanShowIsRefusedWithoutMovingTheSelection) {
  std::u16string path;
  // Three names of 100 units, each with its backslash, make 303 units below the root, past the
  // limit of 255.
  for (int i = 0; i < 3; ++i) path += u"\\" + std::u16string(100, static_cast<char16_t>(u'p' + i));
  ASSERT_GT(path.size(), 255u);
  // The key is created so that the refusal can be due only to its length and not to a missing key.
  Seed({{(u"HKEY_LOCAL_MACHINE" + path).c_str(), nullptr, REG_NONE, nullptr, 0}});
  HTREEITEM selected = SelectKey(u"HKEY_USERS");
  const GoToRun run = GoTo((u"HKLM" + path).c_str());
  EXPECT_EQ(run.messages, std::vector<std::u16string>{
                              u"The key's path is longer than 255 characters: the key tree "
                              u"cannot show it."});
  EXPECT_EQ(Caret(), selected);
  EXPECT_EQ(SelectedPath(), u"HKEY_USERS");
}

TEST_F(GoToKeyTest, FieldTakesPathsLongerThanAnyDialogField) {
  // A path of 40 keys of 200 units: far past the 256 units of other fields.
  std::u16string path;
  // 40 names of 200 units with their backslashes make 8040 units. With the root's 18 and the 8 of
  // \Missing, the typed text has 8066.
  for (int i = 0; i < 40; ++i) path += u"\\" + std::u16string(200, static_cast<char16_t>(u'a' + i % 26));
  const std::u16string typed = u"HKEY_LOCAL_MACHINE" + path + u"\\Missing";
  Seed({{(u"HKEY_LOCAL_MACHINE" + path).c_str(), nullptr, REG_NONE, nullptr, 0}});
  const GoToRun run = GoTo(typed.c_str());
  // Read whole: the key is found, and the last name is the one missing.
  ASSERT_EQ(run.messages.size(), 1u);
  // Had the field cut the text, Missing would not be the name reported. The missing name is
  // reported even though the key above it is itself too deep for the tree.
  EXPECT_EQ(run.messages[0], u"HKEY_LOCAL_MACHINE" + path + u" has no key named Missing.");
  EXPECT_EQ(run.textAfterMessage, typed);
}

TEST_F(GoToKeyTest, PathsGoneToAreOfferedAgainNewestFirstAndKeptInTheSettings) {
  // The list grows to Tcpip, then Last and Tcpip. The third path equals the first but for letter
  // case, so it moves to the front: Tcpip, Last. The fourth fails and changes nothing. Entries are
  // kept with the full root name and the registry's own spelling, not as typed.
  GoTo(u"hklm\\comm\\tcpip");
  GoTo(u"HKCU\\Software\\Zenvek\\Hivepad\\last");
  GoTo(u"HKLM\\COMM\\TCPIP");  // again: moves to the front, once
  GoTo(u"HKLM\\Comm\\Nothing");  // names nothing: not kept

  const std::vector<std::u16string> expected = {
      u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip", u"HKEY_CURRENT_USER\\Software\\Zenvek\\Hivepad\\Last"};
  EXPECT_EQ(ReadProgramSettingList(kGoToRecentSetting), expected);
  // The next dialog lists them; a tap on one puts it in the field, and Done
  // goes there.
  const GoToRun run = GoTo(nullptr, Leave::Done, [](HWND dialog) {
    // Row 1 is the older of the two paths. A single tap only fills the field, so the dialog is
    // still open for Done.
    scripted::TapListRow(GetDlgItem(dialog, IDL_GO_TO_RECENT), 1);
    EXPECT_EQ(scripted::ControlText(dialog, IDE_GO_TO_PATH),
              u"HKEY_CURRENT_USER\\Software\\Zenvek\\Hivepad\\Last");
  });
  EXPECT_EQ(run.recent, expected);
  // The path kept ends in a value's name, so going there again selects the key above it and then
  // the value's row.
  EXPECT_EQ(SelectedPath(), u"HKEY_CURRENT_USER\\Software\\Zenvek\\Hivepad");
  EXPECT_EQ(SelectedRows(), std::vector<int>{ListRowOf(u"Last")});
}

TEST_F(GoToKeyTest, DoubleTapOnAPathGoneToGoesThere) {
  // Written straight to the settings: the dialog reads the list when it opens, so nothing has to
  // be rebuilt.
  ASSERT_TRUE(WriteProgramSettingList(kGoToRecentSetting, {u"HKEY_USERS\\Default", u"HKEY_CLASSES_ROOT"}));
  const GoToRun run = GoTo(nullptr, Leave::None, [](HWND dialog) {
    // A double tap both picks the path and ends the dialog, so there is no Done to press
    // afterwards.
    scripted::DoubleTapListRow(GetDlgItem(dialog, IDL_GO_TO_RECENT), 0);
  });
  EXPECT_EQ(run.dialogs, 1);
  EXPECT_EQ(SelectedPath(), u"HKEY_USERS\\Default");
}

TEST_F(GoToKeyTest, AtMostTenPathsAreKept) {
  std::vector<std::u16string> many;
  // Makes Ka to Kn, 14 paths to keys that were never created. The dialog lists such paths without
  // looking them up.
  for (int i = 0; i < 14; ++i) many.push_back(u"HKEY_USERS\\K" + std::u16string(1, u'a' + i));
  ASSERT_TRUE(WriteProgramSettingList(kGoToRecentSetting, many));
  // The list is cut to ten when it is read, which shows Ka to Kj. Going to Default puts it in
  // front and pushes Kj out, so Ki is the last one kept.
  const GoToRun run = GoTo(u"HKU\\Default");
  ASSERT_EQ(run.recent.size(), 10u);
  EXPECT_EQ(run.recent.front(), u"HKEY_USERS\\Ka");
  const std::vector<std::u16string> kept = ReadProgramSettingList(kGoToRecentSetting);
  ASSERT_EQ(kept.size(), 10u);
  EXPECT_EQ(kept.front(), u"HKEY_USERS\\Default");
  EXPECT_EQ(kept.back(), u"HKEY_USERS\\Ki");
}

TEST_F(GoToKeyTest, GoToKeyPathIsTheSameWalkWithoutTheDialog) {
  std::u16string failure;
  // Takes the same short root names and value paths as the dialog and reports by its result, with
  // no window to answer.
  EXPECT_TRUE(GoToKeyPath(u"HKLM\\Comm\\Tcpip\\Parms\\Mtu", &failure));
  EXPECT_EQ(SelectedPath(), u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Parms");
  EXPECT_EQ(SelectedRows(), std::vector<int>{ListRowOf(u"Mtu")});
  HTREEITEM before = Caret();
  // The reason comes back through failure in the dialog's own words, and the caret stays on Parms
  // from the call before.
  EXPECT_FALSE(GoToKeyPath(u"HKLM\\Comm\\Tcpip\\Gone", &failure));
  EXPECT_EQ(failure, u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip has no key named Gone.");
  EXPECT_EQ(Caret(), before);
}

}  // namespace
