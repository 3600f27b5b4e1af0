// The store's locks on the registry's files survive any other descriptor of
// those files being opened and closed in the program; programs that lock
// the file the old way and the new way still exclude each other.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include <string>

#include "platform/registry_store.h"
#include "platform/store/file_locks.h"
#include "tests/store/process_support.h"
#include "tests/store/store_test_support.h"
#include "tests/support/registry_fixture.h"

namespace {

// Runs the registry store in several processes at once and checks that its file locks keep the
// log, the data and the exclusion between writers intact. A test makes a registry in a temporary
// folder, starts child programs with Spawn and orders their steps with Signal objects; the
// children report through exit codes, where a nonzero number tells which step failed. The parent
// then opens the file itself and reads back what the children wrote. The choice between
// description locks and record locks is a setting of the process, so it has to be made before the
// store is opened and put back after the test.
class StoreLocks : public RegistryTest {
 protected:
  void TearDown() override {
    // An ASSERT can leave a test while record locks are still chosen, so the setting is put back
    // here rather than at the end of the test, and the next test starts with description locks.
    SetDescriptionLocksForTesting(true);
    RegistryTest::TearDown();
  }
};

// Leaves a finished file and no open store in the parent, so children spawned afterwards find the
// registry already made. A failed ASSERT only returns from this helper; the calling test goes on.
void MakeEmptyRegistry(const std::string& path) {
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  RegistryStoreClose();
}

// What a file dialog or any library does: opens each of the registry's
// files, reads a little and closes it again.
void GlanceAtRegistryFiles(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    // With POSIX record locks, closing any descriptor of a file drops all locks the process has on
    // that file, even those taken through another descriptor. This open and the close below would
    // do exactly that to a store that relied on them.
    const int fd = ::open((path + suffix).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char byte = 0;
    // A read of 0 bytes is fine, as a file may be empty; only a negative result is a failure.
    if (::read(fd, &byte, 1) < 0) ADD_FAILURE() << "cannot read " << path << suffix;
    ::close(fd);
  }
}

// Gives 0 when the file cannot be examined, which callers take as no file. A log that is deleted
// and made again has the same path but another inode, since the old number stays in use while a
// program still has the deleted file open.
ino_t InodeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The count includes the entries . and .. and the descriptor that opendir itself uses, so three
// open descriptors give 6. The excess is the same at each call, so only the comparison of two
// counts means anything.
int OpenDescriptorCount() {
  int count = 0;
  if (DIR* folder = ::opendir("/proc/self/fd")) {
    while (::readdir(folder) != nullptr) ++count;
    ::closedir(folder);
  }
  return count;
}

// Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
// returned.
std::string NameOf(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

// Decimal digits are ASCII, so widening each char gives correct UTF-16: 12 becomes u"12".
std::u16string Number(int n) {
  std::u16string text;
  for (const char c : std::to_string(n)) text += static_cast<char16_t>(c);
  return text;
}

TEST_F(StoreLocks, AStrayOpenAndCloseLetsNoOtherProgramDeleteTheLogInUse) {
  TempFolder folder;
  const std::string path = folder.File("registry.db");
  MakeEmptyRegistry(path);
  Signal writerGlanced;
  Signal otherClosed;
  const pid_t writer = Spawn([&] {
    if (RegistryStoreOpen(path, nullptr, 0).status != StoreOpenStatus::Ok) return 1;
    if (PutValue(HKEY_LOCAL_MACHINE, u"\\Writer", u"First", DwordValue(1)) != ERROR_SUCCESS) {
      return 2;
    }
    // Taken after the first write, when the log exists, and before the glance, so that a later
    // difference can only come from what happened in between.
    const ino_t log = InodeOf(path + "-wal");
    if (log == 0) return 3;
    GlanceAtRegistryFiles(path);
    writerGlanced.Give();
    if (!otherClosed.Wait()) return 4;
    if (PutValue(HKEY_LOCAL_MACHINE, u"\\Writer", u"Second", DwordValue(2)) != ERROR_SUCCESS) {
      return 5;
    }
    // The write above can succeed even if the log was deleted, because an unlinked file stays
    // writable for those who have it open; its data would be lost later. Hence the inode is
    // compared as well.
    if (InodeOf(path + "-wal") != log) return 6;  // another program deleted it
    return 0;  // ends without closing the store, as a killed program does
  });
  ASSERT_TRUE(writerGlanced.Wait());
  // A program that believes itself alone when it closes checkpoints and
  // deletes the log.
  const pid_t other = Spawn([&] {
    if (RegistryStoreOpen(path, nullptr, 0).status != StoreOpenStatus::Ok) return 1;
    if (PutValue(HKEY_LOCAL_MACHINE, u"\\Other", u"Third", DwordValue(3)) != ERROR_SUCCESS) {
      return 2;
    }
    RegistryStoreClose();
    return 0;
  });
  EXPECT_EQ(ExitCode(other), 0);
  otherClosed.Give();
  EXPECT_EQ(ExitCode(writer), 0);

  EXPECT_EQ(QueryFileText(path, "PRAGMA integrity_check"), "ok");
  // The writer ended without closing, so its second value may be in the log alone. Reading it here
  // shows that the log was still the one that belongs to the database.
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Writer", u"First"), DwordValue(1));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Writer", u"Second"), DwordValue(2));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Other", u"Third"), DwordValue(3));
}

