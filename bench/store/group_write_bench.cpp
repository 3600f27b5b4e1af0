// Grouped writes as an import or a paste makes them: keys created one call
// each by their full path, and values set through an opened key, in one
// group or spread over 1,000 groups. Beside each, raw SQLite inserting the
// same rows into the same tables of a fresh registry file, with as many
// transactions. Args: the number of operations, the number of groups.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/registry_store.h"
#include "platform/store/name_codec.h"

namespace {

constexpr int kKeysPerBranch = 1000;
// The operation counts are multiples of this: 30,000 and 300,000 values make 100 and 1,000 keys,
// with no remainder lost in count / kValuesPerKey.
constexpr int kValuesPerKey = 300;
// Raw rows name their parent by id, not by handle, so this must be the id the store gives
// HKEY_LOCAL_MACHINE in a new file.
constexpr std::int64_t kLocalMachineKeyId = 3;

std::u16string Units(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// A fresh registry file for one run, removed afterwards.
class FreshRegistry {
 public:
  // The process id keeps two processes apart, but two objects in one process would share the path,
  // so only one may live at a time. Success leaves the store open on the file.
  FreshRegistry() {
    std::string name = "hivepad-bench-writes-";
    name += std::to_string(::getpid());
    name += ".db";
    path_ = (std::filesystem::temp_directory_path() / name).string();
    Remove();
    if (RegistryStoreOpen(path_, nullptr, 0).status == StoreOpenStatus::Ok) ok_ = true;
  }
  FreshRegistry(const FreshRegistry&) = delete;
  FreshRegistry& operator=(const FreshRegistry&) = delete;
  // The store is closed before its files go. A RawWriter declared after the registry is destroyed
  // first, so its connection is closed by then too.
  ~FreshRegistry() {
    RegistryStoreClose();
    Remove();
  }
  bool Ok() const { return ok_; }
  const std::string& Path() const { return path_; }

 private:
  // Takes SQLite's side files as well, since a leftover log or journal must not meet a new
  // database of the same name. Removing a missing file is no error.
  void Remove() {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      std::filesystem::remove(path_ + suffix);
    }
  }
  std::string path_;
  bool ok_ = false;
};

// A prefix and a number as UTF-16, built by appending only: GCC 12 warns
// falsely on chains of operator+.
std::u16string Numbered(const char* prefix, std::int64_t number) {
  std::string text = prefix;
  text += std::to_string(number);
  return Units(text);
}

// Key i is \Import\B<i / 1000>\K<i % 1000>.
std::u16string KeyPath(std::int64_t i) {
  // Key 12345 is \Import\B12\K345; a branch is filled before the next one starts.
  std::u16string path = u"\\Import\\";
  path += Numbered("B", i / kKeysPerBranch);
  path += u"\\";
  path += Numbered("K", i % kKeysPerBranch);
  return path;
}

std::u16string ValueName(std::int64_t i) {
  return Numbered("V", i % kValuesPerKey);
}

// Ends a group after every count / groups operations.
bool GroupEnds(std::int64_t done, std::int64_t count, std::int64_t groups) {
  const std::int64_t size = count / groups;
  return size > 0 && done % size == 0;
}

// Reports the time per operation beside the total.
void CountOperations(benchmark::State& state, std::int64_t count) {
  // The rate is count times iterations over the measured time, then inverted: 100,000 operations
  // in 2 s are 50,000 per second, or 0.00002 s each.
  state.counters["per_op_us"] = benchmark::Counter(
      static_cast<double>(count),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CreateKeys(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  const std::int64_t groups = state.range(1);
  for (auto _ : state) {
    // Making the file and the paths stays off the clock. Each iteration gets an empty registry, so
    // no key exists before it is created.
    state.PauseTiming();
    FreshRegistry registry;
    if (!registry.Ok()) {
      state.SkipWithError("cannot make a registry");
      break;
    }
    std::vector<std::u16string> paths;
    paths.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) paths.push_back(KeyPath(i));
    state.ResumeTiming();
    bool ok = true;
    RegistryStoreBeginGroup();
    for (std::int64_t i = 0; i < count && ok; ++i) {
      HKEY key = nullptr;
      // One call makes the missing parents too: the first creates \Import and \B0 along with K0.
      ok = RegCreateKeyExW(HKEY_LOCAL_MACHINE, paths[i].c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &key, nullptr) == ERROR_SUCCESS;
      RegCloseKey(key);
      if (GroupEnds(i + 1, count, groups)) {
        ok = ok && RegistryStoreCommitGroup().saved;
        RegistryStoreBeginGroup();
      }
    }
    // Ends the group still open, which is empty when GroupEnds has just fired on the last
    // operation, as it does for the sizes used here.
    ok = ok && RegistryStoreCommitGroup().saved;
    if (!ok) state.SkipWithError("a key could not be created");
  }
  CountOperations(state, count);
}

// Raw SQLite on the same tables: one prepared INSERT per key.
class RawWriter {
 public:
  explicit RawWriter(const std::string& path) {
    // Without SQLITE_OPEN_CREATE a missing file is an error instead of an empty database with no
    // tables. FULL makes SQLite sync at each commit, so the number of transactions shows in the
    // time.
    ok_ = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
          sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) == SQLITE_OK &&
          sqlite3_prepare_v2(db_,
                             "INSERT INTO registry_keys(parent, folded, name, id) "
                             "VALUES(?1, ?2, ?3, ?4)",
                             -1, &insertKey_, nullptr) == SQLITE_OK &&
          sqlite3_prepare_v2(db_,
                             "INSERT INTO registry_values(key, seq, name, folded, type, data) "
                             "VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
                             -1, &insertValue_, nullptr) == SQLITE_OK;
  }
  RawWriter(const RawWriter&) = delete;
  RawWriter& operator=(const RawWriter&) = delete;
  ~RawWriter() {
    // Finalizing comes first, because sqlite3_close_v2 keeps a connection alive while statements
    // remain. These calls ignore the null pointers that a failed constructor leaves.
    sqlite3_finalize(insertKey_);
    sqlite3_finalize(insertValue_);
    sqlite3_close_v2(db_);
  }
  bool Ok() const { return ok_; }

  void Execute(const char* sql) {
    ok_ = ok_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  std::int64_t AddKey(std::int64_t parent, std::u16string_view name) {
    const auto stored = StoredName(name);
    const auto folded = FoldedName(name);
    const std::int64_t id = nextId_++;
    sqlite3_bind_int64(insertKey_, 1, parent);
    // SQLITE_STATIC makes no copy, so the buffers must live until the step is done. sqlite3_reset
    // keeps the bindings, therefore every call binds all parameters again before it steps.
    sqlite3_bind_blob(insertKey_, 2, folded.data(), static_cast<int>(folded.size()),
                      SQLITE_STATIC);
    sqlite3_bind_blob(insertKey_, 3, stored.data(), static_cast<int>(stored.size()),
                      SQLITE_STATIC);
    sqlite3_bind_int64(insertKey_, 4, id);
    ok_ = ok_ && sqlite3_step(insertKey_) == SQLITE_DONE;
    sqlite3_reset(insertKey_);
    return id;
  }

  void AddValue(std::int64_t key, std::int64_t seq, std::u16string_view name, DWORD data) {
    const auto stored = StoredName(name);
    const auto folded = FoldedName(name);
    sqlite3_bind_int64(insertValue_, 1, key);
    sqlite3_bind_int64(insertValue_, 2, seq);
    sqlite3_bind_blob(insertValue_, 3, stored.data(), static_cast<int>(stored.size()),
                      SQLITE_STATIC);
    sqlite3_bind_blob(insertValue_, 4, folded.data(), static_cast<int>(folded.size()),
                      SQLITE_STATIC);
    sqlite3_bind_int(insertValue_, 5, static_cast<int>(REG_DWORD));
    sqlite3_bind_blob(insertValue_, 6, &data, 4, SQLITE_STATIC);
    ok_ = ok_ && sqlite3_step(insertValue_) == SQLITE_DONE;
    sqlite3_reset(insertValue_);
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insertKey_ = nullptr;
  sqlite3_stmt* insertValue_ = nullptr;
  std::int64_t nextId_ = 5;  // after the roots of a new registry
  bool ok_ = false;
};

void BM_CreateKeys_Baseline(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  const std::int64_t groups = state.range(1);
  for (auto _ : state) {
    state.PauseTiming();
    FreshRegistry registry;
    RegistryStoreClose();
    RawWriter writer(registry.Path());
    state.ResumeTiming();
    writer.Execute("BEGIN");
    // Raw SQL has no paths, so the parents are rows made by hand: \Import gets id 5, B0 gets 6, K0
    // to K999 get 7 to 1006, and B1 gets 1007. GroupEnds counts only the K rows.
    const std::int64_t import = writer.AddKey(kLocalMachineKeyId, u"Import");
    std::int64_t branch = 0;
    for (std::int64_t i = 0; i < count; ++i) {
      if (i % kKeysPerBranch == 0) {
        branch = writer.AddKey(import, Numbered("B", i / kKeysPerBranch));
      }
      writer.AddKey(branch, Numbered("K", i % kKeysPerBranch));
      if (GroupEnds(i + 1, count, groups)) writer.Execute("COMMIT; BEGIN");
    }
    writer.Execute("COMMIT");
    if (!writer.Ok()) state.SkipWithError("the rows could not be inserted");
  }
}

// Makes the keys the values go into, in a group of its own.
bool MakeValueKeys(std::int64_t keys) {
  RegistryStoreBeginGroup();
  bool ok = true;
  for (std::int64_t k = 0; k < keys && ok; ++k) {
    HKEY key = nullptr;
    ok = RegCreateKeyExW(HKEY_LOCAL_MACHINE, KeyPath(k).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                         nullptr, &key, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
  }
  // The commit stands first so that the group is ended even when a key failed.
  return RegistryStoreCommitGroup().saved && ok;
}

// The keys and the value names of one run; false, the run skipped, when
// the registry cannot be made.
bool PrepareValues(benchmark::State& state, const FreshRegistry& registry, std::int64_t keys,
                   std::vector<std::u16string>* names) {
  if (!registry.Ok() || !MakeValueKeys(keys)) {
    state.SkipWithError("cannot make a registry");
    return false;
  }
  for (int v = 0; v < kValuesPerKey; ++v) names->push_back(ValueName(v));
  return true;
}

void BM_SetValues(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  const std::int64_t groups = state.range(1);
  const std::int64_t keys = count / kValuesPerKey;
  for (auto _ : state) {
    state.PauseTiming();
    FreshRegistry registry;
    std::vector<std::u16string> names;
    if (!PrepareValues(state, registry, keys, &names)) break;
    state.ResumeTiming();
    bool ok = true;
    std::int64_t done = 0;
    RegistryStoreBeginGroup();
    for (std::int64_t k = 0; k < keys && ok; ++k) {
      HKEY key = nullptr;
      ok = RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyPath(k).c_str(), 0, KEY_ALL_ACCESS, &key) ==
           ERROR_SUCCESS;
      for (int v = 0; v < kValuesPerKey && ok; ++v) {
        const DWORD data = static_cast<DWORD>(done);
        ok = RegSetValueExW(key, names[v].c_str(), 0, REG_DWORD,
                            reinterpret_cast<const BYTE*>(&data), 4) == ERROR_SUCCESS;
        // 300,000 values in 1,000 groups are 300 a group, so each group ends with a key's last
        // value. The key is still open at that commit, and the next one is opened in the new
        // group.
        if (GroupEnds(++done, count, groups)) {
          ok = ok && RegistryStoreCommitGroup().saved;
          RegistryStoreBeginGroup();
        }
      }
      RegCloseKey(key);
    }
    ok = ok && RegistryStoreCommitGroup().saved;
    if (!ok) state.SkipWithError("a value could not be set");
  }
  CountOperations(state, count);
}

void BM_SetValues_Baseline(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  const std::int64_t groups = state.range(1);
  const std::int64_t keys = count / kValuesPerKey;
  for (auto _ : state) {
    state.PauseTiming();
    FreshRegistry registry;
    std::vector<std::u16string> names;
    if (!PrepareValues(state, registry, keys, &names)) break;
    RegistryStoreClose();
    RawWriter writer(registry.Path());
    state.ResumeTiming();
    std::int64_t done = 0;
    writer.Execute("BEGIN");
    // The keys were made in order after \Import and each \B<n>.
    for (std::int64_t k = 0; k < keys; ++k) {
      // Counts the rows before key k: \Import takes id 5, then come k keys and k / 1000 + 1
      // branches. Key 0 is 7, key 999 is 1006 and key 1000, after B1, is 1008. The ids are not
      // looked up, so this holds only while MakeValueKeys creates in this order and the store
      // numbers from 5.
      const std::int64_t id = 5 + 1 + k + k / kKeysPerBranch + 1;
      for (int v = 0; v < kValuesPerKey; ++v) {
        writer.AddValue(id, v + 1, names[v], static_cast<DWORD>(done));
        if (GroupEnds(++done, count, groups)) writer.Execute("COMMIT; BEGIN");
      }
    }
    writer.Execute("COMMIT");
    if (!writer.Ok()) state.SkipWithError("the rows could not be inserted");
  }
}

// For 100,000 the runs are 10,000 operations in one group, 100,000 in one, and 100,000 in 1,000
// groups of 100. One iteration fills one whole registry, so the spread comes from the three
// repetitions.
void Sizes(benchmark::internal::Benchmark* bench, std::int64_t count) {
  bench->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true)
      ->Args({count / 10, 1})
      ->Args({count, 1})
      ->Args({count, 1000});
}

BENCHMARK(BM_CreateKeys)->Apply([](auto* b) { Sizes(b, 100000); });
BENCHMARK(BM_CreateKeys_Baseline)->Apply([](auto* b) { Sizes(b, 100000); });
BENCHMARK(BM_SetValues)->Apply([](auto* b) { Sizes(b, 300000); });
BENCHMARK(BM_SetValues_Baseline)->Apply([](auto* b) { Sizes(b, 300000); });

}  // namespace
