// Commits that the disk fails: what the store reports is what any later
// reader of the file sees, also one that opens it after a crash.
#include <gtest/gtest.h>

#include <string>

#include "tests/store/store_test_support.h"
#include "tests/support/failing_disk.h"
#include "tests/support/registry_fixture.h"

namespace {

const char kCountKeys[] = "SELECT count(*) FROM registry_keys";

class StoreCommitFault : public RegistryTest {
 protected:
  void SetUp() override {
    failing_disk::Install();
    path_ = folder_.File("registry.db");
    ASSERT_EQ(RegistryStoreOpen(path_, nullptr, 0).status, StoreOpenStatus::Ok);
    ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Kept"), ERROR_SUCCESS);
  }
  void TearDown() override {
    failing_disk::Heal();
    RegistryTest::TearDown();
  }

  std::int64_t KeysAfterCrash() { return failing_disk::QueryAfterCrash(path_, kCountKeys); }

  TempFolder folder_;
  std::string path_;
};

struct DiskFault {
  const char* what;
  int syncsToFail;
  int writesToFail;
  const char* cause;
};

const DiskFault kDiskFaults[] = {
    {"one sync of the log fails", 1, 0, "input/output error"},
    {"every sync of the log fails", -1, 0, "input/output error"},
    {"the disk is full", 0, -1, "the disk is full"},
};

TEST_F(StoreCommitFault, AFailedGroupCommitNeverComesBack) {
  const std::int64_t before = KeysAfterCrash();
  for (const DiskFault& fault : kDiskFaults) {
    SCOPED_TRACE(fault.what);
    RegistryStoreBeginGroup();
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Lost\\Deeper", u"V", DwordValue(7)), 0);
    const int faultsBefore = failing_disk::FailedSyncs() + failing_disk::FailedWrites();
    failing_disk::FailLogSyncs(fault.syncsToFail);
    failing_disk::FailLogWrites(fault.writesToFail);
    const GroupCommit commit = RegistryStoreCommitGroup();
    EXPECT_GT(failing_disk::FailedSyncs() + failing_disk::FailedWrites(), faultsBefore);
    EXPECT_FALSE(commit.saved);
    EXPECT_NE(commit.reason.find(fault.cause), std::string::npos) << commit.reason;
    // The report is plain: the store made sure the change is gone.
    EXPECT_EQ(commit.reason.find("may still appear"), std::string::npos) << commit.reason;
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Lost"));
    EXPECT_EQ(KeysAfterCrash(), before);
    failing_disk::Heal();
    EXPECT_EQ(KeysAfterCrash(), before);
  }
  // A commit that succeeds is seen after a crash: the look above is real.
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Saved"), ERROR_SUCCESS);
  EXPECT_EQ(KeysAfterCrash(), before + 1);
}

TEST_F(StoreCommitFault, AFailedSingleWriteNeverComesBack) {
  const std::int64_t before = KeysAfterCrash();
  failing_disk::FailLogSyncs(1);
  EXPECT_NE(MakeKey(HKEY_LOCAL_MACHINE, u"\\Lost"), ERROR_SUCCESS);
  EXPECT_NE(RegistryStoreLastFailure().find("input/output error"), std::string::npos)
      << RegistryStoreLastFailure();
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Lost"));
  EXPECT_EQ(KeysAfterCrash(), before);
  // The store goes on writing.
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Saved"), ERROR_SUCCESS);
  EXPECT_EQ(KeysAfterCrash(), before + 1);
}

}  // namespace