TEST_F(StoreLocks, TwoWritersGlancingAtTheFilesBetweenGroupsLoseNothing) {
  TempFolder folder;
  const std::string path = folder.File("registry.db");
  MakeEmptyRegistry(path);
  constexpr int kRounds = 6;
  constexpr int kKeysPerGroup = 20;
  // One pair of signals for each writer, so that two signals mean both have finished the round and
  // not one of them twice.
  Signal roundDone[2];
  Signal goOn[2];
  const auto writer = [&](int who) {
    // who is copied because the parameter is gone once writer(0) has returned; the rest is
    // captured by reference and lives as long as the test.
    return [&, who] {
      if (RegistryStoreOpen(path, nullptr, 0).status != StoreOpenStatus::Ok) return 1;
      const std::u16string name = who == 0 ? u"A" : u"B";
      for (int round = 0; round < kRounds; ++round) {
        RegistryStoreBeginGroup();
        for (int i = 0; i < kKeysPerGroup; ++i) {
          const std::u16string key = u"\\Shared\\" + name + Number(round) + u"_" + Number(i);
          // The number tells round and index apart, as i stays below 100: key \Shared\A2_5 holds
          // 205.
          if (PutValue(HKEY_LOCAL_MACHINE, key, u"N", DwordValue(round * 100 + i)) !=
              ERROR_SUCCESS) {
            return 2;
          }
        }
        // Inside the group too: it holds the write lock now.
        GlanceAtRegistryFiles(path);
        if (!RegistryStoreCommitGroup().saved) return 3;
        GlanceAtRegistryFiles(path);
        roundDone[who].Give();
        if (!goOn[who].Wait()) return 4;
      }
      return 0;  // without closing
    };
  };
  const pid_t a = Spawn(writer(0));
  const pid_t b = Spawn(writer(1));
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_TRUE(roundDone[0].Wait());
    ASSERT_TRUE(roundDone[1].Wait());
    // A third program comes, writes and goes between the rounds.
    ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
    // Both writers are waiting for goOn here, so the count is exact: 2 * 20 * 1 = 40 after the
    // first round and 240 after the sixth.
    EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Shared").size(),
              2u * kKeysPerGroup * (round + 1));
    EXPECT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Visits\\" + Number(round)), ERROR_SUCCESS);
    // Closes while both writers are still connected. Had their glances dropped their locks, this
    // close would take itself for the last one and remove the log under them.
    RegistryStoreClose();
    goOn[0].Give();
    goOn[1].Give();
  }
  EXPECT_EQ(ExitCode(a), 0);
  EXPECT_EQ(ExitCode(b), 0);

  EXPECT_EQ(QueryFileText(path, "PRAGMA integrity_check"), "ok");
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Shared").size(), 2u * kKeysPerGroup * kRounds);
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Visits").size(), static_cast<std::size_t>(kRounds));
  for (const std::u16string name : {u"A", u"B"}) {
    for (int round = 0; round < kRounds; ++round) {
      for (int i = 0; i < kKeysPerGroup; ++i) {
        const std::u16string key = u"\\Shared\\" + name + Number(round) + u"_" + Number(i);
        ASSERT_EQ(ReadValue(HKEY_LOCAL_MACHINE, key, u"N"), DwordValue(round * 100 + i))
            << Utf8(key);
      }
    }
  }
}

// An older Hivepad or the sqlite3 shell locks with record locks: each kind
// of program keeps the other out while it writes.
TEST_F(StoreLocks, ProgramsWithEitherKindOfLockExcludeEachOther) {
  // Runs both ways round, with a fresh registry each time, so that each kind of lock is once the
  // holder and once the one kept out.
  for (const bool holderUsesDescriptionLocks : {true, false}) {
    SCOPED_TRACE(holderUsesDescriptionLocks ? "holder: new locks" : "holder: record locks");
    TempFolder folder;
    const std::string path = folder.File("registry.db");
    MakeEmptyRegistry(path);
    Signal holding;
    Signal release;
    const pid_t holder = Spawn([&] {
      SetDescriptionLocksForTesting(holderUsesDescriptionLocks);
      if (RegistryStoreOpen(path, nullptr, 0).status != StoreOpenStatus::Ok) return 1;
      RegistryStoreBeginGroup();
      if (MakeKey(HKEY_LOCAL_MACHINE, u"\\Held") != ERROR_SUCCESS) return 2;
      // Given only after a write inside the group has succeeded, so the write lock is held by the
      // time the other program tries.
      holding.Give();
      if (!release.Wait()) return 3;
      if (!RegistryStoreCommitGroup().saved) return 4;
      RegistryStoreClose();
      return 0;
    });
    ASSERT_TRUE(holding.Wait());
    const pid_t other = Spawn([&] {
      SetDescriptionLocksForTesting(!holderUsesDescriptionLocks);
      // Only SQLITE_BUSY counts as kept out; a successful lock and any other error both end with
      // 1.
      return TryWriteLock(path) == SQLITE_BUSY ? 0 : 1;
    });
    EXPECT_EQ(ExitCode(other), 0) << "the other program could write meanwhile";
    release.Give();
    EXPECT_EQ(ExitCode(holder), 0);
    // With the holder gone the lock can be had, which shows that the busy answer came from the
    // holder and not from a file nobody could lock.
    EXPECT_EQ(TryWriteLock(path), SQLITE_OK);
  }
}

