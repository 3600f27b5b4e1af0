// The desktop registry file format at scale: export of the synthetic
// registry of 1,000,000 keys and 3,000,000 values (hivepad-reg export
// --format desktop), and import of that file into an empty registry file
// in one transaction (hivepad-reg import). Bytes per second are of the
// file. Build and run in Release:
//   cmake --build build-tests --target cli_bench
//   build-tests/bench/cli_bench
// The registry is made on first use and kept in $TMPDIR.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/store/shapes.h"
#include "platform/registry.h"
#include "platform/registry_store.h"
#include "regfile/engine/desktop_format.h"

namespace {

std::string TemporaryFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

// The file of the whole synthetic tree, written once.
const std::string& MillionFile() {
  static const std::string file = [] {
    const std::string path = TemporaryFile("hivepad-bench-million-desktop.reg");
    if (std::filesystem::exists(path)) return path;
    const std::string registry = SyntheticRegistry(kMillionShape);
    if (registry.empty() || RegistryStoreOpen(registry, nullptr, 0).status != StoreOpenStatus::Ok) {
      return std::string();
    }
    RegistryStoreBeginGroup();
    const bool ok =
        ExportDesktopRegistryFile(path, {{HKEY_LOCAL_MACHINE, u"\\Million"}}).ok;
    RegistryStoreCommitGroup();
    RegistryStoreClose();
    return ok ? path : std::string();
  }();
  return file;
}

void DesktopExport(benchmark::State& state) {
  const std::string registry = SyntheticRegistry(kMillionShape);
  if (registry.empty() || RegistryStoreOpen(registry, nullptr, 0).status != StoreOpenStatus::Ok) {
    state.SkipWithError("the synthetic registry cannot be made");
    return;
  }
  const std::string out = TemporaryFile("hivepad-bench-export-desktop.reg");
  std::int64_t bytes = 0;
  for (auto _ : state) {
    RegistryStoreBeginGroup();
    const DesktopFileResult result =
        ExportDesktopRegistryFile(out, {{HKEY_LOCAL_MACHINE, u"\\Million"}});
    RegistryStoreCommitGroup();
    if (!result.ok) {
      state.SkipWithError(result.message.c_str());
      break;
    }
    bytes += static_cast<std::int64_t>(std::filesystem::file_size(out));
    state.counters["keys"] = static_cast<double>(result.keys);
  }
  state.SetBytesProcessed(bytes);
  RegistryStoreClose();
  std::filesystem::remove(out);
}

void DesktopImport(benchmark::State& state) {
  const std::string& file = MillionFile();
  if (file.empty()) {
    state.SkipWithError("the file to import cannot be made");
    return;
  }
  const std::string registry = TemporaryFile("hivepad-bench-import-desktop.db");
  std::int64_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(registry + suffix);
    if (RegistryStoreOpen(registry, nullptr, 0).status != StoreOpenStatus::Ok) {
      state.SkipWithError("the registry cannot be made");
      break;
    }
    state.ResumeTiming();
    RegistryStoreBeginGroup();
    const DesktopFileResult result = ImportDesktopRegistryFile(file);
    const bool saved = RegistryStoreCommitGroup().saved;
    RegistryStoreClose();
    if (!result.ok || !saved) {
      state.SkipWithError(result.ok ? "the import was not saved" : result.message.c_str());
      break;
    }
    bytes += static_cast<std::int64_t>(std::filesystem::file_size(file));
  }
  state.SetBytesProcessed(bytes);
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(registry + suffix);
}

}  // namespace

BENCHMARK(DesktopExport)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(DesktopImport)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
