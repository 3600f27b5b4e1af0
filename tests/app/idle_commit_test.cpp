// One user action, one transaction: the writes of a command are committed
// together when the program goes idle at its outermost loop, whatever
// modal windows the command shows; a commit that fails is reported.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/idle_commit.h"
#include "common/ui/app_state.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/registry_store.h"
#include "platform/shell_api.h"
#include "platform/testing.h"
#include "tests/support/app_fixture.h"
#include "tests/support/failing_disk.h"
#include "tests/support/registry_fixture.h"

namespace {

class IdleCommitTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Seed({{u"HKEY_LOCAL_MACHINE\\Software", u"Kept", REG_DWORD, nullptr, 1}});
    SetIdleHandler(CommitOnIdle);
    RegistryStoreBeginGroup();
    StartApp();
  }
  void TearDown() override {
    SetIdleHandler(nullptr);
    AppFixture::TearDown();
  }

  // Answers every message box with OK after a pause, in which the program
  // goes idle as it does while a person reads the box.
  void AnswerAfterAPause() {
    scripted::SetModalHook([this](const scripted::ModalWindow& modal) {
      boxes_.push_back(modal.text);
      scripted::GoIdle();
      scripted::AnswerMessageBox(modal.window, IDOK);
    });
  }

  std::vector<std::u16string> boxes_;
};

// A command in the shape of Modify or of a rename: a write, a message box,
// a second write; when the second fails, the command undoes the first.
void WriteAskWrite(HWND window, bool secondFails) {
  if (PutValue(HKEY_LOCAL_MACHINE, u"\\Software", u"First", DwordValue(1)) != ERROR_SUCCESS) {
    ADD_FAILURE() << "the first write failed";
  }
  MessageBoxW(window, u"The value will be replaced.", u"Modify", MB_OK);
  const std::u16string tooLong(300, u'k');  // no key name is that long
  const std::u16string second = secondFails ? u"\\Software\\" + tooLong : u"\\Software";
  if (PutValue(HKEY_LOCAL_MACHINE, second, u"Second", DwordValue(2)) != ERROR_SUCCESS) {
    RegistryStoreRollbackGroup();
    RegistryStoreBeginGroup();
  }
}

TEST_F(IdleCommitTest, ACommandThatFailsAfterAMessageBoxLeavesNothingBehind) {
  AnswerAfterAPause();
  WriteAskWrite(Main(), true);
  scripted::GoIdle();
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Software"), std::vector<std::u16string>{u"Kept"});
}

TEST_F(IdleCommitTest, ACommandsWritesAroundAMessageBoxAreCommittedWhenItIsOver) {
  AnswerAfterAPause();
  WriteAskWrite(Main(), false);
  scripted::GoIdle();
  // Committed: nothing is left for a rollback to undo.
  RegistryStoreRollbackGroup();
  RegistryStoreBeginGroup();
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Software"),
            (std::vector<std::u16string>{u"Kept", u"First", u"Second"}));
}

TEST_F(IdleCommitTest, AChangeThatCannotBeSavedIsReportedAndTheRegistryShownAsItIs) {
  // A command made a key, and the tree shows it.
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Software\\Lost"), ERROR_SUCCESS);
  ASSERT_NE(SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Lost"), nullptr);

  std::u16string caption;
  std::u16string text;
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    caption = modal.caption;
    text = modal.text;
    scripted::AnswerMessageBox(modal.window, IDOK);
  });
  RegistryStoreFailNextCommit();
  scripted::GoIdle();

  EXPECT_EQ(caption, u"Change Not Saved");
  EXPECT_EQ(text,
            u"The last change could not be saved: the disk is full.\n"
            u"The registry is shown as it is now.");
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software\\Lost"));
  // The tree was read anew, keeping the user's place: the key is no longer
  // shown, and the nearest key above it is selected.
  const std::vector<HTREEITEM> roots = RootItems();
  ASSERT_EQ(roots.size(), 4u);
  const HTREEITEM shown = FindChildItem(Tree(), roots[2], u"Software");
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(ChildItems(shown).empty());
  EXPECT_EQ(AppState.CurrentTreeItem, shown);
  EXPECT_EQ(std::u16string(AppState.CurrentKeyPath), u"\\Software");

  // The next change is saved.
  text.clear();
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Software\\Next"), ERROR_SUCCESS);
  scripted::GoIdle();
  RegistryStoreRollbackGroup();
  RegistryStoreBeginGroup();
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software\\Next"));
  EXPECT_TRUE(text.empty());
}

// A commit whose sync failed has its frames in the registry's log; the
// report "not saved" stays true for a program that opens the registry
// after a crash.
TEST_F(IdleCommitTest, AChangeReportedAsNotSavedNeverComesBack) {
  failing_disk::Install();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("hivepad-idle-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "registry.db").string();
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Software"), ERROR_SUCCESS);  // the log is in use
  const char kCountKeys[] = "SELECT count(*) FROM registry_keys";
  const std::int64_t before = failing_disk::QueryAfterCrash(path, kCountKeys);
  RegistryStoreBeginGroup();

  std::u16string text;
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    text = modal.caption + u": " + modal.text;
    scripted::AnswerMessageBox(modal.window, IDOK);
  });
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Software\\Lost"), ERROR_SUCCESS);
  failing_disk::FailLogSyncs(1);
  scripted::GoIdle();
  failing_disk::Heal();
  EXPECT_EQ(text,
            u"Change Not Saved: The last change could not be saved: the registry file could not "
            u"be written: input/output error.\nThe registry is shown as it is now.");
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Software\\Lost"));
  EXPECT_EQ(failing_disk::QueryAfterCrash(path, kCountKeys), before);

  RegistryStoreClose();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace
