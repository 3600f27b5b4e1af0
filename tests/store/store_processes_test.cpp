// Several programs on one registry file, and programs killed mid-write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "tests/store/process_support.h"
#include "tests/store/store_test_support.h"
#include "tests/support/registry_fixture.h"

namespace {

// Lets separate processes work on one registry file and checks what each of them, and the file
// afterwards, shows. Children are started with Spawn, take turns with the parent through Signal
// where the order matters, and return a number that tells which step failed. The file is their
// only common data: the parent judges it through the store's own calls and, in some tests, through
// direct SQL. Other tests take the write lock with plain SQLite, kill a writer at varying moments,
// or follow the change stamp through a series of changes.
class StoreProcesses : public RegistryTest {};

std::u16string Number(int n) {
  std::u16string text;
  // Digits are ASCII, so each char can be widened as it is: 120 becomes u"120".
  for (const char c : std::to_string(n)) text += static_cast<char16_t>(c);
  return text;
}

void MakeEmptyRegistry(const std::string& path) {
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  RegistryStoreClose();
}

TEST_F(StoreProcesses, TwoProgramsWritingOneFileLoseNothing) {
  TempFolder folder;
  const std::string path = folder.File("registry.db");
  MakeEmptyRegistry(path);
  // A multiple of ten, so the last group commits at i = 119 and none is left open when the store
  // closes.
  constexpr int kKeys = 120;
  // One writes alone, the other in groups of ten, as an import does.
  const auto writer = [&path](char16_t who, bool grouped) {
    // who and grouped are copied because the outer call has returned by the time the child runs
    // this.
    return [&path, who, grouped] {
      if (RegistryStoreOpen(path, nullptr, 0).status != StoreOpenStatus::Ok) return 1;
      for (int i = 0; i < kKeys; ++i) {
        // A group opens at i = 0, 10, 20 and so on and commits at 9, 19, 29: twelve groups,
        // between which the other program can get its turn.
        if (grouped && i % 10 == 0) RegistryStoreBeginGroup();
        const std::u16string key = u"\\Shared\\" + std::u16string(1, who) + Number(i);
        if (PutValue(HKEY_LOCAL_MACHINE, key, u"N", DwordValue(i)) != ERROR_SUCCESS) return 2;
        if (grouped && i % 10 == 9) RegistryStoreCommitGroup();
      }
      RegistryStoreClose();
      return 0;
    };
  };
  const pid_t a = Spawn(writer(u'A', false));
  const pid_t b = Spawn(writer(u'B', true));
  EXPECT_EQ(ExitCode(a), 0);
  EXPECT_EQ(ExitCode(b), 0);

  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  // 2 * 120 = 240 keys; a group that was not saved would leave ten missing.
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Shared").size(), 2u * kKeys);
  for (const char16_t who : {u'A', u'B'}) {
    for (int i = 0; i < kKeys; ++i) {
      const std::u16string key = u"\\Shared\\" + std::u16string(1, who) + Number(i);
      ASSERT_EQ(ReadValue(HKEY_LOCAL_MACHINE, key, u"N"), DwordValue(i)) << Utf8(key);
    }
  }
}

TEST_F(StoreProcesses, OutsideAGroupEveryCallSeesWhatAnotherProgramCommitted) {
  TempFolder folder;
  const std::string path = folder.File("registry.db");
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Shared\\Old"), ERROR_SUCCESS);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Shared", u"Kept", DwordValue(1)), ERROR_SUCCESS);
  RegistryStoreClose();

  Signal go;
  Signal done;
  const pid_t other = Spawn([&] {
    // Holds the child back until the parent has read the old state; otherwise the parent might see
    // only the new one and the test would prove nothing about cached answers.
    if (!go.Wait()) return 1;
    if (RegistryStoreOpen(path, nullptr, 0).status != StoreOpenStatus::Ok) return 2;
    if (RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\Shared\\Old") != ERROR_SUCCESS) return 3;
    if (MakeKey(HKEY_LOCAL_MACHINE, u"\\Shared\\New") != ERROR_SUCCESS) return 4;
    ScopedKey shared;
    if (OpenKey(HKEY_LOCAL_MACHINE, u"\\Shared", &shared) != ERROR_SUCCESS) return 6;
    if (RegDeleteValueW(shared, u"Kept") != ERROR_SUCCESS) return 7;
    RegistryStoreClose();
    done.Give();
    return 0;
  });

  // This program reads everything once, so that the answers are cached.
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  // Opened before the other program's changes and used again after them, so an old handle has to
  // show the new state too.
  ScopedKey shared;
  ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"\\Shared", &shared), ERROR_SUCCESS);
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Shared"), std::vector<std::u16string>{u"Old"});
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Shared"), std::vector<std::u16string>{u"Kept"});
  WCHAR name[16];
  DWORD units = 16;
  ASSERT_EQ(RegEnumKeyExW(shared, 0, name, &units, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Shared\\Old"));

  go.Give();
  ASSERT_TRUE(done.Wait());
  EXPECT_EQ(ExitCode(other), 0);

  // The call takes the buffer size in units and puts the name's length there. After "Old" it holds
  // 3, too small for "New" with its terminator, so it is set to 16 before each call.
  units = 16;
  ASSERT_EQ(RegEnumKeyExW(shared, 0, name, &units, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(std::u16string(name, units), u"New");
  units = 16;
  // Index 1 must be past the end: the new key took the place of the deleted one and was not added
  // to a stale list.
  EXPECT_EQ(RegEnumKeyExW(shared, 1, name, &units, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
  DWORD subKeys = 0;
  // Starts at 9 so that the 0 expected below can only have been written by the call.
  DWORD values = 9;
  ASSERT_EQ(RegQueryInfoKeyW(shared, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                             &values, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 1u);
  EXPECT_EQ(values, 0u);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Shared\\Old"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Shared\\New"));
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Shared"), std::vector<std::u16string>{u"New"});
  EXPECT_TRUE(ValueNames(HKEY_LOCAL_MACHINE, u"\\Shared").empty());
}

// Another program takes the write lock, says so, holds it for holdMs and
// commits.
pid_t HoldWriteLock(const std::string& path, int holdMs, const Signal& locked) {
  // Uses SQLite directly, so the lock is held by a program that shares none of the store's own
  // code for groups.
  return Spawn([&path, holdMs, &locked] {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;
    // IMMEDIATE takes the write lock at once, whereas a plain BEGIN would take it only at the
    // first write. Nothing is written before the COMMIT, so the registry's content stays as it
    // was.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return 2;
    locked.Give();
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return 3;
    sqlite3_close_v2(db);
    return 0;
  });
}

TEST_F(StoreProcesses, AWriterWaitsOutAnotherProgramsLongGroup) {
  TempFolder folder;
  const std::string path = folder.File("registry.db");
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  Signal locked;
  // The default write wait has to be longer than these 6.5 seconds, or the MakeKey below gives up
  // instead of waiting.
  const pid_t other = HoldWriteLock(path, 6500, locked);
  // Without this wait MakeKey could run before the lock is taken and succeed without having waited
  // at all.
  ASSERT_TRUE(locked.Wait());
  EXPECT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\AfterTheWait"), ERROR_SUCCESS);
  EXPECT_EQ(ExitCode(other), 0);
  // Five rows are the new key and the four that a new registry has already; a write lost or done
  // twice while waiting would change the count.
  EXPECT_EQ(QueryFileInteger(path, "SELECT count(*) FROM registry_keys"), 5);
}

TEST_F(StoreProcesses, AWriterThatGivesUpSaysItWaitedForAnotherProgram) {
  TempFolder folder;
  const std::string path = folder.File("registry.db");
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  RegistryStoreSetWriteWait(200);
  Signal locked;
  // Held for 1500 ms against a wait of 200 ms, so the writer gives up long before the lock is
  // released, even on a slow machine.
  const pid_t other = HoldWriteLock(path, 1500, locked);
  ASSERT_TRUE(locked.Wait());
  EXPECT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\TooLate"), ERROR_WRITE_FAULT);
  const std::string why = RegistryStoreLastFailure();
  // Put back before the write of \InTime below, which should run with the usual wait.
  RegistryStoreSetWriteWait(kDefaultWriteWaitMs);
  EXPECT_NE(why.find("another program kept the registry busy for more than 200 milliseconds"),
            std::string::npos)
      << why;
  // Returns only when the other program has ended, so the lock is free for the next write.
  EXPECT_EQ(ExitCode(other), 0);
  // Once the other program is done, writing works again.
  EXPECT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\InTime"), ERROR_SUCCESS);
  // The refused write must not be kept and carried out later, when the lock is free.
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\TooLate"));
}

// 40 branches with 20 leaves each: 40 + 800 = 840 keys below the tree's own key.
constexpr int kTreeBranches = 40;
constexpr int kTreeLeaves = 20;
constexpr int kDataBytes = 20000;

StoredValue Pattern(int seed) {
  StoredValue value{REG_BINARY, std::vector<BYTE>(kDataBytes)};
  // The cast keeps the sum modulo 256: seed 1 gives 31, 38, 45 and so on, and at i = 33 the sum
  // 262 becomes 6. The data can thus be computed again from the seed alone, and neighbouring seeds
  // differ in each byte.
  for (int i = 0; i < kDataBytes; ++i) value.data[i] = static_cast<BYTE>(seed * 31 + i * 7);
  return value;
}

// Writes forever: a four-level key in one call, 20,000 bytes of data in
// one call, and now and then a tree of 840 keys in one group that one call
// then deletes.
int CrashWorkload(const std::string& path, int run) {
  if (RegistryStoreOpen(path, nullptr, 0).status != StoreOpenStatus::Ok) return 1;
  for (int round = 0;; ++round) {
    // Round 12 of run 3 gets 300012. Ids of different runs stay apart as long as a run has fewer
    // than 100000 rounds, so leftovers of earlier runs are not overwritten.
    const int id = run * 100000 + round;
    const std::u16string key = u"\\Crash\\K" + Number(id) + u"\\A\\B\\C";
    if (MakeKey(HKEY_LOCAL_MACHINE, key) != ERROR_SUCCESS) return 2;
    // A call of its own, so a kill between the two leaves the key without data, which the check
    // accepts.
    if (PutValue(HKEY_LOCAL_MACHINE, key, u"Data", Pattern(id)) != ERROR_SUCCESS) return 3;
    // Round 0 makes a tree as well, so even a run that is killed early can be caught inside a
    // group.
    if (round % 3 != 0) continue;
    const std::u16string tree = u"\\Crash\\Tree" + Number(id);
    RegistryStoreBeginGroup();
    for (int b = 0; b < kTreeBranches; ++b) {
      for (int l = 0; l < kTreeLeaves; ++l) {
        const std::u16string leaf = tree + u"\\B" + Number(b) + u"\\L" + Number(l);
        if (PutValue(HKEY_LOCAL_MACHINE, leaf, u"V", DwordValue(l)) != ERROR_SUCCESS) return 4;
      }
    }
    RegistryStoreCommitGroup();
    // The tree was committed just before, so a later check finds it only if the kill came before
    // this delete was complete; it must then still have all its keys.
    if (RegDeleteKeyW(HKEY_LOCAL_MACHINE, tree.c_str()) != ERROR_SUCCESS) return 5;
  }
}

// Checks that every operation of the workload is there whole or not at all.
void CheckWholeOrAbsent(int* keysSeen, int* treesSeen) {
  // Adds to the counters and does not reset them. A failed ASSERT in the loop ends the function,
  // leaving the remaining names unchecked.
  for (const std::u16string& name : SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Crash")) {
    SCOPED_TRACE(Utf8(name));
    const std::u16string path = u"\\Crash\\" + name;
    if (name[0] == u'K') {
      ++*keysSeen;
      EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, path), std::vector<std::u16string>{u"A"});
      EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, path + u"\\A"), std::vector<std::u16string>{u"B"});
      EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, path + u"\\A\\B"),
                std::vector<std::u16string>{u"C"});
      const auto data = ReadValue(HKEY_LOCAL_MACHINE, path + u"\\A\\B\\C", u"Data");
      // Missing data is allowed, as the key and its data are two operations; data that is present
      // must be complete.
      if (data.has_value()) {
        // The name carries the seed: K300012 gives 300012, from which the expected bytes are
        // computed again.
        EXPECT_EQ(*data, Pattern(std::stoi(Utf8(name.substr(1)))));
      }
    } else {
      ++*treesSeen;
      const auto branches = SubkeyNames(HKEY_LOCAL_MACHINE, path);
      // A committed tree has all 40 branches; fewer would mean that part of a group or part of a
      // delete had reached the file.
      ASSERT_EQ(branches.size(), std::size_t{kTreeBranches});
      for (const std::u16string& branch : branches) {
        const auto leaves = SubkeyNames(HKEY_LOCAL_MACHINE, path + u"\\" + branch);
        ASSERT_EQ(leaves.size(), std::size_t{kTreeLeaves});
        for (const std::u16string& leaf : leaves) {
          ASSERT_TRUE(ReadValue(HKEY_LOCAL_MACHINE, path + u"\\" + branch + u"\\" + leaf, u"V"));
        }
      }
    }
  }
}

