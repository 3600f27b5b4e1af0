// One program per user: a second start finds the first through its local
// socket and asks it to come forward, also after a crash left a stale
// socket and lock behind. The other instance is a second process.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing.h"
#include "platform/window_api.h"
#include "tests/support/shell_fixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 15000;

struct Process {
  pid_t pid = -1;
  int output = -1;  // its standard output
};

Process Start(const char* mode, const char* className, char* const* environment = environ) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  const char* arguments[] = {SINGLE_INSTANCE_HELPER, mode, className, nullptr};
  Process process;
  if (posix_spawn(&process.pid, SINGLE_INSTANCE_HELPER, &actions, nullptr,
                  const_cast<char* const*>(arguments), environment) != 0) {
    process.pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  process.output = pipeEnds[0];
  return process;
}

// The next line the process prints, while this process keeps answering
// its own requests.
std::string ReadLine(const Process& process) {
  std::string line;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (std::chrono::steady_clock::now() < end) {
    pollfd ready{process.output, POLLIN, 0};
    if (poll(&ready, 1, 20) > 0) {
      char c = 0;
      if (read(process.output, &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    scripted::ProcessEvents();
  }
  return line;
}

// The exit code, or -1 when it did not end in time.
int WaitForExit(Process& process) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(process.pid, &status, WNOHANG) == process.pid) {
      close(process.output);
      process.pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    scripted::ProcessEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

void Kill(Process& process) {
  if (process.pid <= 0) return;
  kill(process.pid, SIGKILL);
  waitpid(process.pid, nullptr, 0);
  close(process.output);
  process.pid = -1;
}

LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindowOfClass(const char16_t* className) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = PlainProc;
  windowClass.lpszClassName = className;
  if (RegisterClassW(&windowClass) == 0) return nullptr;
  return CreateWindowExW(0, className, u"Running", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
}

class SingleInstanceTest : public shell_test::ShellTest {
 protected:
  void TearDown() override {
    for (Process* process : {&first, &second}) Kill(*process);
    ShellTest::TearDown();
  }
  Process first;
  Process second;
};

TEST_F(SingleInstanceTest, SecondStartFindsTheFirstAndBringsItForward) {
  first = Start("serve", "Zenvek Registry Editor");
  ASSERT_EQ(ReadLine(first), "ready");
  second = Start("find", "Zenvek Registry Editor");
  EXPECT_EQ(WaitForExit(second), 16);
  EXPECT_EQ(ReadLine(first), "raised");
  EXPECT_EQ(WaitForExit(first), 0);
}

TEST_F(SingleInstanceTest, ThisProcessFindsAnotherInstanceAsAStandIn) {
  first = Start("serve", "Instance Test B");
  ASSERT_EQ(ReadLine(first), "ready");
  HWND other = FindWindowW(u"Instance Test B", nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(IsWindow(other));
  EXPECT_TRUE(SetForegroundWindow(
      reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(other) | 1)));
  EXPECT_EQ(ReadLine(first), "raised");
  // Classes are told apart.
  EXPECT_EQ(FindWindowW(u"Instance Test Other", nullptr), nullptr);
}

TEST_F(SingleInstanceTest, NothingRunningFindsNothing) {
  EXPECT_EQ(FindWindowW(u"Instance Test C", nullptr), nullptr);
  second = Start("find", "Instance Test C");
  EXPECT_EQ(WaitForExit(second), 0);
}

TEST_F(SingleInstanceTest, OwnWindowIsFoundFirstAndComesForward) {
  HWND window = MakeWindowOfClass(u"Instance Test D");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(FindWindowW(u"instance test d", nullptr), window);
  const int before = scripted::TimesBroughtToFront();
  EXPECT_TRUE(SetForegroundWindow(
      reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(window) | 1)));
  EXPECT_EQ(scripted::TimesBroughtToFront(), before + 1);
  // And another process finds it too.
  second = Start("find", "Instance Test D");
  EXPECT_EQ(WaitForExit(second), 16);
  EXPECT_EQ(scripted::TimesBroughtToFront(), before + 2);
}

TEST_F(SingleInstanceTest, StaleSocketAndLockOfACrashedInstanceAreTakenOver) {
  first = Start("serve", "Instance Test E");
  ASSERT_EQ(ReadLine(first), "ready");
  Kill(first);  // leaves its socket and lock file behind
  EXPECT_EQ(FindWindowW(u"Instance Test E", nullptr), nullptr);
  second = Start("find", "Instance Test E");
  EXPECT_EQ(WaitForExit(second), 0);  // a start after the crash runs

  HWND window = MakeWindowOfClass(u"Instance Test E");
  ASSERT_NE(window, nullptr);
  const int before = scripted::TimesBroughtToFront();
  second = Start("find", "Instance Test E");
  EXPECT_EQ(WaitForExit(second), 16);
  EXPECT_EQ(scripted::TimesBroughtToFront(), before + 1);
}

TEST_F(SingleInstanceTest, ClosingTheWindowEndsTheService) {
  HWND window = MakeWindowOfClass(u"Instance Test F");
  ASSERT_NE(window, nullptr);
  DestroyWindow(window);
  second = Start("find", "Instance Test F");
  EXPECT_EQ(WaitForExit(second), 0);
}

// Without XDG_RUNTIME_DIR the programs meet in a private folder of the
// temporary directory. Another user's folder under its name is left alone,
// and the programs still find each other.
TEST_F(SingleInstanceTest, AnotherUsersFolderInTheTemporaryDirectoryIsNotUsed) {
  char pattern[] = "/tmp/hivepad-tmpdir-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string temporary = pattern;
  const std::string squatted = temporary + "/hivepad-" + std::to_string(getuid());
  ASSERT_EQ(mkdir(squatted.c_str(), 0777), 0);
  ASSERT_EQ(chmod(squatted.c_str(), 0777), 0);
  // As root, the folder goes to another user; otherwise it stays open to all.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(squatted.c_str(), 12345, 12345), 0);
  }

  // The helpers' environment: this one's, without a runtime folder.
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (text.rfind("XDG_RUNTIME_DIR=", 0) == 0 || text.rfind("TMPDIR=", 0) == 0) continue;
    entries.push_back(text);
  }
  entries.push_back("TMPDIR=" + temporary);
  std::vector<char*> environment;
  for (std::string& entry : entries) environment.push_back(entry.data());
  environment.push_back(nullptr);

  first = Start("serve", "Instance Test G", environment.data());
  ASSERT_EQ(ReadLine(first), "ready");
  second = Start("find", "Instance Test G", environment.data());
  EXPECT_EQ(WaitForExit(second), 16);
  EXPECT_EQ(ReadLine(first), "raised");
  EXPECT_EQ(WaitForExit(first), 0);
  EXPECT_EQ(std::distance(fs::directory_iterator(squatted), fs::directory_iterator()), 0);
  struct stat status {};
  ASSERT_EQ(lstat((squatted + ".1").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0700u);
  std::error_code ignored;
  fs::remove_all(temporary, ignored);
}

}  // namespace
