// The folder of the single-instance socket and lock without XDG_RUNTIME_DIR:
// only a folder that the user alone can reach serves; any other thing under
// its name is passed over, never used or changed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/services/runtime_folder.h"

namespace {

namespace fs = std::filesystem;

// A user id that is not this process's.
constexpr uid_t kOtherUser = 12345;

// Each test works in a fresh folder of its own, handed to PrivateRuntimeFolder as the base, so
// names taken by one test do not disturb another.
class RuntimeFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/hivepad-runtime-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    base_ = pattern;
  }
  void TearDown() override {
    // With an error_code, remove_all reports a failure there instead of throwing, so a cleanup
    // problem does not fail the test.
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }
  // For user 1000 and the suffix ".1" this gives base_ + "/hivepad-1000.1".
  std::string Named(const std::string& suffix = "") const {
    return base_ + "/hivepad-" + std::to_string(::getuid()) + suffix;
  }
  // lstat looks at a link itself and not at its target. The mask drops the file type and keeps the
  // permission and special bits: a folder's 040700 becomes 0700. A path that cannot be read gives
  // 0, which no expected mode here equals.
  static unsigned ModeOf(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
  }
  std::string base_;
};

TEST_F(RuntimeFolder, AMissingFolderIsMadePrivate) {
  // The mask belongs to the whole process, so the old one is kept and put back as soon as the call
  // returns.
  const mode_t mask = ::umask(0077);  // leaves no bit for others, nor any to spare
  const std::string folder = shell::PrivateRuntimeFolder(base_, ::getuid());
  ::umask(mask);
  EXPECT_EQ(folder, Named());
  EXPECT_TRUE(shell::IsPrivateFolder(folder, ::getuid()));
  EXPECT_EQ(ModeOf(folder), 0700u);
}

TEST_F(RuntimeFolder, TheUsersOwnPrivateFolderIsUsedAgain) {
  ASSERT_EQ(::mkdir(Named().c_str(), 0700), 0);
  // The umask can take bits from mkdir's mode but not from chmod's, so this fixes the mode
  // exactly.
  ASSERT_EQ(::chmod(Named().c_str(), 0700), 0);
  // The file marks this very folder: had it been removed and made anew, the file would be gone. A
  // failed creat gives -1, on which close fails too, so one assertion covers both.
  ASSERT_EQ(::close(::creat((Named() + "/kept").c_str(), 0600)), 0);
  EXPECT_EQ(shell::PrivateRuntimeFolder(base_, ::getuid()), Named());
  EXPECT_TRUE(fs::exists(Named() + "/kept"));
}

struct TakenCase {
  const char* what;
  std::function<bool(const std::string& path)> take;  // false: cannot be set up here
};
// GoogleTest finds this overload by argument type and prints the description in place of the
// struct's raw bytes.
void PrintTo(const TakenCase& c, std::ostream* out) { *out << c.what; }

class TakenName : public RuntimeFolder, public ::testing::WithParamInterface<TakenCase> {};

// What stands under the name stays as it was, and the next name serves.
TEST_P(TakenName, IsPassedOver) {
  const std::string taken = Named();
  // A setup that fails skips the case. Giving a folder to another user needs root, so that case is
  // normally skipped for an ordinary user.
  if (!GetParam().take(taken)) GTEST_SKIP() << "only root can give a folder to another user";
  // Taken with lstat, so for the link case the link's own state is compared later.
  struct stat before {};
  ASSERT_EQ(::lstat(taken.c_str(), &before), 0);
  EXPECT_FALSE(shell::IsPrivateFolder(taken, ::getuid()));

  const std::string folder = shell::PrivateRuntimeFolder(base_, ::getuid());
  EXPECT_EQ(folder, Named(".1"));
  EXPECT_TRUE(shell::IsPrivateFolder(folder, ::getuid()));
  // Found again by the next start, so single-instance still works.
  EXPECT_EQ(shell::PrivateRuntimeFolder(base_, ::getuid()), folder);

  struct stat after {};
  ASSERT_EQ(::lstat(taken.c_str(), &after), 0);
  // st_mode holds the file type as well as the permissions, so a link or file replaced by a folder
  // would show here too.
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_uid, before.st_uid);
  // Nothing may have been put into a refused folder. The link is not a folder to lstat, so it does
  // not come in here.
  if (S_ISDIR(after.st_mode)) {
    EXPECT_TRUE(fs::is_empty(taken));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TakenName,
    ::testing::Values(
        TakenCase{"another user's folder",
                  [](const std::string& path) {
                    // The mode is the private 0700, which leaves the owner as the one reason to
                    // refuse it.
                    return ::mkdir(path.c_str(), 0700) == 0 &&
                           ::chown(path.c_str(), kOtherUser, kOtherUser) == 0;
                  }},
        TakenCase{"the user's folder that others may enter",
                  [](const std::string& path) {
                    return ::mkdir(path.c_str(), 0700) == 0 && ::chmod(path.c_str(), 0777) == 0;
                  }},
        TakenCase{"the user's folder that the group may read",
                  [](const std::string& path) {
                    return ::mkdir(path.c_str(), 0700) == 0 && ::chmod(path.c_str(), 0750) == 0;
                  }},
        TakenCase{"a link to the user's own private folder",
                  [](const std::string& path) {
                    const std::string target = path + "-target";
                    // The target would pass by itself, so the refusal must come from the link.
                    return ::mkdir(target.c_str(), 0700) == 0 &&
                           ::chmod(target.c_str(), 0700) == 0 &&
                           ::symlink(target.c_str(), path.c_str()) == 0;
                  }},
        TakenCase{"a file", [](const std::string& path) {
                    const int file = ::creat(path.c_str(), 0600);
                    return file >= 0 && ::close(file) == 0;
                  }}));

TEST_F(RuntimeFolder, WhenEveryNameIsTakenAFreshPrivateFolderServes) {
  // The plain name and .1 to .9 are all taken. Mode 0755 lets others read, which is enough to rule
  // out each of them.
  for (const std::string suffix : {"", ".1", ".2", ".3", ".4", ".5", ".6", ".7", ".8", ".9"}) {
    ASSERT_EQ(::mkdir(Named(suffix).c_str(), 0700), 0);
    ASSERT_EQ(::chmod(Named(suffix).c_str(), 0755), 0);
  }
  const std::string folder = shell::PrivateRuntimeFolder(base_, ::getuid());
  ASSERT_FALSE(folder.empty());
  // rfind with position 0 tests for a prefix. The fresh name starts with the usual one and a dash,
  // as in hivepad-1000-, and its remainder is not fixed.
  EXPECT_EQ(folder.rfind(Named("-"), 0), 0u) << folder;
  EXPECT_TRUE(shell::IsPrivateFolder(folder, ::getuid()));
}

TEST_F(RuntimeFolder, NoFolderWhereNoneCanBeMade) {
  // The base itself is not created on the way: without it the result is an empty string.
  EXPECT_EQ(shell::PrivateRuntimeFolder(base_ + "/missing", ::getuid()), "");
}

}  // namespace
