// Grouped writes: one transaction per group, invisible to other programs
// until committed, each operation still all-or-nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>

#include "tests/store/store_test_support.h"
#include "tests/support/registry_fixture.h"

namespace {

// Inserting a key or a value named "Boom" fails, as a full disk would.
const char kFailOnBoom[] =
    "CREATE TRIGGER fail_key BEFORE INSERT ON registry_keys WHEN NEW.name = x'42006f006f006d00' "
    "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;"
    "CREATE TRIGGER fail_value BEFORE INSERT ON registry_values WHEN NEW.name = "
    "x'42006f006f006d00' BEGIN SELECT RAISE(ABORT, 'injected failure'); END;";

// Counts the rows in the file and not what the store shows. The four roots are rows too, so a
// registry made without a seed starts at 4.
const char kCountKeys[] = "SELECT count(*) FROM registry_keys";

class StoreGroup : public RegistryTest {
 protected:
  // The registry is opened twice. The first time creates the tables, which must exist before
  // triggers can be put on them; the triggers are added while it is closed, and then it is opened
  // for the test.
  void SetUp() override {
    path_ = folder_.File("registry.db");
    ASSERT_EQ(RegistryStoreOpen(path_, nullptr, 0).status, StoreOpenStatus::Ok);
    RegistryStoreClose();
    ASSERT_EQ(ExecuteOnFile(path_, kFailOnBoom), SQLITE_OK);
    ASSERT_EQ(RegistryStoreOpen(path_, nullptr, 0).status, StoreOpenStatus::Ok);
  }
  TempFolder folder_;
  std::string path_;
};

TEST_F(StoreGroup, WritesStayInvisibleToOthersUntilTheGroupCommits) {
  // The count is read from the file as another program would read it, so it tells what has been
  // committed.
  const std::int64_t before = QueryFileInteger(path_, kCountKeys);
  RegistryStoreBeginGroup();
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Imported\\A", u"V", DwordValue(1)), 0);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Imported\\B", u"V", DwordValue(2)), 0);
  // This program reads its own group's writes.
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Imported\\B", u"V"), DwordValue(2));
  EXPECT_EQ(QueryFileInteger(path_, kCountKeys), before);
  RegistryStoreCommitGroup();
  // Three new rows: Imported, A and B. The two values are in another table and do not count.
  EXPECT_EQ(QueryFileInteger(path_, kCountKeys), before + 3);
  // Out of the group every write commits at once.
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Alone"), ERROR_SUCCESS);
  EXPECT_EQ(QueryFileInteger(path_, kCountKeys), before + 4);
}

TEST_F(StoreGroup, AGroupHoldsTheWriteLockOnlyFromItsFirstWriteToItsCommit) {
  RegistryStoreBeginGroup();
  // Reading within the group must not take the write lock, which the next line checks by getting
  // the lock itself.
  EXPECT_TRUE(SubkeyNames(HKEY_LOCAL_MACHINE, u"").empty());
  EXPECT_EQ(TryWriteLock(path_), SQLITE_OK);
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Held"), ERROR_SUCCESS);
  // From the first write on, other programs that want to write must wait, so a group should not
  // stay open longer than needed.
  EXPECT_EQ(TryWriteLock(path_), SQLITE_BUSY);
  RegistryStoreCommitGroup();
  EXPECT_EQ(TryWriteLock(path_), SQLITE_OK);
  // As the program does when it goes idle: commit, then start a new group.
  RegistryStoreBeginGroup();
  // Beginning a group takes no lock by itself.
  EXPECT_EQ(TryWriteLock(path_), SQLITE_OK);
  RegistryStoreCommitGroup();
  // No group is open any more at this point. A commit without one must do no harm.
  RegistryStoreCommitGroup();
}