TEST_F(StoreProcesses, AProgramKilledMidWriteLeavesEveryOperationWholeOrAbsent) {
  TempFolder folder;
  const std::string path = folder.File("registry.db");
  MakeEmptyRegistry(path);
  // The fixed seed gives the same delays on each run of the test with the same library; where in
  // the workload the kill lands still varies.
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> delayMs(5, 150);
  int keysSeen = 0;
  int treesSeen = 0;
  // All runs use one file, so each child opens what the killed one before it left behind.
  for (int run = 1; run <= 14; ++run) {
    SCOPED_TRACE(run);
    const pid_t child = Spawn([&path, run] { return CrashWorkload(path, run); });
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    ::kill(child, SIGKILL);
    // A killed child is reported as 128 + 9 = 137. A small number would be the step at which the
    // workload itself failed.
    ASSERT_EQ(ExitCode(child), 128 + SIGKILL) << "the workload stopped by itself";

    EXPECT_EQ(QueryFileText(path, "PRAGMA integrity_check"), "ok");
    // Counts keys whose parent row is gone; a parent of 0 marks a top key, which has none. A
    // half-done delete or creation could leave such rows where listing from the top does not reach
    // them.
    EXPECT_EQ(QueryFileInteger(path,
                               "SELECT count(*) FROM registry_keys AS k WHERE parent <> 0 "
                               "AND NOT EXISTS (SELECT 1 FROM registry_keys WHERE id = k.parent)"),
              0);
    // Likewise for values whose key no longer exists.
    EXPECT_EQ(QueryFileInteger(path,
                               "SELECT count(*) FROM registry_values AS v WHERE NOT EXISTS "
                               "(SELECT 1 FROM registry_keys WHERE id = v.key)"),
              0);
    const StoreOpenResult opened = RegistryStoreOpen(path, nullptr, 0);
    ASSERT_EQ(opened.status, StoreOpenStatus::Ok) << opened.message;
    // The file keeps the keys of earlier runs, so each check counts them all again and the last
    // one gives the total. treesSeen is not reset, so a tree that stays in the file is counted
    // once in each later run.
    keysSeen = 0;
    CheckWholeOrAbsent(&keysSeen, &treesSeen);
    RegistryStoreClose();
  }
  // Guards against a pass on an empty registry, where there would have been nothing to check.
  EXPECT_GT(keysSeen, 0) << "no workload got as far as its first write";
  RecordProperty("KeysWritten", keysSeen);
  RecordProperty("WholeTreesChecked", treesSeen);
}

}  // namespace

