// How hivepad-reg opens the registry: for reading only when the command
// only reads; a failed commit reported as failed and gone for good; a new
// registry that a failed command made is named.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "tests/cli/cli_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/failing_disk.h"

namespace {

class RegistryAccess : public CliTest {
 protected:
  void TearDown() override {
    failing_disk::Heal();
    ::chmod(Folder().c_str(), 0700);
  }
  std::string Folder() const { return std::filesystem::path(RegistryPath()).parent_path(); }
};

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(RegistryAccess, CommandsThatOnlyReadWorkOnARegistryTheUserCannotWrite) {
  Seed({{u"HKEY_LOCAL_MACHINE\\Comm", u"Name", REG_SZ, u"text", 0}});
  const std::string before = ReadFileBytes(RegistryPath());
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* said;  // on stdout for success, on stderr otherwise
  };
  const Case cases[] = {
      {{"query", "HKLM\\Comm"}, 0, "text"},
      {{"find", "text", "--data"}, 0, "Comm"},
      {{"export", "HKLM\\Comm", File("out.reg")}, 0, ""},
      {{"set", "HKLM\\Comm", "Name", "--type", "REG_SZ", "--data", "new"}, 3, "cannot be written"},
      {{"add", "HKLM\\Other"}, 3, "cannot be written"},
  };
  for (const mode_t folderMode : {mode_t{0777}, mode_t{0555}}) {
    SCOPED_TRACE(folderMode == 0777 ? "writable folder" : "read-only folder");
    ASSERT_EQ(::chmod(RegistryPath().c_str(), 0444), 0);
    ASSERT_EQ(::chmod(Folder().c_str(), 0777), 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.args[0]);
      if (c.args[0] == "export") ::unlink(File("out.reg").c_str());
      // The registry is in use, as by the editor, so its log exists.
      const auto held = std::make_unique<failing_disk::HeldOpen>(RegistryPath());
      ASSERT_EQ(
          ::chmod(Folder().c_str(), folderMode == 0555 && c.args[0] != "export" ? 0555 : 0777), 0);
      const int code = RunAsOrdinaryUser([&] {
        const CliRun run = Run(c.args);
        if (run.code != c.code) return 1;
        return Has(run.code == 0 ? run.out : run.err, c.said) ? 0 : 2;
      });
      EXPECT_EQ(code, 0);
      ASSERT_EQ(::chmod(Folder().c_str(), 0777), 0);
    }
    EXPECT_EQ(ReadFileBytes(RegistryPath()), before);
  }
  EXPECT_TRUE(Has(ReadFileBytes(File("out.reg")), "Name"));
}

TEST_F(RegistryAccess, AChangeReportedAsNotSavedNeverAppearsLater) {
  failing_disk::Install();
  Seed({{u"HKEY_LOCAL_MACHINE\\Comm", u"Name", REG_SZ, u"text", 0}});
  // The editor has the registry open: the log outlives hivepad-reg.
  failing_disk::HeldOpen editor(RegistryPath());
  const char kCount[] = "SELECT count(*) FROM registry_values";
  // The log holds commits already, as it does once the registry is in use.
  ASSERT_EQ(Run({"set", "HKLM\\Comm", "First", "--type", "REG_SZ", "--data", "x"}).code, 0);
  const std::int64_t before = failing_disk::QueryAfterCrash(RegistryPath(), kCount);
  for (const int failures : {1, -1}) {
    SCOPED_TRACE(failures);
    failing_disk::FailLogSyncs(failures);
    const CliRun run = Run({"set", "HKLM\\Comm", "Lost", "--type", "REG_DWORD", "--data", "1"});
    failing_disk::Heal();
    EXPECT_EQ(run.code, 3);
    EXPECT_TRUE(Has(run.err, "the change could not be saved: ")) << run.err;
    EXPECT_TRUE(Has(run.err, "input/output error")) << run.err;
    EXPECT_EQ(failing_disk::QueryAfterCrash(RegistryPath(), kCount), before);
    EXPECT_EQ(Run({"query", "HKLM\\Comm", "--value", "Lost"}).code, 1);
  }
  EXPECT_EQ(Run({"set", "HKLM\\Comm", "Kept", "--type", "REG_SZ", "--data", "x"}).code, 0);
  EXPECT_EQ(failing_disk::QueryAfterCrash(RegistryPath(), kCount), before + 1);
}

TEST_F(RegistryAccess, AFailedCommandSaysItMadeANewRegistry) {
  const std::string fresh = File("fresh.db");
  const CliRun run = RunBare({"--registry", fresh, "delete", "HKLM\\Missing"});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Has(run.err, "the new registry \"" + fresh +
                               "\" was created with its default "
                               "content"))
      << run.err;
  // A failure on a registry that was there says nothing of the kind.
  const CliRun again = RunBare({"--registry", fresh, "delete", "HKLM\\Missing"});
  EXPECT_EQ(again.code, 1);
  EXPECT_FALSE(Has(again.err, "new registry")) << again.err;
}

}  // namespace
