// One editor per device: a second start of the program brings the running
// one to the front and ends with 16. Runs the built program twice.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/start_key.h"
#include "common/ui/app_state.h"
#include "platform/registry.h"
#include "resources/resource_ids.h"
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
          text.rfind("HIVEPAD_REGISTRY=", 0) == 0 || text.rfind("XDG_CONFIG_HOME=", 0) == 0) {
        continue;
      }
      environment_.push_back(text);
    }
    environment_.push_back("QT_QPA_PLATFORM=offscreen");
    // The program's settings (the last key) stay on this device.
    environment_.push_back("XDG_CONFIG_HOME=" + (root_ / "config").string());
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

  pid_t Start(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {HIVEPAD_BINARY, "--registry", (root_ / "registry.db").string(),
                                     "--screen", "240x320"};
    args.insert(args.end(), extra.begin(), extra.end());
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

  // A line of the program's settings file, such as "last-key=...", without
  // its name; empty when the file or the line is missing.
  std::string Setting(const std::string& name) const {
    std::ifstream file(root_ / "config" / "hivepad" / "settings");
    std::string line;
    while (std::getline(file, line)) {
      if (line.rfind(name + "=", 0) == 0) return line.substr(name.size() + 1);
    }
    return {};
  }

  // The single-instance socket of the running copy; empty when none.
  fs::path Socket() const {
    for (const auto& entry : fs::directory_iterator(runtime_)) {
      if (entry.path().extension() == ".socket") return entry.path();
    }
    return {};
  }

  fs::path Registry() const { return root_ / "registry.db"; }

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

// ---- --key and its hand-over between two real processes ---------------------------------

// Writes the request to the socket, then reads whatever comes back until the
// other side closes or stays silent for two seconds.
std::string Converse(const fs::path& path, const std::string& request) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return "no socket";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return "no connection";
  }
  std::size_t sent = 0;
  while (sent < request.size()) {
    const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;  // the other side hung up on a request it refused
    sent += static_cast<std::size_t>(n);
  }
  std::string answer;
  pollfd wait = {fd, POLLIN, 0};
  char buffer[256];
  while (poll(&wait, 1, 2000) > 0) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
    if (answer.find('\n') != std::string::npos) break;
  }
  close(fd);
  return answer;
}

std::string Base64(const std::string& bytes) {
  static const char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 2]);
    text += kDigits[(value >> 18) & 63];
    text += kDigits[(value >> 12) & 63];
    text += i + 1 < bytes.size() ? kDigits[(value >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? kDigits[value & 63] : '=';
  }
  return text;
}

