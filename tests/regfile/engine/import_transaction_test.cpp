// An import is one transaction: a program killed in the middle of one
// leaves the registry as it was before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/registry.h"
#include "platform/registry_store.h"
#include "regfile/engine/reg_import.h"
#include "tests/regfile/engine/regfile_test_support.h"
#include "tests/support/registry_fixture.h"

namespace {

class ImportTransaction : public RegistryTest {};

constexpr int kKeys = 3000;
constexpr int kValuesPerKey = 8;

// A file that adds many keys and, at its end, replaces a value that was
// there before.
std::string LargeImport() {
  std::string text = "Windows Registry Editor Version 5.00\n";
  for (int k = 0; k < kKeys; ++k) {
    text += "\n[HKEY_LOCAL_MACHINE\\Imported\\Key" + std::to_string(k) + "]\n";
    for (int v = 0; v < kValuesPerKey; ++v) {
      text += "\"Value" + std::to_string(v) + "\" = REG_SZ: some text of key " +
              std::to_string(k) + "\n";
    }
    text += "\"Blob\" = REG_BINARY: 00,01,02,03,04,05,06,07,08,09\n\n";
  }
  text += "[HKEY_LOCAL_MACHINE\\Before]\n\"Keep\" = REG_BINARY: ff\n\n";
  return text;
}

enum class State { Before, Complete, Mixed };

State RegistryState() {
  const bool imported = KeyExists(HKEY_LOCAL_MACHINE, u"\\Imported");
  const std::optional<StoredValue> keep = ReadValue(HKEY_LOCAL_MACHINE, u"\\Before", u"Keep");
  const StoredValue before{REG_BINARY, {1, 2}};
  if (!imported && keep == before) return State::Before;
  if (imported && SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Imported").size() == kKeys &&
      keep == StoredValue{REG_BINARY, {0xff}}) {
    return State::Complete;
  }
  return State::Mixed;
}

TEST_F(ImportTransaction, KilledMidwayLeavesTheRegistryAsBefore) {
  ScratchFolder folder;
  const std::string registry = folder.File("registry.db");
  const std::string file = folder.File("large.reg");
  WriteFileBytes(file, LargeImport());
  const std::u16string fileName(file.begin(), file.end());

  const RegistrySeed seed[] = {{u"HKEY_LOCAL_MACHINE\\Before", u"Keep", REG_BINARY, u"0102", 0}};
  ASSERT_EQ(RegistryStoreOpen(registry, seed, 1).status, StoreOpenStatus::Ok);
  ASSERT_EQ(RegistryState(), State::Before);
  RegistryStoreClose();

  const auto startImport = [&]() {
    const pid_t child = ::fork();
    if (child == 0) {
      if (RegistryStoreOpen(registry, nullptr, 0).status != StoreOpenStatus::Ok) ::_exit(1);
      const ImportOutcome outcome = ImportRegistryFile(fileName.c_str());
      RegistryStoreClose();
      ::_exit(outcome.status == ImportStatus::Ok ? 0 : 2);
    }
    return child;
  };
  // Looks at the registry after a run and, when the import is there, puts
  // it back as it was for the next run.
  const auto checkAndRestore = [&](bool killedMidway) {
    ASSERT_EQ(RegistryStoreOpen(registry, nullptr, 0).status, StoreOpenStatus::Ok);
    const State state = RegistryState();
    if (killedMidway) {
      EXPECT_NE(state, State::Mixed);
    } else {
      EXPECT_EQ(state, State::Complete);
    }
    if (state != State::Before) {
      ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Imported"), ERROR_SUCCESS);
      ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Before", u"Keep", {REG_BINARY, {1, 2}}),
                ERROR_SUCCESS);
    }
    RegistryStoreClose();
  };

  // One whole import, timed; the kills then land at fractions of its time.
  const auto started = std::chrono::steady_clock::now();
  const pid_t timed = startImport();
  int status = 0;
  ::waitpid(timed, &status, 0);
  const auto whole = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  checkAndRestore(false);

  int killed = 0;
  for (const double fraction : {0.3, 0.5, 0.7, 0.9}) {
    SCOPED_TRACE(fraction);
    const pid_t child = startImport();
    std::this_thread::sleep_for(
        std::chrono::duration_cast<std::chrono::microseconds>(whole * fraction));
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) ++killed;
    checkAndRestore(WIFSIGNALED(status));
  }
  EXPECT_GE(killed, 2) << "the import ended before most kills";
}

// A commit that fails keeps none of the import and says why.
TEST_F(ImportTransaction, FailedCommitKeepsNothing) {
  OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\Before", u"Keep", REG_BINARY, u"0102", 0}});
  const std::string text = LargeImport();
  RegistryStoreFailNextCommit();
  const ImportOutcome outcome =
      ImportRegistryText(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  EXPECT_EQ(outcome.status, ImportStatus::Failed);
  EXPECT_FALSE(outcome.reason.empty());
  EXPECT_EQ(RegistryState(), State::Before);
}

}  // namespace
