// Edit > New > Key: below a key and below a root, names with backslashes,
// refused names, and the broadcast that follows whatever the outcome.
#include <gtest/gtest.h>

#include "common/ui/app_state.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "resources/resource_ids.h"
#include "tests/edit/edit_fixture.h"

namespace {

int settingChanges = 0;

LRESULT CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTINGCHANGE) ++settingChanges;
  return DefWindowProcW(window, message, wParam, lParam);
}

// A top-level window of another program part that hears broadcasts.
HWND MakeListener() {
  WNDCLASSW listenerClass = {};
  listenerClass.lpfnWndProc = CountingProc;
  listenerClass.lpszClassName = u"EditTestListener";
  RegisterClassW(&listenerClass);  // already there after the first test
  return CreateWindowExW(0, u"EditTestListener", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                         nullptr, nullptr);
}

class NewKeyTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    settingChanges = 0;
    Seed({
        {u"HKEY_LOCAL_MACHINE\\Software\\Old", u"Kept", REG_SZ, u"yes", 0},
        {u"HKEY_LOCAL_MACHINE\\Comm", nullptr, REG_NONE, nullptr, 0},
    });
    StartApp();
  }
  static DialogAction Name(const std::u16string& name, Press press = Press::Done) {
    return DialogAction{{{IDE_KEY_NAME, name}}, press, false};
  }
};

TEST_F(NewKeyTest, KeyBelowAKeyIsStoredShownAndTheKeyStaysSelected) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software");
  RunCommand(IDC_NEW_KEY, Name(u"Apps"));

  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software\\Apps"));
  // The parent's children were read anew: the key has a new item, expanded
  // with the new key among its children.
  HTREEITEM software = FindChildItem(Tree(), ItemAt(u"HKEY_LOCAL_MACHINE"), u"Software");
  EXPECT_TRUE(scripted::IsTreeItemExpanded(Tree(), software));
  EXPECT_EQ(ChildTexts(software), (std::vector<std::u16string>{u"Apps", u"Old"}));
  EXPECT_EQ(AppState.CurrentTreeItem, software);
  EXPECT_EQ(std::u16string(AppState.CurrentKeyPath), u"\\Software");
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(DialogsOpened(), 1);
  EXPECT_EQ(LastTitle(), u"New Key");
}

TEST_F(NewKeyTest, KeyBelowARootRebuildsTheTreeKeepingTheUsersPlace) {
  ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\Old");
  HTREEITEM machine = SelectKey(u"HKEY_LOCAL_MACHINE");
  RunCommand(IDC_NEW_KEY, Name(u"Apps", Press::TitleOk));

  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Apps"));
  // Rebuilt: the four roots again, the root still selected and expanded,
  // showing the new key, and what was expanded below it expanded again.
  const std::vector<HTREEITEM> roots = RootItems();
  ASSERT_EQ(roots.size(), 4u);
  machine = roots[2];
  EXPECT_TRUE(ChildItems(roots[0]).empty());
  EXPECT_EQ(ChildTexts(machine), (std::vector<std::u16string>{u"Apps", u"Comm", u"Software"}));
  EXPECT_TRUE(scripted::IsTreeItemExpanded(Tree(), FindChildItem(Tree(), machine, u"Software")));
  EXPECT_EQ(AppState.CurrentTreeItem, machine);
  EXPECT_EQ(std::u16string(AppState.CurrentRootName), u"HKEY_LOCAL_MACHINE");
  EXPECT_EQ(AppState.CurrentKeyPath[0], 0);
}

TEST_F(NewKeyTest, NameWithBackslashesCreatesEveryMissingKey) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software");
  RunCommand(IDC_NEW_KEY, Name(u"One\\Two\\Three"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software\\One"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software\\One\\Two"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software\\One\\Two\\Three"));
  EXPECT_NE(ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\One\\Two\\Three"), nullptr);
}

TEST_F(NewKeyTest, ExistingKeySucceedsSilentlyAndChangesNothing) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software");
  RunCommand(IDC_NEW_KEY, Name(u"old"));
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Software"), (std::vector<std::u16string>{u"Old"}));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Software\\Old", u"Kept"), SzValue(u"yes"));
}