TEST_F(StoreGroup, AFailedOperationInAGroupUndoesOnlyItself) {
  RegistryStoreBeginGroup();
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\First", u"V", DwordValue(1)), 0);
  // Partial and Deeper can be inserted before Boom fails. Both must go again, while First, written
  // earlier in the same group, stays.
  EXPECT_NE(MakeKey(HKEY_LOCAL_MACHINE, u"\\Partial\\Deeper\\Boom"), ERROR_SUCCESS);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Partial"));
  // The failure hits a value this time, in a key that already holds one. V must survive it.
  EXPECT_NE(PutValue(HKEY_LOCAL_MACHINE, u"\\First", u"Boom", DwordValue(2)), ERROR_SUCCESS);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Second", u"V", DwordValue(3)), 0);
  RegistryStoreCommitGroup();
  // Closing and opening again makes sure that the lists below come from the file and not from
  // anything kept in memory.
  RegistryStoreClose();

  ASSERT_EQ(RegistryStoreOpen(path_, nullptr, 0).status, StoreOpenStatus::Ok);
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u""),
            (std::vector<std::u16string>{u"First", u"Second"}));
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\First"), std::vector<std::u16string>{u"V"});
}

// Inside a group the store remembers the key it last wrote a value to and
// the next place in it; every way that key or its places can change under
// that memory must be noticed.
TEST_F(StoreGroup, ValuesWrittenInARowKeepTheirOrderAndNoticeTheirKeyGoing) {
  RegistryStoreBeginGroup();
  ScopedKey key;
  ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"\\Run", &key), ERROR_SUCCESS);
  for (const char16_t* name : {u"A", u"B", u"C"}) {
    ASSERT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, DwordValue(1).data.data(), 4), 0);
  }
  // Replaced, deleted and failed writes leave the order of the rest alone.
  ASSERT_EQ(RegSetValueExW(key, u"a", 0, REG_DWORD, DwordValue(2).data.data(), 4), 0);
  // Deletes the last value, so the next place in the key is no longer what it was when C was
  // written.
  ASSERT_EQ(RegDeleteValueW(key, u"C"), ERROR_SUCCESS);
  EXPECT_NE(RegSetValueExW(key, u"Boom", 0, REG_DWORD, DwordValue(3).data.data(), 4), 0);
  ASSERT_EQ(RegSetValueExW(key, u"D", 0, REG_DWORD, DwordValue(4).data.data(), 4), 0);
  // A write to another key in between, so the next write to Run has to find its place afresh.
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Other", u"X", DwordValue(5)), 0);
  ASSERT_EQ(RegSetValueExW(key, u"C", 0, REG_DWORD, DwordValue(6).data.data(), 4), 0);
  // C was deleted and then written last, so it comes after D. A kept its place and its spelling,
  // and Boom left no gap or trace.
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Run"),
            (std::vector<std::u16string>{u"A", u"B", u"D", u"C"}));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Run", u"A"), DwordValue(2));

  // The key deleted, through another handle: writes through this one fail.
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\Run"), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(key, u"E", 0, REG_DWORD, DwordValue(7).data.data(), 4),
            ERROR_KEY_DELETED);
  RegistryStoreCommitGroup();

  // A key made in a group that is rolled back is gone for a handle kept
  // across the rollback.
  RegistryStoreBeginGroup();
  ScopedKey gone;
  ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"\\Gone", &gone), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(gone, u"V", 0, REG_DWORD, DwordValue(1).data.data(), 4), 0);
  RegistryStoreRollbackGroup();
  // The handle is used in a new group, where the key remembered from the group rolled back must no
  // longer count as present.
  RegistryStoreBeginGroup();
  EXPECT_EQ(RegSetValueExW(gone, u"W", 0, REG_DWORD, DwordValue(1).data.data(), 4),
            ERROR_KEY_DELETED);
  RegistryStoreCommitGroup();
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Gone"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Run"));
}

TEST_F(StoreGroup, AFailedOperationOutsideAGroupLeavesNothingHalfDone) {
  EXPECT_NE(MakeKey(HKEY_LOCAL_MACHINE, u"\\Partial\\Deeper\\Boom"), ERROR_SUCCESS);
  EXPECT_TRUE(SubkeyNames(HKEY_LOCAL_MACHINE, u"").empty());
  // Only the four roots, so no half-made path was committed.
  EXPECT_EQ(QueryFileInteger(path_, kCountKeys), 4);
  // The store goes on working.
  EXPECT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Partial\\Deeper\\Fine"), ERROR_SUCCESS);
  // The roots and Partial, Deeper and Fine, so the failed attempt left no rows that would be
  // counted twice.
  EXPECT_EQ(QueryFileInteger(path_, kCountKeys), 7);
}

