// Runs hivepad-reg in-process on a registry file of the test's own, with
// the output streams pointed at buffers.
//
//   TEST_F(CliTest, ...) {
//     Seed({{u"HKEY_LOCAL_MACHINE\\Comm", u"Name", REG_SZ, u"text", 0}});
//     const CliRun run = Run({"query", "HKLM\\Comm"});
//     EXPECT_EQ(run.code, 0);
//   }
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/registry_store.h"
#include "tests/support/registry_fixture.h"

struct CliRun {
  int code = -1;
  std::string out;
  std::string err;
};

class CliTest : public ::testing::Test {
 protected:
  CliTest();
  ~CliTest() override;

  // Makes the test's registry file (empty roots) and adds the entries.
  void Seed(std::initializer_list<RegistrySeed> entries);
  // hivepad-reg with the arguments and --registry set to the test's file.
  CliRun Run(std::vector<std::string> args);
  // The same without any --registry of its own.
  CliRun RunBare(const std::vector<std::string>& args, const std::string& environment = "");

  // Opens the registry file for a look with the registry functions, runs
  // the check, and closes it again.
  template <typename Check>
  void Inspect(Check check) {
    const StoreOpenResult opened = RegistryStoreOpen(registry_, nullptr, 0);
    ASSERT_EQ(opened.status, StoreOpenStatus::Ok) << opened.message;
    check();
    RegistryStoreClose();
  }

  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  const std::string& RegistryPath() const { return registry_; }

 private:
  std::filesystem::path folder_;
  std::string registry_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
// A text's UTF-16LE bytes, for building desktop files.
std::string Utf16Bytes(std::u16string_view text);
