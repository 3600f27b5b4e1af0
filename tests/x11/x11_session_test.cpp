// The editor on a real X server: a virtual one (Xvfb), the built program at
// 240x320 on a registry of its own, and real mouse and keyboard input
// (xdotool). Where no X server can be started the test fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry.h"
#include "platform/registry_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 240;
constexpr int kHeight = 320;

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  int Right() const { return x + width; }
  int Bottom() const { return y + height; }
};

// Starts a program with the environment; the child's stdout goes to
// outFd when it is not -1. Returns its pid, or -1.
pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
            int outFd = -1, int keepFd = -1) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    if (outFd >= 0) dup2(outFd, STDOUT_FILENO);
    const int null = open("/dev/null", O_RDWR);
    if (outFd < 0) dup2(null, STDOUT_FILENO);
    dup2(null, STDIN_FILENO);
    if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

// Ends a process this test started: politely, then firmly.
void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(3);
  int status = 0;
  while (Clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
}

class X11Session : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hivepad-x11-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    home_ = root_ / "home";
    for (const char* dir : {"home", "config", "data", "run"}) fs::create_directories(root_ / dir);
    fs::permissions(root_ / "run", fs::perms::owner_all, fs::perm_options::replace);
    registry_ = home_ / "registry.db";
    StartXServer();
    ASSERT_FALSE(display_.empty()) << "no X server could be started (is Xvfb installed?)";
    StartEditor();
    ASSERT_GT(editor_, 0);
    ASSERT_TRUE(WaitFor([this] { return !Windows().empty(); }))
        << "the editor showed no window on the X server";
    device_ = Geometry(Windows().front());
    ASSERT_EQ(device_.width, kWidth);
    ASSERT_EQ(device_.height, kHeight);
  }

  void TearDown() override {
    Stop(editor_);
    Stop(xserver_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  void StartXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    xserver_ = Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                      "-nolisten", "tcp"},
                     {"PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin")},
                     -1, fds[1]);
    close(fds[1]);
    // Xvfb writes the display number it took once it accepts clients.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < deadline && poll(&wait, 1, 100) >= 0) {
      if ((wait.revents & (POLLIN | POLLHUP)) == 0) continue;
      char c = 0;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }

  std::vector<std::string> Environment() const {
    const char* path = std::getenv("PATH");
    return {"PATH=" + std::string(path ? path : "/usr/bin:/bin"),
            "DISPLAY=" + display_,
            "QT_QPA_PLATFORM=xcb",
            "HOME=" + home_.string(),
            "XDG_CONFIG_HOME=" + (root_ / "config").string(),
            "XDG_DATA_HOME=" + (root_ / "data").string(),
            "XDG_RUNTIME_DIR=" + (root_ / "run").string()};
  }

  void StartEditor() {
    editor_ = Start({HIVEPAD_BINARY, "--registry", registry_.string(), "--empty-registry",
                     "--screen", std::to_string(kWidth) + "x" + std::to_string(kHeight)},
                    Environment());
  }

  // Runs xdotool with the arguments; its output.
  std::string XDo(const std::vector<std::string>& args) const {
    std::vector<std::string> all{"xdotool"};
    all.insert(all.end(), args.begin(), args.end());
    int fds[2];
    if (pipe(fds) != 0) return std::string();
    const pid_t pid = Start(all, Environment(), fds[1]);
    close(fds[1]);
    std::string out;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
  }

  // The editor's visible X windows, the device screen first.
  std::vector<std::string> Windows() const {
    std::istringstream lines(XDo({"search", "--onlyvisible", "--pid", std::to_string(editor_)}));
    std::vector<std::string> ids;
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty()) ids.push_back(line);
    }
    return ids;
  }

  Rect Geometry(const std::string& window) const {
    std::istringstream lines(XDo({"getwindowgeometry", "--shell", window}));
    Rect r;
    for (std::string line; std::getline(lines, line);) {
      const auto value = [&line](const char* key) {
        return line.rfind(key, 0) == 0 ? std::atoi(line.c_str() + std::strlen(key)) : -1;
      };
      if (line.rfind("X=", 0) == 0) r.x = value("X=");
      if (line.rfind("Y=", 0) == 0) r.y = value("Y=");
      if (line.rfind("WIDTH=", 0) == 0) r.width = value("WIDTH=");
      if (line.rfind("HEIGHT=", 0) == 0) r.height = value("HEIGHT=");
    }
    return r;
  }

  // The windows other than the device screen, such as popups.
  std::vector<Rect> Popups() const {
    std::vector<Rect> popups;
    for (const std::string& window : Windows()) {
      const Rect r = Geometry(window);
      if (r.x != device_.x || r.y != device_.y || r.width != device_.width ||
          r.height != device_.height) {
        popups.push_back(r);
      }
    }
    return popups;
  }

  // Every window of the program lies inside the device screen.
  void ExpectAllInsideTheScreen(const char* when) const {
    for (const std::string& window : Windows()) {
      const Rect r = Geometry(window);
      EXPECT_TRUE(r.x >= device_.x && r.y >= device_.y && r.Right() <= device_.Right() &&
                  r.Bottom() <= device_.Bottom())
          << when << ": a window at " << r.x << "," << r.y << " of " << r.width << "x"
          << r.height << " leaves the screen";
    }
  }

  static bool WaitFor(const std::function<bool()>& done, int milliseconds = 15000) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < deadline) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
  }
  static void Pause(int milliseconds = 250) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }

  // Input at a point of the device screen.
  void Click(int x, int y, int times = 1) const {
    XDo({"mousemove", std::to_string(device_.x + x), std::to_string(device_.y + y), "click",
         "--repeat", std::to_string(times), "--delay", "80", "1"});
    Pause();
  }
  void Type(const std::string& text) const {
    XDo({"type", "--delay", "15", text});
    Pause(100);
  }
  void Key(const std::string& key) const {
    XDo({"key", key});
    Pause();
  }
  // Waits for one popup more than seen and returns it.
  Rect WaitForNewPopup(const std::vector<Rect>& seen = {}) const {
    const auto known = [&seen](const Rect& r) {
      for (const Rect& s : seen) {
        if (s.x == r.x && s.y == r.y && s.width == r.width && s.height == r.height) return true;
      }
      return false;
    };
    Rect found;
    const bool appeared = WaitFor([&] {
      for (const Rect& r : Popups()) {
        if (!known(r)) {
          found = r;
          return true;
        }
      }
      return false;
    });
    EXPECT_TRUE(appeared) << "no popup opened";
    return found;
  }

  // Opens the Edit menu and returns the y of its "New" item, relative to
  // the popup. Undo and Redo and a separator stand above it; the height of
  // an item is taken from the File menu's three.
  int EditNewItemY(Rect* edit) const {
    Click(kFileButtonX, kBarY);
    const Rect file = WaitForNewPopup();
    Key("Escape");
    EXPECT_TRUE(WaitFor([this] { return Popups().empty(); }));
    const int item = (file.height - 6) / 3;
    Click(kEditButtonX, kBarY);
    *edit = WaitForNewPopup();
    // Nine items and four separators.
    const int separator = (edit->height - 6 - 9 * item) / 4;
    return 3 + 2 * item + separator + item / 2;
  }
  static constexpr int kFileButtonX = 19, kEditButtonX = 58, kBarY = 307;

  // The registry's locks in /proc/locks (its file's and its -shm file's),
  // without the pid column: "kind access inode start end".
  std::set<std::string> RegistryLocks() const {
    std::set<ino_t> inodes;
    for (const fs::path& file : {registry_, fs::path(registry_.string() + "-shm")}) {
      struct stat status {};
      if (stat(file.c_str(), &status) == 0) inodes.insert(status.st_ino);
    }
    std::set<std::string> locks;
    std::ifstream table("/proc/locks");
    for (std::string line; std::getline(table, line);) {
      std::istringstream fields(line);
      std::string number, kind, mode, access, pid, id, start, end;
      fields >> number >> kind;
      if (kind == "->") fields >> kind;  // a waiting lock
      fields >> mode >> access >> pid >> id >> start >> end;
      const std::size_t colon = id.rfind(':');
      if (colon == std::string::npos) continue;
      const ino_t inode = static_cast<ino_t>(std::strtoull(id.c_str() + colon + 1, nullptr, 10));
      if (inodes.count(inode) != 0) locks.insert(kind + " " + access + " " + id + " " + start + " " + end);
    }
    return locks;
  }

  static std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path root_;
  fs::path home_;
  fs::path registry_;
  std::string display_;
  pid_t xserver_ = -1;
  pid_t editor_ = -1;
  Rect device_;
};