// Another program adds the key out below HKEY_LOCAL_MACHINE.
const char kOutsideWrite[] =
    "INSERT INTO registry_keys(parent, folded, name, id) VALUES(3, x'006f00750074', "
    "x'6f0075007400', (SELECT next FROM registry_key_ids));"
    "UPDATE registry_key_ids SET next = next + 1";

TEST_F(StoreGroup, AnotherProgramWritingDuringAGroupDoesNotMakeItsWritesFail) {
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Mine"), ERROR_SUCCESS);
  RegistryStoreBeginGroup();
  // This read has to come first. In WAL mode SQLite refuses to turn a read transaction into a
  // writing one after another connection has committed. If the group kept a snapshot from here on,
  // the write below would fail.
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u""), std::vector<std::u16string>{u"Mine"});
  ASSERT_EQ(ExecuteOnFile(path_, kOutsideWrite), SQLITE_OK);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Mine", u"V", DwordValue(1)), ERROR_SUCCESS);
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u""), (std::vector<std::u16string>{u"Mine", u"out"}));
  RegistryStoreCommitGroup();
  // Seen after the group too, by a handle that read the list before.
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u""), (std::vector<std::u16string>{u"Mine", u"out"}));
  // The value was written exactly once, in spite of the outside write in between.
  EXPECT_EQ(QueryFileInteger(path_, "SELECT count(*) FROM registry_values"), 1);
}

TEST_F(StoreGroup, AGroupSeesOtherProgramsWritesAfterItGoesIdle) {
  RegistryStoreBeginGroup();
  EXPECT_TRUE(SubkeyNames(HKEY_LOCAL_MACHINE, u"").empty());
  ASSERT_EQ(ExecuteOnFile(path_, kOutsideWrite), SQLITE_OK);
  // Nothing was written in this group, yet ending it and beginning another must give a fresh view
  // of the file.
  RegistryStoreCommitGroup();
  RegistryStoreBeginGroup();
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u""), std::vector<std::u16string>{u"out"});
  RegistryStoreCommitGroup();
}

TEST_F(StoreGroup, AnotherProgramsChangesAreSeenByNewHandles) {
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Shared\\Old"), ERROR_SUCCESS);
  ScopedKey shared;
  ScopedKey old;
  ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"\\Shared", &shared), ERROR_SUCCESS);
  ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"\\Shared\\Old", &old), ERROR_SUCCESS);
  // Both handles are open and the list has been read before the file changes. The change then goes
  // round the store, which can learn of it only from the file.
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Shared"), std::vector<std::u16string>{u"Old"});
  // Another program deletes the key and its parent gets a new subkey.
  ASSERT_EQ(ExecuteOnFile(path_,
                          "DELETE FROM registry_keys WHERE name = x'4f006c006400';"
                          "INSERT INTO registry_keys(parent, folded, name, id) SELECT id, "
                          "x'006e00650077', x'4e0065007700', (SELECT next FROM registry_key_ids) "
                          "FROM registry_keys WHERE name = x'530068006100720065006400';"
                          "UPDATE registry_key_ids SET next = next + 1"),
            SQLITE_OK);
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Shared"), std::vector<std::u16string>{u"New"});
  WCHAR name[8];
  DWORD units = 8;
  // The handle opened before the change must show the new list too, not only one opened
  // afterwards.
  ASSERT_EQ(RegEnumKeyExW(shared, 0, name, &units, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(std::u16string(name, units), u"New");
  // The key behind this handle was deleted by the other program. Writing through it must fail and
  // must not create the key again or write to New.
  EXPECT_EQ(RegSetValueExW(old, u"V", 0, REG_DWORD, DwordValue(1).data.data(), 4),
            ERROR_KEY_DELETED);
}

TEST_F(StoreGroup, AFailedCommitSaysWhyAndKeepsNoneOfTheGroup) {
  const std::int64_t before = QueryFileInteger(path_, kCountKeys);
  // Made outside the group and therefore committed at once. It is the one key that counts in
  // before + 1 after the group has failed.
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Listed"), ERROR_SUCCESS);
  ScopedKey made;
  RegistryStoreBeginGroup();
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Lost\\A", u"V", DwordValue(1)), 0);
  ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"\\Lost\\B", &made), ERROR_SUCCESS);
  // Reading the list here means that a list showing Lost was built during the group. It must not
  // be used again after the commit fails.
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u""), (std::vector<std::u16string>{u"Listed", u"Lost"}));
  RegistryStoreFailNextCommit();
  const GroupCommit commit = RegistryStoreCommitGroup();
  EXPECT_FALSE(commit.saved);
  EXPECT_EQ(commit.reason, "the disk is full");
  // Nothing of the group is in the file, nor shown by this program.
  EXPECT_EQ(QueryFileInteger(path_, kCountKeys), before + 1);
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u""), std::vector<std::u16string>{u"Listed"});
  // The handle stayed open, but its key belonged to the group that was lost.
  EXPECT_EQ(RegSetValueExW(made, u"V", 0, REG_DWORD, DwordValue(2).data.data(), 4),
            ERROR_KEY_DELETED);
  // The next group is saved.
  RegistryStoreBeginGroup();
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Next"), ERROR_SUCCESS);
  const GroupCommit next = RegistryStoreCommitGroup();
  EXPECT_TRUE(next.saved) << next.reason;
  EXPECT_TRUE(next.reason.empty());
  EXPECT_EQ(QueryFileInteger(path_, kCountKeys), before + 2);
}