TEST_F(StoreLocks, WhereTheNewLocksAreRefusedTheStoreStillWorksWithRecordLocks) {
  TempFolder folder;
  const std::string path = folder.File("registry.db");
  SetDescriptionLocksForTesting(false);
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Old", u"N", DwordValue(7)), ERROR_SUCCESS);
  EXPECT_EQ(DescriptionLockedFileCount(), 0);
  RegistryStoreBeginGroup();
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Grouped"), ERROR_SUCCESS);
  // The attempt has to come from another process, because record locks of one process do not
  // conflict with each other.
  const pid_t other = Spawn([&] { return TryWriteLock(path) == SQLITE_BUSY ? 0 : 1; });
  EXPECT_EQ(ExitCode(other), 0);
  EXPECT_TRUE(RegistryStoreCommitGroup().saved);
  RegistryStoreClose();
  // The setting changes only while the store is closed; the file written under record locks must
  // open and read the same under description locks.
  SetDescriptionLocksForTesting(true);
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Old", u"N"), DwordValue(7));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Grouped"));
}

TEST_F(StoreLocks, TheLockDescriptorsGoWithTheStore) {
  TempFolder folder;
  const std::string path = folder.File("registry.db");
  MakeEmptyRegistry(path);
  // Counted after the registry was opened and closed once, so descriptors that a first use may
  // leave open belong to the baseline.
  const int before = OpenDescriptorCount();
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Key"), ERROR_SUCCESS);
  // The database file and its shared memory.
  EXPECT_EQ(DescriptionLockedFileCount(), 2);
  // A second connection in the program shares the lock descriptors.
  EXPECT_EQ(QueryFileInteger(path, "SELECT count(*) FROM sqlite_master") > 0, true);
  EXPECT_EQ(DescriptionLockedFileCount(), 2);
  RegistryStoreClose();
  EXPECT_EQ(DescriptionLockedFileCount(), 0);
  EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST_F(StoreLocks, OwnFilesAreKnownByWhatTheyAreNotByTheirNames) {
  TempFolder folder;
  const std::string path = folder.File("registry.db");
  EXPECT_FALSE(RegistryStoreOwnsFile(path));  // no store open
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Key"), ERROR_SUCCESS);
  ASSERT_EQ(::symlink(path.c_str(), folder.File("link.reg").c_str()), 0);
  // Needs the key made above, since link fails unless the log exists. The hard link shares the
  // log's inode under an unrelated name, so comparing path texts would miss it.
  ASSERT_EQ(::link((path + "-wal").c_str(), folder.File("hard.reg").c_str()), 0);
  WriteWholeFile(folder.File("other.reg"), "REGEDIT4\r\n");
  EXPECT_TRUE(RegistryStoreOwnsFile(path));
  EXPECT_TRUE(RegistryStoreOwnsFile(path + "-wal"));
  EXPECT_TRUE(RegistryStoreOwnsFile(path + "-shm"));
  EXPECT_TRUE(RegistryStoreOwnsFile(folder.Path() + "/./registry.db"));
  EXPECT_TRUE(RegistryStoreOwnsFile(folder.File("link.reg")));
  EXPECT_TRUE(RegistryStoreOwnsFile(folder.File("hard.reg")));
  EXPECT_FALSE(RegistryStoreOwnsFile(folder.File("other.reg")));
  EXPECT_FALSE(RegistryStoreOwnsFile(folder.File("missing.reg")));
  EXPECT_TRUE(RegistryStoreOwnsFile(path + "-journal"));  // not there, but SQLite's name
  // A missing file has no inode to compare, so only its folder and name can identify it. For a
  // folder /tmp/abc this path is /tmp/abc/../abc/registry.db-journal, which leads to the same
  // folder by another spelling.
  EXPECT_TRUE(RegistryStoreOwnsFile(folder.Path() + "/../" + NameOf(folder.Path()) + "/registry.db-journal"));
  // Beginning with the database's name is not enough to count as one of its files.
  EXPECT_FALSE(RegistryStoreOwnsFile(path + "-other"));
  EXPECT_FALSE(RegistryStoreOwnsFile(folder.Path()));
  RegistryStoreClose();
  EXPECT_FALSE(RegistryStoreOwnsFile(path));
}

}  // namespace