// Where things are on the 240x320 screen in portrait: the tree's second
// root, the first row of the value list, and the soft keys.
constexpr int kCurrentUserX = 80, kCurrentUserY = 62;
constexpr int kFirstValueX = 30, kFirstValueY = 205;
constexpr int kFileX = 19, kSoftKeyY = 307, kDoneX = 22;

TEST_F(X11Session, NewValueModifyExportThroughTheChooserKeepsLocksAndTheScreen) {
  Click(kCurrentUserX, kCurrentUserY);

  // Edit > New > String Value: the submenu opens inside the screen.
  Rect edit;
  const int newY = EditNewItemY(&edit);
  ExpectAllInsideTheScreen("Edit open");
  Click(edit.x - device_.x + 30, edit.y - device_.y + newY);
  const Rect newMenu = WaitForNewPopup({edit});
  EXPECT_EQ(Popups().size(), 2u);
  ExpectAllInsideTheScreen("Edit > New open");
  // Five items, "String Value" the second.
  const int itemHeight = (newMenu.height - 6) / 5;
  Click(newMenu.x - device_.x + 30, newMenu.y - device_.y + 3 + itemHeight + itemHeight / 2);
  ASSERT_TRUE(WaitFor([this] { return Popups().empty(); }));
  Type("greeting");
  Key("Tab");
  Type("hello world");
  ExpectAllInsideTheScreen("New String Value");
  Click(kDoneX, kSoftKeyY);

  // A double tap on the new row opens Modify; the text changed, OK.
  Click(kFirstValueX, kFirstValueY, 2);
  Key("ctrl+a");  // the data field has the focus
  Type("changed");
  ExpectAllInsideTheScreen("Modify");
  Key("Return");

  Pause(400);
  const std::set<std::string> before = RegistryLocks();
  ASSERT_FALSE(before.empty()) << "the editor holds no lock on its registry";

  // File > Export, OK for the selected key, then the chooser: it opens in
  // the home folder, which holds the registry.
  Click(kFileX, kSoftKeyY);
  const Rect file = WaitForNewPopup();
  const int fileItem = (file.height - 6) / 3;
  Click(file.x - device_.x + 30, file.y - device_.y + 3 + fileItem + fileItem / 2);  // "Export"
  ASSERT_TRUE(WaitFor([this] { return Popups().empty(); }));
  Key("Return");  // the confirmation's OK
  Pause(400);
  ExpectAllInsideTheScreen("chooser");
  const std::set<std::string> listed = RegistryLocks();
  Type("export.reg");
  Key("Return");
  const fs::path exported = home_ / "export.reg";
  const std::string expected =
      "Windows Registry Editor Version 5.00\n"
      "[HKEY_CURRENT_USER]\n"
      "\"greeting\" = REG_SZ: changed\n";
  WaitFor([&] { return ReadBytes(exported) == expected; });
  EXPECT_EQ(ReadBytes(exported), expected);

  Pause(400);
  const std::set<std::string> after = RegistryLocks();
  for (const std::string& lock : before) {
    EXPECT_EQ(listed.count(lock), 1u) << "lost while the chooser listed the folder: " << lock;
    EXPECT_EQ(after.count(lock), 1u) << "lost after the export: " << lock;
  }
  // The chooser remembers the type and the folder in the program's own
  // settings.
  EXPECT_EQ(ReadBytes(root_ / "config" / "hivepad" / "settings"),
            "last-file-type=Registry Files (*.reg)\nlast-folder=" + home_.string() + "\n");
  ExpectAllInsideTheScreen("the end");
}

