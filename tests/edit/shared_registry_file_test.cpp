// The editor and hivepad-reg on one registry file at once: a writer waits
// for the other program's transaction to end, and each program sees what
// the other committed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/idle_commit.h"
#include "platform/registry_store.h"
#include "platform/shell_api.h"
#include "resources/resource_ids.h"
#include "tests/edit/edit_fixture.h"

namespace {

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class SharedRegistryFile : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    folder_ = std::filesystem::temp_directory_path() /
              ("hivepad-shared-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // As the editor runs: on a file, its writes grouped per user action.
    const StoreOpenResult opened = RegistryStoreOpen(File("registry.db"), nullptr, 0);
    ASSERT_EQ(opened.status, StoreOpenStatus::Ok) << opened.message;
    Seed({{u"HKEY_LOCAL_MACHINE\\Software", u"Kept", REG_DWORD, nullptr, 1}});
    SetIdleHandler(CommitOnIdle);
    RegistryStoreBeginGroup();
    StartApp();
  }
  void TearDown() override {
    SetIdleHandler(nullptr);
    EditFixture::TearDown();
    std::filesystem::remove_all(folder_);
  }

  std::string File(const std::string& name) const { return (folder_ / name).string(); }

  // Starts hivepad-reg on the editor's file in the background; its exit
  // code lands in the file "code" when it ends.
  void StartCli(const std::string& arguments) {
    std::filesystem::remove(File("code"));
    // Built piece by piece: GCC 12 warns falsely (-Warray-bounds) on a
    // literal joined to a std::string with operator+ here.
    std::string command = HIVEPAD_REG_BINARY;
    for (const std::string& piece :
         {std::string(" --registry "), Quote(File("registry.db")), std::string(" "), arguments,
          std::string(" >"), Quote(File("out")), std::string(" 2>"), Quote(File("err")),
          std::string(" </dev/null; echo $? >"), Quote(File("code.part")), std::string("; mv "),
          Quote(File("code.part")), std::string(" "), Quote(File("code"))}) {
      command += piece;
    }
    ASSERT_EQ(std::system(("sh -c " + Quote(command) + " &").c_str()), 0);
  }
  bool CliEnded() const { return std::filesystem::exists(File("code")); }
  // Waits for the program started last; its exit code, or -1 after a minute.
  int WaitForCli() const {
    for (int tenths = 0; tenths < 600 && !CliEnded(); ++tenths) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return CliEnded() ? std::stoi(ReadAll(File("code"))) : -1;
  }
  int RunCli(const std::string& arguments) {
    StartCli(arguments);
    return WaitForCli();
  }
  std::string CliOutput() const { return ReadAll(File("out")); }
  std::string CliErrors() const { return ReadAll(File("err")); }

  static DialogAction Name(const std::u16string& name) {
    return DialogAction{{{IDE_KEY_NAME, name}}, Press::Done, false};
  }

 private:
  std::filesystem::path folder_;
};

TEST_F(SharedRegistryFile, EachWaitsForTheOthersWritesAndSeesThemAfterwards) {
  // The editor's New Key is written, and stays uncommitted until the
  // editor goes idle after the action.
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software");
  RunCommand(IDC_NEW_KEY, Name(u"FromEditor"));
  StartCli("set 'HKLM\\Software\\FromCli' Number --type REG_DWORD --data 5");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_FALSE(CliEnded()) << "hivepad-reg wrote while the editor's action was open";

  scripted::GoIdle();
  ASSERT_EQ(WaitForCli(), 0) << CliErrors();

  // hivepad-reg sees the editor's key, and the editor, refreshed, the key
  // and value that hivepad-reg wrote.
  ASSERT_EQ(RunCli("query 'HKLM\\Software'"), 0) << CliErrors();
  EXPECT_NE(CliOutput().find("FromEditor"), std::string::npos) << CliOutput();
  EXPECT_NE(CliOutput().find("FromCli"), std::string::npos) << CliOutput();
  SendCommand(IDC_REFRESH);
  EXPECT_NE(ItemAt(u"HKEY_LOCAL_MACHINE\\Software\\FromCli"), nullptr);
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\FromCli");
  EXPECT_NE(ListRowOf(u"Number"), -1);

  // The other way round: a value the editor writes while hivepad-reg
  // imports lands beside everything the import holds.
  std::string file = "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\Imported]\n";
  for (int i = 0; i < 2000; ++i) file += "\"V" + std::to_string(i) + "\" = REG_DWORD: 00000001\n";
  std::ofstream(File("import.reg"), std::ios::binary) << file;
  StartCli("import " + Quote(File("import.reg")));
  const LONG set = PutValue(HKEY_LOCAL_MACHINE, u"\\Software", u"DuringImport", DwordValue(9));
  scripted::GoIdle();
  EXPECT_EQ(set, ERROR_SUCCESS);
  ASSERT_EQ(WaitForCli(), 0) << CliErrors();
  SendCommand(IDC_REFRESH);
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Imported").size(), 2000u);
  ASSERT_EQ(RunCli("query 'HKLM\\Software' --value DuringImport"), 0) << CliErrors();
  EXPECT_NE(CliOutput().find("0x00000009"), std::string::npos) << CliOutput();
}

}  // namespace