TEST_F(StoreProcesses, TheChangeStampMovesOnEveryChangeAndOnlyThen) {
  TempFolder folder;
  const std::string path = folder.File("registry.db");
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Shared", u"Kept", DwordValue(1)), ERROR_SUCCESS);
  // The stamp to compare with. It must not be 0, which is the answer when no store is open, as the
  // last line of this test checks.
  const std::uint64_t before = RegistryStoreChangeStamp();
  EXPECT_NE(before, 0u);

  // Reads change nothing.
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Shared"));
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Shared").size(), 1u);
  EXPECT_EQ(RegistryStoreChangeStamp(), before);

  struct Change {
    const char* what;
    std::function<void()> make;
  };
  // The order matters: the value is set before it is deleted, and the key deleted in the fourth
  // step is the one made in the first.
  const Change changes[] = {
      {"a key made", [] { MakeKey(HKEY_LOCAL_MACHINE, u"\\Shared\\New"); }},
      {"a value set", [] { PutValue(HKEY_LOCAL_MACHINE, u"\\Shared", u"Kept", DwordValue(2)); }},
      {"a value deleted",
       [] {
         ScopedKey shared;
         OpenKey(HKEY_LOCAL_MACHINE, u"\\Shared", &shared);
         RegDeleteValueW(shared, u"Kept");
       }},
      {"a key deleted", [] { RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\Shared\\New"); }},
      {"a group rolled back",
       [] {
         // The rollback leaves the content as it was, yet the stamp has to move.
         RegistryStoreBeginGroup();
         MakeKey(HKEY_LOCAL_MACHINE, u"\\Shared\\Gone");
         RegistryStoreRollbackGroup();
       }},
      {"another program's commit",
       [&path] {
         const pid_t other = Spawn([&path] {
           if (RegistryStoreOpen(path, nullptr, 0).status != StoreOpenStatus::Ok) return 1;
           const LONG made = MakeKey(HKEY_LOCAL_MACHINE, u"\\Shared\\Theirs");
           RegistryStoreClose();
           return made == ERROR_SUCCESS ? 0 : 2;
         });
         // Waits for the child to end, so its commit is in the file before the stamp is read; no
         // other store call of this program comes in between.
         EXPECT_EQ(ExitCode(other), 0);
       }},
      {"the store opened again",
       [&path] { ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok); }},
  };
  std::uint64_t last = before;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make();
    const std::uint64_t now = RegistryStoreChangeStamp();
    // Only a difference is required, not a larger number.
    EXPECT_NE(now, last);
    // A second reading with no change in between must give the same stamp, so asking for it does
    // not move it.
    EXPECT_EQ(RegistryStoreChangeStamp(), now);
    last = now;
  }
  RegistryStoreClose();
  EXPECT_EQ(RegistryStoreChangeStamp(), 0u);
}