// A multi-line value made and then modified on the keyboard: the Modify of
// a REG_MULTI_SZ opens the multi-line dialog, and its lines become the
// value's strings.
TEST_F(X11Session, ModifyOfAMultiLineValueTypedOnTheKeyboard) {
  Click(kCurrentUserX, kCurrentUserY);
  // Edit > New > Multi Line String Value, the third item.
  Rect edit;
  const int newY = EditNewItemY(&edit);
  Click(edit.x - device_.x + 30, edit.y - device_.y + newY);
  const Rect newMenu = WaitForNewPopup({edit});
  const int itemHeight = (newMenu.height - 6) / 5;
  Click(newMenu.x - device_.x + 30, newMenu.y - device_.y + 3 + 2 * itemHeight + itemHeight / 2);
  ASSERT_TRUE(WaitFor([this] { return Popups().empty(); }));
  Type("lines");
  Key("Tab");
  Type("one");
  Key("Return");
  Type("two");
  Click(kDoneX, kSoftKeyY);

  // The double tap opens the multi-line dialog; its strings field has the
  // focus, the name cannot be changed.
  Click(kFirstValueX, kFirstValueY, 2);
  Key("ctrl+a");
  Type("alpha");
  Key("Return");
  Key("Return");
  Type("gamma");
  ExpectAllInsideTheScreen("Modify of a multi-line value");
  Click(kDoneX, kSoftKeyY);
  Pause(600);
  Stop(editor_);
  editor_ = -1;

  ASSERT_EQ(RegistryStoreOpen(registry_.string(), nullptr, 0).status, StoreOpenStatus::Ok);
  DWORD type = 0;
  BYTE data[64] = {};
  DWORD size = sizeof data;
  const LONG read = RegQueryValueExW(HKEY_CURRENT_USER, u"lines", nullptr, &type, data, &size);
  RegistryStoreClose();
  ASSERT_EQ(read, ERROR_SUCCESS);
  EXPECT_EQ(type, REG_MULTI_SZ);
  const std::u16string stored(reinterpret_cast<const char16_t*>(data), size / 2);
  EXPECT_EQ(stored, std::u16string(u"alpha\0\0gamma\0\0", 14));
}