TEST_F(NewKeyTest, EmptyNameIsRefusedAndTheDialogStaysOpen) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software");
  RunCommand(IDC_NEW_KEY, DialogAction{{{IDE_KEY_NAME, u""}}, Press::Done, true});
  EXPECT_EQ(TakeMessages(), (std::vector<Message>{{u"Notice", u"The key can't be vacant!", MB_OK}}));
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Software"), (std::vector<std::u16string>{u"Old"}));
}

// Names with an empty part are refused by the store: the user is told and
// can mend the name in the dialog, which stays open.
class RefusedKeyNameTest : public NewKeyTest,
                           public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(RefusedKeyNameTest, IsReportedAndNothingIsCreated) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software");
  RunCommand(IDC_NEW_KEY, DialogAction{{{IDE_KEY_NAME, GetParam()}}, Press::Done, true});
  const std::vector<Message> messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, u"Notice");
  EXPECT_NE(messages[0].text.find(u"could not be created"), std::u16string::npos);
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Software"), (std::vector<std::u16string>{u"Old"}));
}

INSTANTIATE_TEST_SUITE_P(Names, RefusedKeyNameTest,
                         ::testing::Values(u"A\\\\B", u"A\\", u"\\A", u"\\"));

TEST_F(NewKeyTest, PathLongerThanTheBufferIsRefused) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software");
  // 9 units of path, a backslash and 250 units of name: over 255.
  RunCommand(IDC_NEW_KEY, DialogAction{{{IDE_KEY_NAME, std::u16string(250, u'k')}}, Press::Done, true});
  EXPECT_EQ(TakeMessages().size(), 1u);
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Software"), (std::vector<std::u16string>{u"Old"}));
}

// With no key selected there is nothing to make a key below: the user is
// told so, before any dialog opens.
struct NoSelectionCase {
  const char* label;
  void (*reach)(NewKeyTest& test);
};

class NoSelectionNewKeyTest : public NewKeyTest,
                              public ::testing::WithParamInterface<NoSelectionCase> {
 public:
  void Select(const std::u16string& path) { SelectKey(path); }
  using NewKeyTest::ItemAt;
  using NewKeyTest::Main;
  void Run(int commandId, const DialogAction& action) { RunCommand(commandId, action); }
};

TEST_P(NoSelectionNewKeyTest, SaysAKeyMustBeSelectedAndOpensNoDialog) {
  GetParam().reach(*this);
  TakeMessages();
  ASSERT_EQ(AppState.CurrentRoot, nullptr);
  RunCommand(IDC_NEW_KEY, Name(u"Made"));

  EXPECT_EQ(DialogsOpened(), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<Message>{
                {u"Notice", u"Select a key first: the new key is made below the selected key.",
                 MB_OK}}));
  for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS}) {
    EXPECT_FALSE(KeyExists(root, u"\\Made"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, NoSelectionNewKeyTest,
    ::testing::Values(
        NoSelectionCase{"AtStart", [](NewKeyTest&) {}},
        // Refresh keeps a selection, and so keeps the lack of one.
        NoSelectionCase{"AfterRefreshWithNothingSelected",
                        [](NewKeyTest& test) {
                          auto& self = static_cast<NoSelectionNewKeyTest&>(test);
                          self.ItemAt(u"HKEY_LOCAL_MACHINE\\Software");
                          self.Run(IDC_REFRESH, DialogAction{});
                        }},
        // docs/device-behaviours.md, "The tree rebuilt by re-sending WM_CREATE".
        NoSelectionCase{"AfterTheCreationMessageCameAgain",
                        [](NewKeyTest& test) {
                          auto& self = static_cast<NoSelectionNewKeyTest&>(test);
                          self.Select(u"HKEY_LOCAL_MACHINE");
                          SendMessageW(self.Main(), WM_CREATE, 0, 0);
                        }}),
    CaseLabel());

TEST_F(NewKeyTest, SettingsChangeIsBroadcastAfterDoneAndAfterCancel) {
  MakeListener();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software");
  RunCommand(IDC_NEW_KEY, Name(u"Apps"));
  EXPECT_EQ(settingChanges, 1);

  RunCommand(IDC_NEW_KEY, Name(u"Other", Press::MenuCancel));
  EXPECT_EQ(settingChanges, 2);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software\\Other"));
}

}  // namespace
