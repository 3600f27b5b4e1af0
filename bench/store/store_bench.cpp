// The store's costs on the callers' patterns, each beside a baseline that
// reads the same data straight from SQLite (see ratio_reporter.h for the
// ratios printed at the end). Build and run in Release:
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-release --target store_bench
//   build-release/bench/store_bench --benchmark_repetitions=3
// The synthetic registries are made on first use and kept in $TMPDIR (the
// one of 1,000,000 keys takes some 15 s and 320 MB).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/store/baseline_reader.h"
#include "bench/store/registry_walks.h"
#include "bench/store/shapes.h"
#include "platform/registry_store.h"

namespace {

// Opens the shape's registry for the store; false (and the benchmark
// skipped) when it cannot be made.
bool OpenShape(const RegistryShape& shape, benchmark::State& state, std::string* path) {
  *path = SyntheticRegistry(shape);
  if (path->empty()) {
    state.SkipWithError("the synthetic registry cannot be made");
    return false;
  }
  return true;
}

// Opens the registry as the program runs it: inside a group that ends,
// with its read transaction, whenever the program goes idle.
bool OpenStore(const std::string& path, benchmark::State& state) {
  if (RegistryStoreOpen(path, nullptr, 0).status != StoreOpenStatus::Ok) {
    state.SkipWithError("cannot open the registry");
    return false;
  }
  RegistryStoreBeginGroup();
  return true;
}

// The program going idle between two user actions.
void Idle() {
  RegistryStoreCommitGroup();
  RegistryStoreBeginGroup();
}

std::u16string TopPath(const RegistryShape& shape) {
  const std::string top = shape.top;
  return u"\\" + std::u16string(top.begin(), top.end());
}

void BM_ExpandKeyOf50000(benchmark::State& state) {
  std::string path;
  if (!OpenShape(kWideShape, state, &path)) return;
  if (!OpenStore(path, state)) return;
  const std::u16string top = TopPath(kWideShape);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ExpandKey(top.c_str()));
    Idle();
  }
  RegistryStoreClose();
  state.counters["subkeys"] = 50000;
}
BENCHMARK(BM_ExpandKeyOf50000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ExpandKeyOf50000_Baseline(benchmark::State& state) {
  std::string path;
  if (!OpenShape(kWideShape, state, &path)) return;
  BaselineReader reader(path);
  const std::int64_t top = reader.TopKey(kWideShape.top);
  if (!reader.Ok() || top < 0) {
    state.SkipWithError("cannot read the registry");
    return;
  }
  for (auto _ : state) {
    reader.BeginReading();
    benchmark::DoNotOptimize(reader.ExpandKey(top));
    reader.EndReading();
  }
}
BENCHMARK(BM_ExpandKeyOf50000_Baseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ListValuesOf512(benchmark::State& state) {
  std::string path;
  if (!OpenShape(kValuesShape, state, &path)) return;
  if (!OpenStore(path, state)) return;
  const std::u16string top = TopPath(kValuesShape);
  std::int64_t values = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ListValues(top.c_str(), &values));
    Idle();
  }
  RegistryStoreClose();
  if (values != 512 * static_cast<std::int64_t>(state.iterations())) {
    state.SkipWithError("not every value was listed");
  }
}
BENCHMARK(BM_ListValuesOf512)->Unit(benchmark::kMicrosecond);

void BM_ListValuesOf512_Baseline(benchmark::State& state) {
  std::string path;
  if (!OpenShape(kValuesShape, state, &path)) return;
  BaselineReader reader(path);
  const std::int64_t top = reader.TopKey(kValuesShape.top);
  if (!reader.Ok() || top < 0) {
    state.SkipWithError("cannot read the registry");
    return;
  }
  std::int64_t values = 0;
  for (auto _ : state) {
    reader.BeginReading();
    benchmark::DoNotOptimize(reader.ListValues(top, &values));
    reader.EndReading();
  }
}
BENCHMARK(BM_ListValuesOf512_Baseline)->Unit(benchmark::kMicrosecond);

void BM_WalkMillionKeys(benchmark::State& state) {
  std::string path;
  if (!OpenShape(kMillionShape, state, &path)) return;
  if (!OpenStore(path, state)) return;
  const std::u16string top = TopPath(kMillionShape);
  WalkTotals totals;
  for (auto _ : state) {
    totals = WalkTotals{};
    WalkTree(HKEY_LOCAL_MACHINE, top.c_str(), &totals);
    Idle();
  }
  RegistryStoreClose();
  const ShapeSize size = SizeOf(kMillionShape);
  state.counters["keys"] = static_cast<double>(totals.keys);
  state.counters["values"] = static_cast<double>(totals.values);
  if (totals.keys != size.keys || totals.values != size.values) {
    state.SkipWithError("the walk missed keys or values");
  }
}
BENCHMARK(BM_WalkMillionKeys)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WalkMillionKeys_Baseline(benchmark::State& state) {
  std::string path;
  if (!OpenShape(kMillionShape, state, &path)) return;
  BaselineReader reader(path);
  const std::int64_t top = reader.TopKey(kMillionShape.top);
  if (!reader.Ok() || top < 0) {
    state.SkipWithError("cannot read the registry");
    return;
  }
  std::int64_t keys = 0, values = 0, bytes = 0;
  for (auto _ : state) {
    keys = values = bytes = 0;
    reader.BeginReading();
    reader.Walk(top, &keys, &values, &bytes);
    reader.EndReading();
  }
  state.counters["keys"] = static_cast<double>(keys);
  state.counters["values"] = static_cast<double>(values);
}
BENCHMARK(BM_WalkMillionKeys_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
