// One editor per device: a second start of the program brings the running
// one to the front and ends with 16. Runs the built program twice.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing.h"
#include "tests/support/app_fixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program and its environment: a screen without a display, and a
// runtime folder of its own so that other tests' copies are not seen.
class Device {
 public:
  // shareRuntime: the program looks for running copies where this test
  // program's own main window serves.
  explicit Device(bool shareRuntime = false) {
    char pattern[] = "/tmp/hivepad-instance-XXXXXX";
    root_ = mkdtemp(pattern);
    runtime_ = root_ / "run";
    fs::create_directory(runtime_);
    fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      const bool runtime = text.rfind("XDG_RUNTIME_DIR=", 0) == 0;
      if ((runtime && !shareRuntime) || text.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
          text.rfind("HIVEPAD_REGISTRY=", 0) == 0) {
        continue;
      }
      environment_.push_back(text);
    }
    environment_.push_back("QT_QPA_PLATFORM=offscreen");
    if (!shareRuntime) environment_.push_back("XDG_RUNTIME_DIR=" + runtime_.string());
  }
  ~Device() {
    for (pid_t pid : started_) {
      if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  pid_t Start() {
    std::vector<std::string> args = {HIVEPAD_BINARY, "--registry", (root_ / "registry.db").string(),
                                     "--screen", "240x320"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment_) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, HIVEPAD_BINARY, nullptr, nullptr, argv.data(), envp.data()) != 0) {
      return -1;
    }
    started_.push_back(pid);
    return pid;
  }

  // The exit code, or -1 when the program is still running after timeout.
  // Keeps this program's own screen answering while it waits.
  static int WaitForExit(pid_t pid, std::chrono::milliseconds timeout, bool serve = false) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (serve) scripted::ProcessEvents();
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

  // True once the running copy can be found: something appears in the
  // runtime folder.
  bool WaitUntilAnnounced(pid_t pid, std::chrono::milliseconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (waitpid(pid, nullptr, WNOHANG) != 0) return false;
      if (!fs::is_empty(runtime_)) {
        std::this_thread::sleep_for(300ms);
        return true;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

 private:
  fs::path root_;
  fs::path runtime_;
  std::vector<std::string> environment_;
  std::vector<pid_t> started_;
};

TEST(SingleInstanceTest, SecondStartEndsWith16WhileTheFirstRuns) {
  Device device;
  const pid_t first = device.Start();
  ASSERT_GT(first, 0);
  ASSERT_TRUE(device.WaitUntilAnnounced(first, 20s)) << "the first copy did not come up";

  const pid_t second = device.Start();
  ASSERT_GT(second, 0);
  EXPECT_EQ(Device::WaitForExit(second, 20s), 16);
  // The first one goes on running.
  EXPECT_EQ(Device::WaitForExit(first, 200ms), -1);
}

TEST(SingleInstanceTest, CopiesOnSeparateDevicesRunSideBySide) {
  Device one;
  Device two;
  const pid_t first = one.Start();
  ASSERT_TRUE(one.WaitUntilAnnounced(first, 20s));
  const pid_t second = two.Start();
  ASSERT_TRUE(two.WaitUntilAnnounced(second, 20s));
  EXPECT_EQ(Device::WaitForExit(first, 100ms), -1);
  EXPECT_EQ(Device::WaitForExit(second, 100ms), -1);
}

class RunningCopyTest : public AppFixture {};

// This test program is the running copy: the program started beside it
// asks it to come to the front and ends.
TEST_F(RunningCopyTest, SecondStartBringsTheRunningCopyToTheFront) {
  StartApp();
  const int before = scripted::TimesBroughtToFront();
  Device device(true);
  const pid_t second = device.Start();
  ASSERT_GT(second, 0);
  EXPECT_EQ(Device::WaitForExit(second, 20s, true), 16);
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (scripted::TimesBroughtToFront() == before && std::chrono::steady_clock::now() < end) {
    scripted::ProcessEvents();
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(scripted::TimesBroughtToFront(), before + 1);
  EXPECT_TRUE(IsWindow(Main()));
}

}  // namespace
