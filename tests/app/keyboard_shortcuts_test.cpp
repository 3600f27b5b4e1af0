// The main window's keyboard shortcuts: each reaches its menu command (with
// 1, "from a key", as the notification code), none while its command is
// grayed, while a text field has the focus or while a dialog is open.
#include <gtest/gtest.h>

#include <vector>

#include "app/dispatch_tables.h"
#include "app/help_menu.h"
#include "common/ui/app_state.h"
#include "platform/accelerators.h"
#include "platform/dialogs.h"
#include "platform/menus.h"
#include "platform/registry.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/support/app_fixture.h"

namespace {

// Puts a recording function in place of every handler in the global CommandTable, presses keys in
// the tree or the list, and checks which commands arrived. The real handlers are saved in SetUp
// and put back in TearDown, because the table outlives each test. A command without a row in the
// table is recognized by the last wParam the main window stored in AppState. Enter does not go
// through the table, so its tests look at the tree item or the dialog it opens.
struct Reached {
  UINT commandId;
  UINT notifyCode;
};
std::vector<Reached> reached;

// Only notes the call and does none of the command's work, so pressing Delete removes no key and
// Ctrl+F opens no dialog.
LRESULT Record(HWND, UINT commandId, LPARAM, UINT notifyCode) {
  reached.push_back({commandId, notifyCode});
  return 0;
}

class KeyboardShortcutsTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // All handlers are saved before the first is replaced, in table order, because TearDown puts
    // them back by index.
    for (const CommandRow& row : CommandTable) saved_.push_back(row.handler);
    for (CommandRow& row : CommandTable) row.handler = Record;
    reached.clear();
    Seed({{u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip", u"Mtu", REG_DWORD, nullptr, 1500}});
    StartApp();
  }
  void TearDown() override {
    // Counts over what was saved, not over the table, so nothing is overwritten if SetUp ended
    // before it saved the handlers.
    for (std::size_t i = 0; i < saved_.size(); ++i) CommandTable[i].handler = saved_[i];
    AppFixture::TearDown();
  }

  static bool InCommandTable(UINT commandId) {
    for (const CommandRow& row : CommandTable) {
      if (row.commandId == commandId) return true;
    }
    return false;
  }

  // Paste is gray until something is copied, and a gray command ignores its key. Enabling the menu
  // item directly lets Ctrl+V be tested without a copy.
  void EnablePaste() {
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(AppState.MainMenuBar, SHCMBM_GETMENU, 0, 0));
    EnableMenuItem(menu, IDC_PASTE, MF_ENABLED);
  }

  std::vector<CommandHandler> saved_;
};

struct Shortcut {
  const char* name;
  WORD key;
  BYTE modifiers;
  UINT commandId;
};

class ShortcutTest : public KeyboardShortcutsTest, public ::testing::WithParamInterface<Shortcut> {};

TEST_P(ShortcutTest, ReachesItsCommandFromTheTree) {
  const Shortcut& s = GetParam();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip");
  EnablePaste();
  scripted::FocusWindow(Tree());
  scripted::PressKeyIn(Tree(), s.key, s.modifiers);
  if (InCommandTable(s.commandId)) {
    ASSERT_EQ(reached.size(), 1u) << s.name;
    EXPECT_EQ(reached[0].commandId, s.commandId) << s.name;
    EXPECT_EQ(reached[0].notifyCode, 1u) << s.name;
  } else {
    // A command without a row here: the main window saw it all the same.
    EXPECT_TRUE(reached.empty()) << s.name;
    // The ID is in the low word and the 1 for a key in the high word: 40072 is 0x9C88, which gives
    // 0x00019C88.
    EXPECT_EQ(AppState.LastWParam, MAKEWPARAM(static_cast<WORD>(s.commandId), 1)) << s.name;
  }
}

TEST_P(ShortcutTest, ReachesItsCommandFromTheList) {
  const Shortcut& s = GetParam();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip");
  EnablePaste();
  scripted::TapListRow(List(), 0);
  scripted::FocusWindow(List());
  // Drops whatever selecting and tapping may have recorded, so the single entry expected below can
  // only come from the key.
  reached.clear();
  scripted::PressKeyIn(List(), s.key, s.modifiers);
  if (InCommandTable(s.commandId)) {
    ASSERT_EQ(reached.size(), 1u) << s.name;
    EXPECT_EQ(reached[0].commandId, s.commandId) << s.name;
  }
}

// Each entry runs both tests above. Its name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores: CtrlG, not Ctrl+G. Two entries share the command
// 40072, as both keys lead to it.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShortcutTest,
    ::testing::Values(Shortcut{"F5", VK_F5, 0, IDC_REFRESH},
                      Shortcut{"CtrlG", 'G', FCONTROL, 40072},
                      Shortcut{"CtrlL", 'L', FCONTROL, 40072},
                      Shortcut{"F2", VK_F2, 0, IDC_RENAME},
                      Shortcut{"Delete", VK_DELETE, 0, IDC_DELETE},
                      Shortcut{"CtrlF", 'F', FCONTROL, IDC_FIND},
                      Shortcut{"F3", VK_F3, 0, IDC_FIND_NEXT},
                      Shortcut{"CtrlC", 'C', FCONTROL, IDC_COPY},
                      Shortcut{"CtrlV", 'V', FCONTROL, IDC_PASTE}),
    [](const auto& param) { return std::string(param.param.name); });

