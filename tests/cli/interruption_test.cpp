// hivepad-reg asked to end by a signal: the command's writes are rolled
// back, stdout stays empty, stderr says so, and the exit code is 128 plus
// the signal's number.
#include "cli/interruption.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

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
  const CliRun run = Run({"set", "HKLM\\Comm", "Mtu", "--type", "REG_DWORD", "--data", "1500"});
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

    const pid_t child = StartProgram(HIVEPAD_REG_BINARY,
                                     {"--registry", RegistryPath(), "set", "HKLM\\Comm", "Mtu",
                                      "--type", "REG_DWORD", "--data", "1500"},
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

namespace {

// A device file of many keys, one value each: its import takes long enough
// for signals to land while it reads, writes and commits.
std::string ManyKeysDeviceFile(int keys) {
  std::string text;
  for (int i = 0; i < keys; ++i) {
    const std::string n = std::to_string(i);
    text += "[HKEY_LOCAL_MACHINE\\Dev\\k" + n + "]\n\"s\" = REG_SZ: text" + n + "\n";
  }
  return text;
}

std::string ManyKeysDesktopFile(int keys) {
  std::string text = "REGEDIT4\r\n";
  for (int i = 0; i < keys; ++i) {
    const std::string n = std::to_string(i);
    text += "\r\n[HKEY_LOCAL_MACHINE\\Dev\\k" + n + "]\r\n\"s\"=\"text" + n + "\"\r\n";
  }
  return text;
}

class InterruptedImport : public CliTest {
 protected:
  pid_t StartImport(const std::string& file) {
    return StartProgram(HIVEPAD_REG_BINARY, {"--registry", RegistryPath(), "import", file}, {},
                        File("stdout"), File("stderr"));
  }

  // Runs import FILE as a process and, delayMs after it catches signals,
  // sends SIGTERM. Returns the exit code; stdout and stderr are in files.
  int ImportWithSignalAfter(const std::string& file, int delayMs) {
    const pid_t child = StartImport(file);
    if (child <= 0) return -1;
    if (!WaitUntilCatchingSignals(child, 10000)) return WaitForExit(child, 10000);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    ::kill(child, SIGTERM);
    return WaitForExit(child, 30000);
  }

  void FreshRegistry() {
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::remove(RegistryPath() + suffix);
    }
    Seed({});
  }

  std::size_t ImportedKeys() {
    std::size_t count = 0;
    Inspect([&] { count = SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Dev").size(); });
    return count;
  }
};

// Whatever the moment of the signal, the exit code and the message say
// what the registry holds: 0 with every key, or 143 with none of them.
TEST_F(InterruptedImport, ExitCodeAndRegistryAgreeWhateverTheMomentOfTheSignal) {
  constexpr int kKeys = 20000;
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"device.reg", ManyKeysDeviceFile(kKeys)},
      {"desktop.reg", ManyKeysDesktopFile(kKeys)},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    WriteFileBytes(File(file.name), file.bytes);
    // An import that runs to its end shows how long one takes here.
    FreshRegistry();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(WaitForExit(StartImport(File(file.name)), 60000), 0) << ReadFileBytes(File("stderr"));
    const int tookMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - start)
                                            .count());
    ASSERT_EQ(ImportedKeys(), static_cast<std::size_t>(kKeys));

    int interrupted = 0;
    constexpr int kRuns = 10;
    for (int run = 0; run < kRuns; ++run) {
      const int delayMs = tookMs * run / kRuns;
      SCOPED_TRACE("signal after " + std::to_string(delayMs) + " ms");
      FreshRegistry();
      const int code = ImportWithSignalAfter(File(file.name), delayMs);
      const std::string err = ReadFileBytes(File("stderr"));
      const std::size_t keys = ImportedKeys();
      if (code == 0) {
        EXPECT_EQ(keys, static_cast<std::size_t>(kKeys)) << err;
        EXPECT_EQ(err, "");
      } else {
        ++interrupted;
        EXPECT_EQ(code, 128 + SIGTERM) << err;
        EXPECT_EQ(keys, 0u) << err;
        EXPECT_EQ(err, "hivepad-reg: interrupted by SIGTERM; the registry was left unchanged\n");
        EXPECT_EQ(ReadFileBytes(File("stdout")), "");
      }
    }
    // The early signals at least come while the file is read and written.
    EXPECT_GT(interrupted, 0);
  }
}

// The first signal ends a wait for input: a FIFO that no program opens for
// writing, a pipe whose writer never closes it. Nothing is changed.
TEST_F(InterruptedImport, TheFirstSignalEndsAWaitForInput) {
  std::signal(SIGPIPE, SIG_IGN);
  Seed({});
  const std::string fifo = File("silent.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
    for (const bool fromPipe : {false, true}) {
      SCOPED_TRACE(SignalName(number) + (fromPipe ? " on a pipe" : " on a FIFO"));
      int ends[2] = {-1, -1};
      pid_t child = -1;
      if (fromPipe) {
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        // A first part of a file arrives; the rest never does.
        const std::string part = "[HKEY_LOCAL_MACHINE\\Piped]\n";
        ASSERT_EQ(::write(ends[1], part.data(), part.size()), static_cast<ssize_t>(part.size()));
        child =
            StartProgramWithInput(HIVEPAD_REG_BINARY, {"--registry", RegistryPath(), "import", "-"},
                                  {}, ends[0], File("stdout"), File("stderr"));
        ::close(ends[0]);
      } else {
        child = StartProgram(HIVEPAD_REG_BINARY, {"--registry", RegistryPath(), "import", fifo}, {},
                             File("stdout"), File("stderr"));
      }
      ASSERT_GT(child, 0);
      ASSERT_TRUE(WaitUntilCatchingSignals(child, 10000));
      // Time to reach the wait.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ASSERT_EQ(::kill(child, number), 0);
      EXPECT_EQ(WaitForExit(child, 5000), 128 + number);
      if (fromPipe) ::close(ends[1]);
      EXPECT_EQ(ReadFileBytes(File("stdout")), "");
      EXPECT_EQ(ReadFileBytes(File("stderr")), "hivepad-reg: interrupted by " + SignalName(number) +
                                                   "; the registry was left unchanged\n");
      Inspect([] { EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Piped")); });
    }
  }
}

}  // namespace
