// The editor on a registry it may only read: the registry is shown, and
// every change is refused with one clear message before anything is done.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/registry_access.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/registry_store.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/support/app_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/registry_fixture.h"

namespace {

void WriteWholeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

const char16_t kRefusal[] = u"The registry is open for reading only";

class ReadOnlyRegistry : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    folder_ = std::filesystem::temp_directory_path() /
              ("hivepad-read-only-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / "registry.db").string();
    ASSERT_EQ(RegistryStoreOpen(path_, nullptr, 0).status, StoreOpenStatus::Ok);
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Software", u"Kept", DwordValue(1)), 0);
    const StoreOpenResult opened = RegistryStoreOpenForReading(path_, nullptr, 0);
    ASSERT_EQ(opened.status, StoreOpenStatus::Ok) << opened.message;
    StartApp();
    scripted::SetModalHook([this](const scripted::ModalWindow& modal) {
      seen_.push_back(modal.caption + u": " + modal.text);
      if (modal.kind == scripted::ModalKind::MessageBox) {
        scripted::AnswerMessageBox(modal.window, IDOK);
      } else {
        scripted::PressMenuBarButton(modal.window, IDCANCEL);
      }
    });
  }
  void TearDown() override {
    scripted::ClearModalHook();
    AppFixture::TearDown();
    RegistryStoreClose();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // The one window seen since the last call was the refusal.
  void ExpectOnlyTheRefusal() {
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_NE(seen_[0].find(u"Registry Read-Only: "), std::u16string::npos) << Utf8(seen_[0]);
    EXPECT_NE(seen_[0].find(kRefusal), std::u16string::npos) << Utf8(seen_[0]);
    seen_.clear();
  }

  std::filesystem::path folder_;
  std::string path_;
  std::vector<std::u16string> seen_;
};

TEST_F(ReadOnlyRegistry, ShowsTheRegistryAndRefusesEveryChangingCommand) {
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software");
  EXPECT_EQ(ListColumn(0), std::vector<std::u16string>{u"Kept"});
  for (const int command : {IDC_NEW_KEY, IDC_NEW_STRING, IDC_NEW_MULTI_STRING, IDC_NEW_BINARY,
                            IDC_NEW_DWORD, IDC_DELETE, IDC_RENAME, IDC_IMPORT, IDC_UNDO,
                            IDC_REDO}) {
    SCOPED_TRACE(command);
    SendCommand(command);
    ExpectOnlyTheRefusal();
  }
  // Reading commands still run (Show Path shows its box).
  SendCommand(IDC_SHOW_PATH);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].find(kRefusal), std::u16string::npos);
  seen_.clear();
  // The double tap's Modify and the ends of label edits are refused too.
  scripted::DoubleTapListRow(List(), ListRowOf(u"Kept"));
  ExpectOnlyTheRefusal();
  scripted::EditListLabel(List(), ListRowOf(u"Kept"), u"Renamed");
  ExpectOnlyTheRefusal();
  EXPECT_EQ(ListColumn(0), std::vector<std::u16string>{u"Kept"});
  scripted::EditTreeLabel(Tree(), ItemAt(u"HKEY_LOCAL_MACHINE\\Software"), u"Other");
  ExpectOnlyTheRefusal();
  EXPECT_EQ(scripted::TreeItemText(Tree(), ItemAt(u"HKEY_LOCAL_MACHINE\\Software")), u"Software");
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Software", u"Kept"), DwordValue(1));
  EXPECT_TRUE(scripted::TakeUnexpectedModals().empty());
}

TEST_F(ReadOnlyRegistry, AWritableRegistryRefusesNothing) {
  ASSERT_EQ(RegistryStoreOpen(path_, nullptr, 0).status, StoreOpenStatus::Ok);
  EXPECT_FALSE(RefuseChangeWhileReadOnly(Main()));
  EXPECT_TRUE(seen_.empty());
}

// The editor's own opening: a registry it may not write is opened for
// reading, and the reason kept for the notice. Run as an ordinary user.
TEST_F(ReadOnlyRegistry, TheEditorFallsBackToReadingARegistryItCannotWrite) {
  RegistryStoreClose();
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
  EXPECT_EQ(RunAsOrdinaryUser([this] {
              const StoreOpenResult opened = OpenEditorRegistry(path_, nullptr, 0);
              if (opened.status != StoreOpenStatus::Ok) return 1;
              if (!RegistryStoreReadOnly()) return 2;
              return ReadValue(HKEY_LOCAL_MACHINE, u"\\Software", u"Kept") == DwordValue(1) ? 0 : 3;
            }),
            0);
}

TEST_F(ReadOnlyRegistry, AStartUpFailureIsShownInAMessageBox) {
  ShowStartupFailure("The registry \"/x/r\xC3\xA9.db\" cannot be opened: the disk is full.");
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0],
            u"Hivepad Cannot Start: The registry \"/x/r\u00E9.db\" cannot be opened: the disk is "
            u"full.");
}

// Started from the desktop, the editor that cannot open its registry says
// so in a message box, which stays until it is answered, and on stderr.
TEST(EditorStartUp, ARegistryThatCannotBeOpenedIsReportedInAMessageBox) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("hivepad-start-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string notRegistry = (folder / "notes.txt").string();
  WriteWholeText(notRegistry, "not a registry");
  const std::string errFile = (folder / "err.txt").string();
  const pid_t editor = StartProgram(HIVEPAD_BINARY, {"--registry", notRegistry}, {},
                                    (folder / "out.txt").string(), errFile);
  ASSERT_GT(editor, 0);
  // Still running: the box waits for the user (WaitForExit ends it).
  EXPECT_EQ(WaitForExit(editor, 3000), -1);
  EXPECT_NE(ReadFileText(errFile).find("is not a Hivepad registry"), std::string::npos)
      << ReadFileText(errFile);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace
