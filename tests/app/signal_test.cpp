// SIGTERM, SIGHUP and SIGINT end the editor as File > Exit does: status 0,
// the registry closed; the action in progress kept when no modal window is
// open, rolled back when one is.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/registry_store.h"
#include "tests/support/child_process.h"
#include "tests/support/registry_fixture.h"

namespace {

namespace fs = std::filesystem;

class EditorSignals : public RegistryTest {
 protected:
  EditorSignals() {
    char pattern[] = "/tmp/hivepad-signals-XXXXXX";
    root_ = ::mkdtemp(pattern);
    fs::create_directory(root_ / "run");
    fs::permissions(root_ / "run", fs::perms::owner_all, fs::perm_options::replace);
  }
  ~EditorSignals() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  std::string Registry() const { return (root_ / "registry.db").string(); }
  std::string File(const char* name) const { return (root_ / name).string(); }
  // A runtime folder of its own, so that no other test's editor is seen
  // as a running copy.
  std::vector<std::string> Environment() const {
    return {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + (root_ / "run").string()};
  }

  // A new registry holding one key.
  void MakeRegistry() {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(Registry() + suffix);
    ASSERT_EQ(RegistryStoreOpen(Registry(), nullptr, 0).status, StoreOpenStatus::Ok);
    ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Before"), ERROR_SUCCESS);
    RegistryStoreClose();
  }

  // Starts the program, sends the signal once it catches signals, and
  // returns its exit code.
  int RunUntilSignal(const std::string& program, const std::vector<std::string>& args,
                     int number) {
    const pid_t child = StartProgram(program, args, Environment(), File("out"), File("err"));
    if (child <= 0) return -2;
    if (!WaitUntilCatchingSignals(child, 20000)) {
      WaitForExit(child, 0);
      return -3;
    }
    ::kill(child, number);
    return WaitForExit(child, 20000);
  }

  // A registry closed by its last program has no write-ahead log left.
  bool ClosedCleanly() const { return !fs::exists(Registry() + "-wal"); }

 private:
  fs::path root_;
};

TEST_F(EditorSignals, EachSignalEndsTheEditorAsExitDoes) {
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(number);
    MakeRegistry();
    EXPECT_EQ(RunUntilSignal(HIVEPAD_BINARY, {"--registry", Registry(), "--screen", "240x320"},
                             number),
              0)
        << "stderr: " << ReadFileText(File("err"));
    EXPECT_TRUE(ClosedCleanly());
    ASSERT_EQ(RegistryStoreOpen(Registry(), nullptr, 0).status, StoreOpenStatus::Ok);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Before"));
    RegistryStoreClose();
  }
}

TEST_F(EditorSignals, TheActionInProgressIsKeptOnlyWhenNoModalWindowIsOpen) {
  struct Case {
    const char* mode;
    bool kept;
  };
  for (const Case& c : {Case{"idle", true}, Case{"modal", false}}) {
    SCOPED_TRACE(c.mode);
    MakeRegistry();
    EXPECT_EQ(RunUntilSignal(SIGNAL_HELPER, {Registry(), c.mode}, SIGTERM), 0)
        << "stderr: " << ReadFileText(File("err"));
    EXPECT_TRUE(ClosedCleanly());
    ASSERT_EQ(RegistryStoreOpen(Registry(), nullptr, 0).status, StoreOpenStatus::Ok);
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Signal", u"Pending").has_value(), c.kept);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Before"));
    RegistryStoreClose();
  }
}

}  // namespace
