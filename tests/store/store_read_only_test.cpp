// A registry that the user may only read: opened for reading only, it is
// read in full and never written; where SQLite cannot read it without
// writing, the store says so. The checks run in a child process as an
// ordinary user, since the tests may run as root, who ignores file modes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/store/store_test_support.h"
#include "tests/support/child_process.h"
#include "tests/support/failing_disk.h"
#include "tests/support/registry_fixture.h"

namespace {

class StoreReadOnly : public RegistryTest {
 protected:
  void SetUp() override {
    path_ = folder_.File("registry.db");
    ASSERT_EQ(RegistryStoreOpen(path_, nullptr, 0).status, StoreOpenStatus::Ok);
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm", u"Name", SzValue(u"text")), 0);
  }
  void TearDown() override {
    ::chmod(folder_.Path().c_str(), 0700);
    RegistryTest::TearDown();
  }
  // The registry's files and folder in these modes.
  void SetModes(mode_t file, mode_t folder) {
    for (const char* suffix : {"", "-wal", "-shm"}) ::chmod((path_ + suffix).c_str(), file);
    ASSERT_EQ(::chmod(folder_.Path().c_str(), folder), 0);
  }

  TempFolder folder_;
  std::string path_;
};

// In the child: 0 when the registry opens for reading only, is read, and
// refuses a write; the number of the first check that failed otherwise.
int ReadButNeverWrite(const std::string& path) {
  const StoreOpenResult opened = RegistryStoreOpenForReading(path, nullptr, 0);
  if (opened.status != StoreOpenStatus::Ok) return 10;
  if (!RegistryStoreReadOnly()) return 11;
  if (ReadValue(HKEY_LOCAL_MACHINE, u"\\Comm", u"Name") != SzValue(u"text")) return 12;
  if (PutValue(HKEY_LOCAL_MACHINE, u"\\Comm", u"New", DwordValue(1)) != ERROR_ACCESS_DENIED) {
    return 13;
  }
  if (MakeKey(HKEY_LOCAL_MACHINE, u"\\Other") == ERROR_SUCCESS) return 14;
  if (ReadValue(HKEY_LOCAL_MACHINE, u"\\Comm", u"New").has_value()) return 15;
  RegistryStoreClose();
  return 0;
}

TEST_F(StoreReadOnly, AReadOnlyFileInAWritableFolderIsReadAndNeverWritten) {
  RegistryStoreClose();
  const std::string before = ReadWholeFile(path_);
  SetModes(0444, 0777);
  // Opened for writing, it is refused as read-only, as before.
  EXPECT_EQ(RunAsOrdinaryUser(
                [this] { return static_cast<int>(RegistryStoreOpen(path_, nullptr, 0).status); }),
            static_cast<int>(StoreOpenStatus::ReadOnly));
  EXPECT_EQ(RunAsOrdinaryUser([this] { return ReadButNeverWrite(path_); }), 0);
  EXPECT_EQ(ReadWholeFile(path_), before);
}

TEST_F(StoreReadOnly, ARegistryInUseInAReadOnlyFolderIsRead) {
  // This program keeps the registry open, so its log and shared memory
  // exist: a reader needs to make neither.
  ASSERT_TRUE(std::filesystem::exists(path_ + "-shm"));
  SetModes(0444, 0555);
  EXPECT_EQ(RunAsOrdinaryUser([this] { return ReadButNeverWrite(path_); }), 0);
  // The writer goes on writing, and a reader sees it.
  ::chmod(path_.c_str(), 0644);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm", u"Later", DwordValue(2)), 0);
  EXPECT_EQ(RunAsOrdinaryUser([this] {
              if (RegistryStoreOpenForReading(path_, nullptr, 0).status != StoreOpenStatus::Ok) {
                return 1;
              }
              return ReadValue(HKEY_LOCAL_MACHINE, u"\\Comm", u"Later") == DwordValue(2) ? 0 : 2;
            }),
            0);
}

TEST_F(StoreReadOnly, ALogThatCannotBeMadeIsNamedPlainly) {
  RegistryStoreClose();  // the log and its shared memory go with the last user
  ASSERT_FALSE(std::filesystem::exists(path_ + "-shm"));
  const std::string before = ReadWholeFile(path_);
  SetModes(0444, 0555);
  EXPECT_EQ(RunAsOrdinaryUser([this] {
              const StoreOpenResult opened = RegistryStoreOpenForReading(path_, nullptr, 0);
              if (opened.status != StoreOpenStatus::ReadOnly) return 1;
              if (opened.message.find(path_ + "-shm") == std::string::npos) return 2;
              if (opened.message.find("folder is read-only") == std::string::npos) return 3;
              return 0;
            }),
            0);
  EXPECT_EQ(ReadWholeFile(path_), before);
}

TEST_F(StoreReadOnly, AMissingRegistryIsCreatedThenOpenedForReading) {
  const std::string fresh = folder_.File("fresh.db");
  const StoreOpenResult opened = RegistryStoreOpenForReading(fresh, nullptr, 0);
  ASSERT_EQ(opened.status, StoreOpenStatus::Ok) << opened.message;
  EXPECT_TRUE(opened.created);
  EXPECT_TRUE(RegistryStoreReadOnly());
  EXPECT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\New"), ERROR_ACCESS_DENIED);
  // Opening for writing again ends the read-only state.
  ASSERT_EQ(RegistryStoreOpen(fresh, nullptr, 0).status, StoreOpenStatus::Ok);
  EXPECT_FALSE(RegistryStoreReadOnly());
  EXPECT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\New"), ERROR_SUCCESS);
}

// Opening on a full disk names the cause instead of "disk I/O error".
TEST_F(StoreReadOnly, OpeningOnAFullDiskSaysTheDiskIsFull) {
  RegistryStoreClose();
  failing_disk::Install();
  for (const bool forReading : {false, true}) {
    SCOPED_TRACE(forReading ? "for reading" : "for writing");
    failing_disk::FailSharedMemory(-1);
    const StoreOpenResult opened = forReading ? RegistryStoreOpenForReading(path_, nullptr, 0)
                                              : RegistryStoreOpen(path_, nullptr, 0);
    failing_disk::Heal();
    EXPECT_EQ(opened.status, StoreOpenStatus::CannotOpen);
    EXPECT_NE(opened.message.find("the disk is full"), std::string::npos) << opened.message;
    EXPECT_NE(opened.message.find(path_), std::string::npos) << opened.message;
  }
  EXPECT_EQ(RegistryStoreOpen(path_, nullptr, 0).status, StoreOpenStatus::Ok);
}

TEST_F(StoreReadOnly, TheRegistryRenamedWhileOpenIsStillItsOwn) {
  const std::string moved = folder_.File("moved.db");
  ASSERT_TRUE(std::filesystem::exists(path_ + "-wal"));
  std::filesystem::rename(path_, moved);
  std::filesystem::rename(path_ + "-wal", folder_.File("moved-log"));
  std::filesystem::rename(path_ + "-shm", folder_.File("moved-index"));
  WriteWholeFile(path_, "a new file under the old name");
  EXPECT_TRUE(RegistryStoreOwnsFile(moved));
  EXPECT_TRUE(RegistryStoreOwnsFile(folder_.File("moved-log")));
  EXPECT_TRUE(RegistryStoreOwnsFile(folder_.File("moved-index")));
  WriteWholeFile(folder_.File("other.reg"), "x");
  EXPECT_FALSE(RegistryStoreOwnsFile(folder_.File("other.reg")));
}

}  // namespace
