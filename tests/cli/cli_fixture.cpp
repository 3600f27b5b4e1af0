/*
 * Gives each test a temporary folder with a registry file of its own and runs hivepad-reg on it
 * inside the test process. Seed closes the store when it is done, so the command that follows
 * opens the file by its path. Run adds the registry option and passes on to RunBare, which gathers
 * the exit code and both output texts.
 */
#include "tests/cli/cli_fixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "cli/cli_app.h"

CliTest::CliTest() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps test processes that run at the same time apart.
  folder_ = std::filesystem::temp_directory_path() /
            ("hivepad-cli-" + std::to_string(::getpid()) + "-" + info->name());
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  registry_ = (folder_ / "registry.db").string();
}

CliTest::~CliTest() {
  // A test that ended early may have left the store open, so it is closed before its file is
  // removed.
  RegistryStoreClose();
  std::error_code ignored;
  // The overload with an error code does not throw on a file system error, which matters in a
  // destructor.
  std::filesystem::remove_all(folder_, ignored);
}

void CliTest::Seed(std::initializer_list<RegistrySeed> entries) {
  const std::vector<RegistrySeed> seed(entries);
  const StoreOpenResult opened = RegistryStoreOpen(registry_, nullptr, 0);
  ASSERT_EQ(opened.status, StoreOpenStatus::Ok) << opened.message;
  ASSERT_TRUE(RegistryStoreSeed(seed.data(), seed.size()));
  RegistryStoreClose();
}

CliRun CliTest::Run(std::vector<std::string> args) {
  args.insert(args.begin(), {"--registry", registry_});
  return RunBare(args);
}

CliRun CliTest::RunBare(const std::vector<std::string>& args, const std::string& environment) {
  std::ostringstream out;
  std::ostringstream err;
  CliRun run;
  run.code = RunHivepadReg(args, out, err, environment);
  run.out = out.str();
  run.err = err.str();
  return run;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

std::string Utf16Bytes(std::u16string_view text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}
