// Output that cannot be written is no success: a full disk under stdout, a
// closed stdout. The command says so and ends with exit code 3.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "tests/cli/cli_fixture.h"
#include "tests/support/child_process.h"

namespace {

const char kFullDisk[] = "hivepad-reg: standard output cannot be written: the disk is full\n";

// Takes no byte, as a file on a full disk does.
class FullDiskBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override {
    errno = ENOSPC;
    return traits_type::eof();
  }
  std::streamsize xsputn(const char*, std::streamsize) override {
    errno = ENOSPC;
    return 0;
  }
};

class StandardOutput : public CliTest {
 protected:
  void SetUp() override {
    Seed({{u"HKEY_LOCAL_MACHINE\\Comm", u"Mtu", REG_DWORD, nullptr, 1500}});
    WriteFileBytes(File("in.reg"), "REGEDIT4\r\n\r\n[HKEY_USERS\\In]\r\n\"v\"=dword:00000007\r\n");
  }

  CliRun RunOnFullDisk(std::vector<std::string> args) {
    args.insert(args.begin(), {"--registry", RegistryPath()});
    FullDiskBuffer buffer;
    std::ostream out(&buffer);
    std::ostringstream err;
    CliRun run;
    run.code = RunHivepadReg(args, out, err, "");
    run.err = err.str();
    return run;
  }
};

TEST_F(StandardOutput, EveryCommandThatWritesDataFailsWhenItCannot) {
  const std::vector<std::vector<std::string>> commands = {
      {"query", "HKLM\\Comm"},
      {"query", "HKLM\\Comm", "--value", "Mtu", "--json"},
      {"find", "Comm"},
      {"--version"},
      {"query", "--help"},
      // The import is kept (its commit came first); only its report is lost.
      {"import", File("in.reg"), "--json"},
  };
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0] + " " + command.back());
    const CliRun run = RunOnFullDisk(command);
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.err, kFullDisk);
  }
  Inspect([] { EXPECT_EQ(ReadValue(HKEY_USERS, u"\\In", u"v"), DwordValue(7)); });
}

TEST_F(StandardOutput, ACommandThatWritesNoDataIsNotFailedByIt) {
  const CliRun run =
      RunOnFullDisk({"set", "HKLM\\Comm", "Name", "--type", "REG_SZ", "--data", "x"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "");
  Inspect([] { EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Comm", u"Name"), SzValue(u"x")); });
}

// The program itself on /dev/full, where the write fails only when the
// buffered output is flushed, and with stdout closed before the start.
TEST_F(StandardOutput, TheProgramReportsAFullDiskAndAClosedOutput) {
  const struct {
    std::vector<std::string> args;
    int code;
    const char* err;
  } cases[] = {
      {{"query", "HKLM\\Comm"}, 3, kFullDisk},
      {{"find", "Comm", "--json"}, 3, kFullDisk},
      {{"set", "HKLM\\Comm", "Other", "--type", "REG_SZ", "--data", "y"}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::vector<std::string> args = {"--registry", RegistryPath()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const pid_t child = StartProgram(HIVEPAD_REG_BINARY, args, {}, "/dev/full", File("stderr"));
    ASSERT_GT(child, 0);
    EXPECT_EQ(WaitForExit(child, 30000), c.code);
    EXPECT_EQ(ReadFileBytes(File("stderr")), c.err);
  }

  // Appended, not joined with operator+: GCC 12 at -O2 warns falsely on that.
  std::string program = HIVEPAD_REG_BINARY;
  program.append(" --registry '").append(RegistryPath()).append("' ");
  std::string closed = " >&- 2>'";
  closed.append(File("stderr")).append("'");
  int status =
      std::system(std::string(program).append("query 'HKLM\\Comm'").append(closed).c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 3);
  EXPECT_EQ(ReadFileBytes(File("stderr")),
            "hivepad-reg: standard output cannot be written: bad file descriptor\n");
  status = std::system(std::string(program).append("add 'HKLM\\Quiet'").append(closed).c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  EXPECT_EQ(ReadFileBytes(File("stderr")), "");
}

}  // namespace