// Modifiers must match exactly, neither fewer nor more. A key is selected first, so that a missing
// selection is not what holds the commands back.
TEST_F(KeyboardShortcutsTest, OtherModifiersOrKeysDoNothing) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip");
  scripted::FocusWindow(Tree());
  scripted::PressKeyIn(Tree(), 'F', 0);                  // no Ctrl
  scripted::PressKeyIn(Tree(), 'F', FCONTROL | FSHIFT);  // one modifier too many
  scripted::PressKeyIn(Tree(), VK_F5, FALT);
  scripted::PressKeyIn(Tree(), 'Q', FCONTROL);
  EXPECT_TRUE(reached.empty());
}

TEST_F(KeyboardShortcutsTest, AGrayedCommandCannotBeReachedByItsKey) {
  // Nothing selected: Copy and Paste are grayed.
  ASSERT_FALSE(scripted::IsMenuCommandEnabled(Main(), IDC_COPY));
  scripted::FocusWindow(Tree());
  scripted::PressKeyIn(Tree(), 'C', FCONTROL);
  scripted::PressKeyIn(Tree(), 'V', FCONTROL);
  EXPECT_TRUE(reached.empty());
}

TEST_F(KeyboardShortcutsTest, ALabelBeingEditedKeepsItsKeys) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip");
  // Rename does its real work here: it opens the label's edit box.
  for (std::size_t i = 0; i < saved_.size(); ++i) {
    // Only Rename gets its real handler back; the others still record, so any shortcut that slips
    // through the edit would show up in reached.
    if (CommandTable[i].commandId == static_cast<UINT>(IDC_RENAME)) CommandTable[i].handler = saved_[i];
  }
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_RENAME));
  scripted::ProcessEvents();
  // The answer is the handle of the edit box, so a nonzero value proves that a label is being
  // edited before the keys are pressed.
  ASSERT_NE(SendMessageW(Tree(), TVM_EDITLABELW, 0,
                         reinterpret_cast<LPARAM>(AppState.CurrentTreeItem)),
            0);
  for (WORD key : {VK_DELETE, VK_F2, VK_F5}) scripted::PressKeyIn(Tree(), key);
  scripted::PressKeyIn(Tree(), 'C', FCONTROL);
  scripted::PressKeyIn(Tree(), 'V', FCONTROL);
  EXPECT_TRUE(reached.empty());
  // TRUE cancels the edit, so the label keeps its text and no edit box is left open for TearDown.
  SendMessageW(Tree(), TVM_ENDEDITLABELNOW, TRUE, 0);
  scripted::ProcessEvents();
}

TEST_F(KeyboardShortcutsTest, NoShortcutWhileADialogIsOpen) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip");
  int dialogs = 0;
  // Runs while the dialog is up, so both presses fall within its modal loop: one aimed at the
  // window behind it, one at the dialog itself. The title's OK then closes it and lets ShowAbout
  // return.
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    ++dialogs;
    scripted::PressKeyIn(Main(), VK_F5);
    scripted::PressKeyIn(modal.window, 'F', FCONTROL);
    scripted::PressTitleOk(modal.window);
  });
  // Called directly, because the handlers in the table only record and would open no dialog.
  ShowAbout(Main(), IDC_ABOUT, 0, 0);
  scripted::ProcessEvents();
  // Proves that the hook ran; otherwise an empty record would only mean that no key was pressed.
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(reached.empty());
}

// Enter works as a toggle on the selected item: the first press expands it and reads its subkeys,
// the second collapses it.
TEST_F(KeyboardShortcutsTest, EnterOpensAndClosesTheSelectedTreeItem) {
  HTREEITEM comm = SelectKey(u"HKEY_LOCAL_MACHINE\\Comm");
  ASSERT_FALSE(scripted::IsTreeItemExpanded(Tree(), comm));
  scripted::FocusWindow(Tree());
  scripted::PressKeyIn(Tree(), VK_RETURN);
  EXPECT_TRUE(scripted::IsTreeItemExpanded(Tree(), comm));
  EXPECT_EQ(ChildTexts(comm), std::vector<std::u16string>{u"Tcpip"});
  scripted::PressKeyIn(Tree(), VK_RETURN);
  EXPECT_FALSE(scripted::IsTreeItemExpanded(Tree(), comm));
  EXPECT_TRUE(reached.empty());
}

TEST_F(KeyboardShortcutsTest, EnterOnAValueRowOpensItAsADoubleTapDoes) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip");
  scripted::TapListRow(List(), 0);
  scripted::FocusWindow(List());
  // Collects every caption, so a second dialog opened by the same key press would fail the
  // comparison too.
  std::vector<std::u16string> captions;
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    captions.push_back(modal.caption);
    // Cancel closes the dialog without storing anything, so Mtu stays at 1500.
    scripted::PressButton(modal.window, IDCANCEL);
  });
  scripted::PressKeyIn(List(), VK_RETURN);
  EXPECT_EQ(captions, std::vector<std::u16string>{u"Motify Value"});
}

}  // namespace