// What a group learned of a key's values holds only while it writes: a
// value another program adds between two groups takes the next place, and
// this program's next value comes after it.
TEST_F(StoreProcesses, ValuesAddedByAnotherProgramBetweenTwoGroupsKeepTheirPlaces) {
  TempFolder folder;
  const std::string path = folder.File("registry.db");
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  ScopedKey key;
  // The handle stays open across both groups, so the second group writes through the same handle
  // as the first.
  ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"\\Shared", &key), ERROR_SUCCESS);
  RegistryStoreBeginGroup();
  // The temporary DwordValue lives until the end of the full expression, so the pointer into its
  // data is valid throughout the call; 4 is the size of a DWORD.
  ASSERT_EQ(RegSetValueExW(key, u"Mine1", 0, REG_DWORD, DwordValue(1).data.data(), 4), 0);
  RegistryStoreCommitGroup();

  const pid_t other = Spawn([&path] {
    if (RegistryStoreOpen(path, nullptr, 0).status != StoreOpenStatus::Ok) return 1;
    const LONG set = PutValue(HKEY_LOCAL_MACHINE, u"\\Shared", u"Theirs", DwordValue(2));
    RegistryStoreClose();
    return set == ERROR_SUCCESS ? 0 : 2;
  });
  // The other program can write because the first group is committed and its lock released; its
  // value must be in the file before the second group begins.
  ASSERT_EQ(ExitCode(other), 0);

  RegistryStoreBeginGroup();
  EXPECT_EQ(RegSetValueExW(key, u"Mine2", 0, REG_DWORD, DwordValue(3).data.data(), 4), 0);
  EXPECT_TRUE(RegistryStoreCommitGroup().saved);
  // With a place remembered from the first group, Mine2 would take the second place, which Theirs
  // has by now; it has to come third.
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Shared"),
            (std::vector<std::u16string>{u"Mine1", u"Theirs", u"Mine2"}));
}
