// Selecting a key with 512 values: the tree's selection handler lists them
// all into the value list.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/browser/bench_app.h"
#include "platform/registry.h"
#include "platform/registry_store.h"
#include "platform/testing.h"

namespace {

// Makes the key Values with count values and an empty key Other beside it; false at the first call
// that fails.
bool MakeValues(int count) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Values", 0, u"", 0, 0, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  RegistryStoreBeginGroup();
  bool ok = true;
  for (int i = 0; i < count && ok; ++i) {
    const std::string number = std::to_string(i);
    std::u16string name = u"Value";
    name.append(number.begin(), number.end());
    // Even numbers become text and odd ones 64 bytes of binary, so 512 values are 256 of each
    // kind.
    if (i % 2 == 0) {
      const std::u16string text = u"Some text of value " + name;
      // The size is in bytes and includes the closing zero: the text for Value0 has 25 units, so
      // (25 + 1) * 2 = 52.
      ok = RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(char16_t))) ==
           ERROR_SUCCESS;
    } else {
      BYTE bytes[64];
      // The cast wraps at 256, so neighbouring values differ in content: b = 1 in value 255 gives
      // 0.
      for (int b = 0; b < 64; ++b) bytes[b] = static_cast<BYTE>(b + i);
      ok = RegSetValueExW(key, name.c_str(), 0, REG_BINARY, bytes, sizeof bytes) == ERROR_SUCCESS;
    }
  }
  RegistryStoreCommitGroup();
  RegCloseKey(key);
  HKEY other = nullptr;
  // After an earlier failure this call is skipped and other stays null.
  ok = ok && RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Other", 0, u"", 0, 0, nullptr, &other,
                             nullptr) == ERROR_SUCCESS;
  RegCloseKey(other);
  return ok;
}

void BM_SelectKeyWith512Values(benchmark::State& state) {
  if (!StartBenchApp() || !MakeValues(512)) {
    state.SkipWithError("cannot set up the registry or the main window");
    StopBenchApp();
    return;
  }
  HTREEITEM values = BenchItemAt(u"HKEY_LOCAL_MACHINE\\Values");
  // Other holds no values, so selecting it between rounds empties the work of the next timed
  // selection of nothing but Values itself.
  HTREEITEM other = BenchItemAt(u"HKEY_LOCAL_MACHINE\\Other");
  HWND tree = BenchTree();
  for (auto _ : state) {
    scripted::TapTreeItem(tree, values);
    state.PauseTiming();
    // The row count is read with the timer stopped, so the check does not add to the measured
    // time.
    if (scripted::ListRowCount(BenchList()) != 512) state.SkipWithError("not every value listed");
    // Re-selecting the selected item does nothing: select another first.
    scripted::TapTreeItem(tree, other);
    state.ResumeTiming();
  }
  StopBenchApp();
}
BENCHMARK(BM_SelectKeyWith512Values)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
