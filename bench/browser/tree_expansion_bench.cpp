// Expanding a key with 50,000 subkeys through the real tree control: one
// enumeration, and one open and one query per child for its button.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/browser/bench_app.h"
#include "platform/controls.h"
#include "platform/registry.h"
#include "platform/registry_store.h"
#include "platform/testing.h"

namespace {

// Creates count subkeys below parent in one store group and stops at the first failure; the group
// is committed either way.
bool MakeSubkeys(const WCHAR* parent, int count) {
  RegistryStoreBeginGroup();
  bool ok = true;
  for (int i = 0; i < count && ok; ++i) {
    std::u16string path = parent;
    // Counting from 100000 gives each name six digits, from Key100000 to Key149999 for 50,000
    // keys, so sorting by name matches the order of creation.
    const std::string number = std::to_string(100000 + i);
    path += u"\\Key";
    path.append(number.begin(), number.end());
    // Every tenth child has a subkey of its own, so buttons vary.
    if (i % 10 == 0) path += u"\\Inner";
    HKEY key = nullptr;
    // One call also creates the missing keys on the way: for i = 10 it makes both Key100010 and
    // its Inner.
    ok = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, u"", 0, 0, nullptr, &key,
                         nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
  }
  RegistryStoreCommitGroup();
  return ok;
}

void BM_ExpandKeyWithManySubkeys(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  if (!StartBenchApp() || !MakeSubkeys(u"Big", count)) {
    state.SkipWithError("cannot set up the registry or the main window");
    StopBenchApp();
    return;
  }
  // Finding Big expands its parent but not Big itself, so the first timed expansion starts from a
  // collapsed item.
  HTREEITEM big = BenchItemAt(u"HKEY_LOCAL_MACHINE\\Big");
  HWND tree = BenchTree();
  for (auto _ : state) {
    scripted::ExpandTreeItem(tree, big);
    state.PauseTiming();
    // Collapsing outside the timing gives the next round the same full expansion to do.
    scripted::CollapseTreeItem(tree, big);
    state.ResumeTiming();
  }
  // Every subkey became an item.
  scripted::ExpandTreeItem(tree, big);
  int inserted = 0;
  for (LRESULT item = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(big));
       item != 0; item = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, item)) {
    ++inserted;
  }
  // The count is checked once after the timed loop, so that a fast but incomplete expansion is
  // reported as an error.
  if (inserted != count) state.SkipWithError("not every subkey became an item");
  state.counters["items"] = inserted;
  StopBenchApp();
}
// Two sizes show how the cost grows: ten times the subkeys should take about ten times as long if
// it is linear.
BENCHMARK(BM_ExpandKeyWithManySubkeys)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Collapsing deletes every child item again.
void BM_CollapseKeyWithManySubkeys(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  if (!StartBenchApp() || !MakeSubkeys(u"Big", count)) {
    state.SkipWithError("cannot set up the registry or the main window");
    StopBenchApp();
    return;
  }
  HTREEITEM big = BenchItemAt(u"HKEY_LOCAL_MACHINE\\Big");
  HWND tree = BenchTree();
  for (auto _ : state) {
    // The reverse of the benchmark above: the expansion is the untimed preparation and the
    // collapse is measured.
    state.PauseTiming();
    scripted::ExpandTreeItem(tree, big);
    state.ResumeTiming();
    scripted::CollapseTreeItem(tree, big);
  }
  StopBenchApp();
}
BENCHMARK(BM_CollapseKeyWithManySubkeys)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