TEST_F(StoreGroup, ACommitThatTheDiskRefusesIsReported) {
  RegistryStoreBeginGroup();
  // Two mebibytes, so the commit needs far more room in the log than the limit set below allows.
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Big", u"V",
                     StoredValue{REG_BINARY, std::vector<BYTE>(2u << 20, 0x5A)}),
            ERROR_SUCCESS);
  // The file system lets no file grow any further, as a full disk would.
  struct stat wal {};
  // The log is measured after the write, because some of the group's pages may already be in it.
  ASSERT_EQ(::stat((path_ + "-wal").c_str(), &wal), 0);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit tight = saved;
  // Leaves room for 4096 more bytes. Only the soft limit is lowered, so the old one can be
  // restored without special rights.
  tight.rlim_cur = static_cast<rlim_t>(wal.st_size) + 4096;
  // A write beyond the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored the write fails with an error instead, and the store can report it.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  const GroupCommit commit = RegistryStoreCommitGroup();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);
  // The limit and the handler are back in place before any check, so a failing one does not leave
  // them behind for other tests.
  EXPECT_FALSE(commit.saved);
  EXPECT_NE(commit.reason.find("could not be written"), std::string::npos) << commit.reason;
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Big"));
  // Closing must not bring the lost group back. The file is counted afterwards and holds no value.
  RegistryStoreClose();
  EXPECT_EQ(QueryFileInteger(path_, "SELECT count(*) FROM registry_values"), 0);
}

TEST_F(StoreGroup, ARolledBackGroupLeavesNothingBehind) {
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Kept", u"V", DwordValue(1)), 0);
  // Reads the list before the group, so the store may hold one from before the changes and must
  // still answer rightly after the rollback.
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u""), std::vector<std::u16string>{u"Kept"});
  RegistryStoreBeginGroup();
  // The group makes every kind of change: it replaces a value, adds one, makes a key and finally
  // deletes the key with both values. The rollback must bring back V with its old data 1 and not
  // the 2 written before the deletion.
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Kept", u"V", DwordValue(2)), 0);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Kept", u"W", DwordValue(3)), 0);
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Dropped"), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\Kept"), ERROR_SUCCESS);
  RegistryStoreRollbackGroup();
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u""), std::vector<std::u16string>{u"Kept"});
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Kept"), std::vector<std::u16string>{u"V"});
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Kept", u"V"), DwordValue(1));
  // The rollback must release the write lock just as a commit does.
  EXPECT_EQ(TryWriteLock(path_), SQLITE_OK);
  // Out of the group again: the next write commits at once.
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\After"), ERROR_SUCCESS);
  // Four roots, Kept and After. Dropped never reached the file.
  EXPECT_EQ(QueryFileInteger(path_, kCountKeys), 6);
}

}  // namespace