// View > Go To Key with the path typed on the keyboard, in other letter
// cases and ending in a value's name: the editor goes there and keeps the
// path among those gone to, in its own settings.
TEST_F(X11Session, GoToKeyTypedOnTheKeyboard) {
  // A key to go to, written while the editor is stopped.
  Stop(editor_);
  ASSERT_EQ(RegistryStoreOpen(registry_.string(), nullptr, 0).status, StoreOpenStatus::Ok);
  HKEY key = nullptr;
  const LONG made =
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Comm\\Tcpip", 0, u"", 0, 0, nullptr, &key, nullptr);
  const DWORD mtu = 1500;
  if (made == ERROR_SUCCESS) {
    RegSetValueExW(key, u"Mtu", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mtu), sizeof mtu);
    RegCloseKey(key);
  }
  RegistryStoreClose();
  ASSERT_EQ(made, ERROR_SUCCESS);
  StartEditor();
  ASSERT_GT(editor_, 0);
  ASSERT_TRUE(WaitFor([this] { return !Windows().empty(); }));
  device_ = Geometry(Windows().front());
  Pause(400);

  // A tap on a key gives the editor the keyboard; Ctrl+G then opens Go To
  // Key, with the path field focused.
  Click(kCurrentUserX, kCurrentUserY);
  Pause(400);
  Key("ctrl+g");
  Pause(400);
  Type("hklm\\comm\\TCPIP\\mtu");
  ExpectAllInsideTheScreen("Go To Key");
  Key("Return");

  // The path as stored, its backslashes escaped in the settings file.
  std::string kept;
  for (const char c : std::string("HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Mtu")) {
    kept.append(c == '\\' ? 2 : 1, c);
  }
  const fs::path settings = root_ / "config" / "hivepad" / "settings";
  const std::string expected = std::string("GoToRecent=").append(kept).append("\n");
  // The file also holds the last key of the editor's first run.
  WaitFor([&] { return ReadBytes(settings).find(expected) != std::string::npos; });
  EXPECT_NE(ReadBytes(settings).find(expected), std::string::npos) << ReadBytes(settings);
  ExpectAllInsideTheScreen("after Go To Key");
}

}  // namespace