// UTF-16 little-endian bytes of ASCII text.
std::string Utf16Bytes(const std::string& text) {
  std::string bytes;
  for (char c : text) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Ends a running copy as a logout would; its exit code.
int Terminate(pid_t pid) {
  kill(pid, SIGTERM);
  return Device::WaitForExit(pid, 20s);
}

TEST(StartKeyProcessTest, StartsAtTheKeyAndRemembersItWithoutWritingTheRegistry) {
  Device device;
  // A first run makes the registry file.
  const pid_t maker = device.Start();
  ASSERT_TRUE(device.WaitUntilAnnounced(maker, 20s));
  ASSERT_EQ(Terminate(maker), 0);
  const std::string before = ReadAll(device.Registry());
  ASSERT_FALSE(before.empty());

  const pid_t first = device.Start({"--key", "hklm\\comm\\TCPIP\\"});
  ASSERT_TRUE(device.WaitUntilAnnounced(first, 20s));
  EXPECT_EQ(Terminate(first), 0);
  EXPECT_EQ(device.Setting("last-key"), "HKEY_LOCAL_MACHINE\\\\Comm\\\\Tcpip");
  EXPECT_EQ(ReadAll(device.Registry()), before) << "browsing wrote the registry";

  // The next start without --key opens there again, and keeps it.
  const pid_t again = device.Start();
  ASSERT_TRUE(device.WaitUntilAnnounced(again, 20s));
  EXPECT_EQ(Terminate(again), 0);
  EXPECT_EQ(device.Setting("last-key"), "HKEY_LOCAL_MACHINE\\\\Comm\\\\Tcpip");
}

TEST(StartKeyProcessTest, ASecondStartHandsItsKeyToTheRunningCopyAndEndsWithZero) {
  Device device;
  const pid_t first = device.Start();
  ASSERT_TRUE(device.WaitUntilAnnounced(first, 20s));

  // A path ending in a value's name: the value's key is selected.
  const pid_t second = device.Start({"--key", "HKLM\\Comm\\Tcpip\\Parms\\Hostname"});
  EXPECT_EQ(Device::WaitForExit(second, 20s), 0);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(Device::WaitForExit(first, 10ms), -1) << "the running copy ended";
  EXPECT_EQ(Terminate(first), 0);
  EXPECT_EQ(device.Setting("last-key"), "HKEY_LOCAL_MACHINE\\\\Comm\\\\Tcpip\\\\Parms");
}

TEST(StartKeyProcessTest, HostileHandOversLeaveTheRunningCopyWorking) {
  Device device;
  const pid_t first = device.Start();
  ASSERT_TRUE(device.WaitUntilAnnounced(first, 20s));
  const fs::path socketPath = device.Socket();
  ASSERT_FALSE(socketPath.empty());

  const std::string tag = std::to_string(kKeyHandOverTag);
  struct Request {
    const char* what;
    std::string bytes;
    bool taken;  // the copy takes it (and then ignores it)
  };
  const Request requests[] = {
      {"three megabytes without a line end", std::string(3u << 20, 'x'), false},
      {"binary bytes", std::string("\0\xff\x01" "data \x80\n", 10), false},
      {"no base64", "data " + tag + " @@@@\n", false},
      {"no number", "data twelve " + Base64(Utf16Bytes("HKLM")) + "\n", false},
      {"more than may travel",
       "data " + tag + " " + Base64(std::string((1u << 20) + 2, 'A')) + "\n", false},
      {"another tag", "data 7 " + Base64(Utf16Bytes("HKLM\\Comm")) + "\n", true},
      {"an odd byte", "data " + tag + " " + Base64("HKL") + "\n", true},
      {"a zero unit", "data " + tag + " " + Base64(Utf16Bytes(std::string("HKLM\0x", 6))) + "\n",
       true},
  };
  for (const Request& request : requests) {
    const std::string answer = Converse(socketPath, request.bytes);
    EXPECT_EQ(answer, request.taken ? "taken\n" : "") << request.what;
    EXPECT_EQ(Device::WaitForExit(first, 10ms), -1) << "ended after " << request.what;
  }

  const pid_t second = device.Start({"--key", "HKEY_LOCAL_MACHINE\\Comm"});
  EXPECT_EQ(Device::WaitForExit(second, 20s), 0);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(Terminate(first), 0);
  EXPECT_EQ(device.Setting("last-key"), "HKEY_LOCAL_MACHINE\\\\Comm");
}

TEST(StartKeyProcessTest, AKeyThatIsNoTextIsRefusedAtTheStart) {
  Device device;
  EXPECT_EQ(Device::WaitForExit(device.Start({"--key", "HKLM\\\xff\xfe"}), 20s), 2);
  EXPECT_EQ(Device::WaitForExit(device.Start({"--key"}), 20s), 2);
  EXPECT_EQ(Device::WaitForExit(device.Start({"--key", ""}), 20s), 2);
}

// This test program is the running copy: a key handed over while a dialog
// is open waits until the dialog has closed, then the copy goes there.
TEST_F(RunningCopyTest, AKeyHandedOverDuringADialogWaitsForItToClose) {
  Seed({{u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip", nullptr, REG_NONE, nullptr, 0},
        {u"HKEY_CURRENT_USER\\Software", nullptr, REG_NONE, nullptr, 0}});
  StartApp();
  SelectKey(u"HKEY_CURRENT_USER\\Software");
  const int raisedBefore = scripted::TimesBroughtToFront();
  Device device(true);
  int second = -1;
  std::u16string selectedWhileOpen;
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    const pid_t pid = device.Start({"--key", "HKLM\\Comm\\Tcpip"});
    second = Device::WaitForExit(pid, 20s, true);
    for (int i = 0; i < 20; ++i) {
      scripted::ProcessEvents();
      std::this_thread::sleep_for(10ms);
    }
    selectedWhileOpen = std::u16string(AppState.CurrentRootName) + AppState.CurrentKeyPath;
    scripted::PressTitleOk(modal.window);
  });
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_ABOUT));
  EXPECT_EQ(second, 0);
  EXPECT_EQ(scripted::TimesBroughtToFront(), raisedBefore + 1);
  EXPECT_EQ(selectedWhileOpen, u"HKEY_CURRENT_USER\\Software");
  scripted::GoIdle();
  scripted::ProcessEvents();
  EXPECT_EQ(std::u16string(AppState.CurrentRootName) + AppState.CurrentKeyPath,
            u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip");
}

}  // namespace
