// The searches over the synthetic registry of 1,000,000 keys and 3,000,000
// values, each beside a walk straight in SQLite that answers the same
// question (the ratios are printed at the end), and Find Next over 1,000
// hits. Build and run in Release:
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-release --target search_bench
//   build-release/bench/search_bench
// The registries are made on first use and kept in $TMPDIR.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/search/search_baseline.h"
#include "bench/store/shapes.h"
#include "platform/registry.h"
#include "platform/registry_store.h"
#include "search/engine/search_engine.h"

namespace {

constexpr std::int64_t kLocalMachineKeyId = 3;
// The only hits, on a key that the walk of HKEY_LOCAL_MACHINE meets last.
const std::u16string kNeedleKey = u"ZzNeedle";
const std::u16string kNeedleValue = u"NeedleValue";
const std::u16string kNeedleData = u"NeedleData";

// Makes a registry file at path with make (the store open on it), under a
// temporary name first; "" when it cannot be made.
template <typename Make>
std::string CachedRegistry(const std::string& name, Make make) {
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  if (std::filesystem::exists(path)) return path;
  const std::string building = path + ".part" + std::to_string(::getpid());
  std::filesystem::remove(building);
  bool ok = make(building);
  RegistryStoreClose();
  std::error_code error;
  if (ok) std::filesystem::rename(building, path, error);
  if (!ok || error) {
    std::filesystem::remove(building);
    return "";
  }
  return path;
}

bool PutNeedle(HKEY parent, const std::u16string& key, const std::u16string& value,
               const std::u16string& data) {
  HKEY created = nullptr;
  if (RegCreateKeyExW(parent, key.c_str(), 0, u"", 0, KEY_WRITE, nullptr, &created, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  const LONG set =
      RegSetValueExW(created, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                     static_cast<DWORD>((data.size() + 1) * 2));
  RegCloseKey(created);
  return set == ERROR_SUCCESS;
}

// The million keys of the store's benchmarks, and the needle after them.
std::string MillionWithNeedle() {
  const std::string million = SyntheticRegistry(kMillionShape);
  if (million.empty()) return "";
  return CachedRegistry("hivepad-bench-search-million-needle-g1.db", [&](const std::string& at) {
    std::filesystem::copy_file(million, at);
    return RegistryStoreOpen(at, nullptr, 0).status == StoreOpenStatus::Ok &&
           PutNeedle(HKEY_LOCAL_MACHINE, kNeedleKey, kNeedleValue, kNeedleData);
  });
}

constexpr int kHitCount = 1000;

// \Hits\H0000 to \Hits\H0999, each holding a value named Hit.
std::string ThousandHits() {
  return CachedRegistry("hivepad-bench-search-hits-g1.db", [](const std::string& at) {
    if (RegistryStoreOpen(at, nullptr, 0).status != StoreOpenStatus::Ok) return false;
    RegistryStoreBeginGroup();
    bool ok = true;
    for (int i = 0; i < kHitCount && ok; ++i) {
      std::string number = std::to_string(10000 + i).substr(1);
      ok = PutNeedle(HKEY_LOCAL_MACHINE, u"Hits\\H" + std::u16string(number.begin(), number.end()),
                     u"Hit", u"x");
    }
    RegistryStoreCommitGroup();
    return ok;
  });
}

// The store as the program runs it: reads of one action share a group.
bool OpenStore(const std::string& path, benchmark::State& state) {
  if (path.empty() || RegistryStoreOpen(path, nullptr, 0).status != StoreOpenStatus::Ok) {
    state.SkipWithError("cannot make or open the registry");
    return false;
  }
  RegistryStoreBeginGroup();
  return true;
}

void Idle() {
  RegistryStoreCommitGroup();
  RegistryStoreBeginGroup();
}

using Search = void (*)(HKEY, const WCHAR*, const WCHAR*, const WCHAR*);

void RunFind(benchmark::State& state, Search search, const std::u16string& text, int* flag,
             const std::u16string* foundPath) {
  if (!OpenStore(MillionWithNeedle(), state)) return;
  bool found = true;
  for (auto _ : state) {
    ResetSearchState();
    search(HKEY_LOCAL_MACHINE, u"", u"", text.c_str());
    found = found && *flag == 1 && *foundPath == u"\\" + kNeedleKey;
    Idle();
  }
  RegistryStoreClose();
  if (!found) state.SkipWithError("the needle was not found");
}

void BM_FindKeyName(benchmark::State& state) {
  RunFind(state, SearchKeyNames, kNeedleKey, &SearchState.KeyFound, &SearchState.FoundKeyPath);
}
void BM_FindValueName(benchmark::State& state) {
  RunFind(state, SearchValueNames, kNeedleValue, &SearchState.ValueFound, &SearchState.FoundValuePath);
}
void BM_FindValueData(benchmark::State& state) {
  RunFind(state, SearchValueData, kNeedleData, &SearchState.DataFound, &SearchState.FoundDataPath);
}
BENCHMARK(BM_FindKeyName)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindValueName)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindValueData)->Unit(benchmark::kMillisecond)->Iterations(3);

using Question = std::int64_t (SearchBaseline::*)(std::int64_t, const std::u16string&,
                                                  std::int64_t*);

void RunBaseline(benchmark::State& state, Question question, const std::u16string& text) {
  const std::string path = MillionWithNeedle();
  SearchBaseline baseline(path);
  if (path.empty() || !baseline.Ok()) {
    state.SkipWithError("cannot read the registry");
    return;
  }
  std::int64_t found = -1;
  std::int64_t visited = 0;
  for (auto _ : state) {
    visited = 0;
    baseline.BeginReading();
    found = (baseline.*question)(kLocalMachineKeyId, text, &visited);
    baseline.EndReading();
  }
  state.counters["keys"] = static_cast<double>(visited);
  if (found < 0) state.SkipWithError("the needle was not found");
}

void BM_FindKeyName_Baseline(benchmark::State& state) {
  RunBaseline(state, &SearchBaseline::FirstKeyNamed, kNeedleKey);
}
void BM_FindValueName_Baseline(benchmark::State& state) {
  RunBaseline(state, &SearchBaseline::FirstKeyWithValue, kNeedleValue);
}
void BM_FindValueData_Baseline(benchmark::State& state) {
  RunBaseline(state, &SearchBaseline::FirstKeyWithData, kNeedleData);
}
BENCHMARK(BM_FindKeyName_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindValueName_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindValueData_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3);

// 1,000 Find Next runs over 1,000 hits. With resume/1 each run goes on
// where the one before stopped, as Find Next does; with resume/0 the point
// is dropped before every run, so that each walks from the root and steps
// over every hit reported before it (as Find Next did before it could go
// on). Reported per hundred runs: the time of a run, and that time divided
// by the keys a walk from the root visits (the root, \Hits and one key per
// hit up to the new one). With resume/1 the time of a run stays flat.
void BM_FindNextThousandHits(benchmark::State& state) {
  const bool resume = state.range(0) != 0;
  if (!OpenStore(ThousandHits(), state)) return;
  constexpr int kBins = 10;
  double runSeconds[kBins] = {};
  double perKeySeconds[kBins] = {};
  bool allFound = true;
  for (auto _ : state) {
    ResetSearchState();
    for (int run = 0; run < kHitCount; ++run) {
      SearchState.ValueFound = 0;
      if (!resume) SearchState.ValueResume = SearchResumePoint{};
      const auto start = std::chrono::steady_clock::now();
      SearchValueNames(HKEY_LOCAL_MACHINE, u"", u"", u"Hit");
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      allFound = allFound && SearchState.ValueFound == 1;
      runSeconds[run / (kHitCount / kBins)] += seconds;
      perKeySeconds[run / (kHitCount / kBins)] += seconds / (run + 3);
      Idle();
    }
  }
  RegistryStoreClose();
  const double runs = static_cast<double>(state.iterations()) * (kHitCount / kBins);
  for (int bin = 0; bin < kBins; ++bin) {
    const std::string label = std::to_string(bin * 100) + "+";
    state.counters["us/run@" + label] = runSeconds[bin] / runs * 1e6;
    state.counters["ns/key@" + label] = perKeySeconds[bin] / runs * 1e9;
  }
  state.counters["last/first"] = runSeconds[kBins - 1] / runSeconds[0];
  if (!allFound) state.SkipWithError("a run found no new hit");
}
BENCHMARK(BM_FindNextThousandHits)
    ->ArgName("resume")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
