// hivepad-reg asked to end by a signal: the command's writes are rolled
// back, stdout stays empty, stderr says so, and the exit code is 128 plus
// the signal's number.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "cli/interruption.h"
#include "tests/cli/cli_fixture.h"
#include "tests/support/child_process.h"

namespace {

class Interruption : public CliTest {
 protected:
  void TearDown() override { InterruptingSignal() = 0; }
};

TEST_F(Interruption, AnInterruptedCommandChangesNothingAndSaysSo) {
  Seed({});
  InterruptingSignal() = SIGINT;
  const CliRun run =
      Run({"set", "HKLM\\Comm", "Mtu", "--type", "REG_DWORD", "--data", "1500"});
  InterruptingSignal() = 0;
  EXPECT_EQ(run.code, 128 + SIGINT);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "hivepad-reg: interrupted by SIGINT; the registry was left unchanged\n");
  Inspect([] { EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Comm")); });
}

TEST_F(Interruption, ARealSignalEndsACommandWaitingForTheRegistry) {
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
    const std::string name = SignalName(number);
    SCOPED_TRACE(name);
    Seed({});
    // This program holds the registry's write lock, so that hivepad-reg
    // waits for it when the signal comes.
    ASSERT_EQ(RegistryStoreOpen(RegistryPath(), nullptr, 0).status, StoreOpenStatus::Ok);
    RegistryStoreBeginGroup();
    ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Held"), ERROR_SUCCESS);

    const pid_t child = StartProgram(
        HIVEPAD_REG_BINARY,
        {"--registry", RegistryPath(), "set", "HKLM\\Comm", "Mtu", "--type", "REG_DWORD",
         "--data", "1500"},
        {}, File("stdout"), File("stderr"));
    ASSERT_GT(child, 0);
    ASSERT_TRUE(WaitUntilCatchingSignals(child, 10000));
    ASSERT_EQ(::kill(child, number), 0);
    EXPECT_EQ(WaitForExit(child, 10000), 128 + number) << ReadFileBytes(File("stderr"));
    EXPECT_EQ(ReadFileBytes(File("stdout")), "");
    EXPECT_EQ(ReadFileBytes(File("stderr")),
              "hivepad-reg: interrupted by " + name + "; the registry was left unchanged\n");

    RegistryStoreRollbackGroup();
    RegistryStoreClose();
    Inspect([] { EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Comm")); });
  }
}

}  // namespace
