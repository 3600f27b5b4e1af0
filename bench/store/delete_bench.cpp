// Deleting a subtree (Arg 0: 20,000 keys with 40,000 values, 200 branches
// of 100 leaves; Arg 1: a chain 512 keys deep): the store's set-wise
// deletion beside the design it replaced, foreign keys with ON DELETE
// CASCADE, on the same rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "platform/registry.h"
#include "platform/registry_store.h"

namespace {

// 200 * 100 gives the 20,000 leaves; the branches and Doomed itself come on top. kCascadeTree
// repeats these sizes as the literals 199, 19999 and 100, so a change here has to be made there
// too.
constexpr int kBranches = 200;
constexpr int kLeaves = 100;

std::u16string Units(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// Doomed and 511 levels of k make 512 keys, all created by a single call with the full path. Only
// the deepest key gets a value, as in kCascadeChain.
bool BuildDoomedChain() {
  std::u16string path = u"\\Doomed";
  for (int level = 1; level < 512; ++level) path += u"\\k";
  HKEY key = nullptr;
  const BYTE data[4] = {1, 2, 3, 4};
  const bool ok = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, 0, nullptr, &key,
                                  nullptr) == ERROR_SUCCESS &&
                  RegSetValueExW(key, u"A", 0, REG_BINARY, data, 4) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

bool BuildDoomedTree(bool chain) {
  if (chain) return BuildDoomedChain();
  // One group spans all the creations. It is committed on failure too, and before returning, so it
  // is not open during the timed deletion.
  RegistryStoreBeginGroup();
  const BYTE data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  bool ok = true;
  for (int b = 0; b < kBranches && ok; ++b) {
    for (int l = 0; l < kLeaves && ok; ++l) {
      const std::u16string path =
          Units("\\Doomed\\Branch" + std::to_string(b) + "\\Leaf" + std::to_string(l));
      HKEY key = nullptr;
      ok = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, 0, nullptr, &key,
                           nullptr) == ERROR_SUCCESS &&
           RegSetValueExW(key, u"A", 0, REG_BINARY, data, 8) == ERROR_SUCCESS &&
           RegSetValueExW(key, u"B", 0, REG_BINARY, data, 4) == ERROR_SUCCESS;
      RegCloseKey(key);
    }
  }
  RegistryStoreCommitGroup();
  return ok;
}

void BM_DeleteSubtree(benchmark::State& state) {
  if (RegistryStoreOpen(":memory:", nullptr, 0).status != StoreOpenStatus::Ok) {
    state.SkipWithError("cannot open a registry");
    return;
  }
  for (auto _ : state) {
    // Each deletion uses up the tree, so it is built anew for every iteration with the clock
    // stopped.
    state.PauseTiming();
    const bool built = BuildDoomedTree(state.range(0) == 1);
    state.ResumeTiming();
    if (!built || RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\Doomed") != ERROR_SUCCESS) {
      state.SkipWithError("the subtree could not be built or deleted");
      break;
    }
  }
  RegistryStoreClose();
}
// The count is fixed because the library would otherwise choose it from the timed part alone and
// repeat the untimed building many times.
BENCHMARK(BM_DeleteSubtree)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(0)->Arg(1);

const char kCascadeSchema[] =
    "PRAGMA foreign_keys = ON;"
    "CREATE TABLE keys(id INTEGER PRIMARY KEY, parent INTEGER REFERENCES keys(id) ON DELETE "
    "CASCADE, folded BLOB NOT NULL, name BLOB NOT NULL, UNIQUE(parent, folded));"
    "CREATE TABLE vals(key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE, seq INTEGER, "
    "folded BLOB NOT NULL, name BLOB NOT NULL, type INTEGER, data BLOB, UNIQUE(key, folded));"
    "CREATE INDEX vals_in_order ON vals(key, seq);"
    "INSERT INTO keys VALUES(1, NULL, x'', x'');";

// Key 2 is the doomed top, branches take ids 10 to 209 and leaves 1000 to 20999. Leaf 12345 gets
// id 13345, parent 10 + 123 = 133 and name 45. The test id >= 1000 picks the leaves alone for the
// two values each. As the ids are fixed, a rebuild fails if rows of the last tree remain.
const char kCascadeTree[] =
    "BEGIN;"
    "INSERT INTO keys VALUES(2, 1, x'64', x'44');"
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199) "
    "INSERT INTO keys SELECT 10 + i, 2, CAST(i AS BLOB), CAST(i AS BLOB) FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 19999) "
    "INSERT INTO keys SELECT 1000 + i, 10 + i / 100, CAST(i % 100 AS BLOB), "
    "CAST(i % 100 AS BLOB) FROM n;"
    "INSERT INTO vals SELECT id, 1, x'61', x'41', 3, x'0102030405060708' FROM keys "
    "WHERE id >= 1000;"
    "INSERT INTO vals SELECT id, 2, x'62', x'42', 3, x'01020304' FROM keys WHERE id >= 1000;"
    "COMMIT;";

// Ids 3 to 513 each have the id before them as parent, which with key 2 makes 512 levels. That
// stays below SQLite's default limit of 1000 nested triggers, which cascades count towards.
const char kCascadeChain[] =
    "BEGIN;"
    "INSERT INTO keys VALUES(2, 1, x'64', x'44');"
    "WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 513) "
    "INSERT INTO keys SELECT i, i - 1, x'6b', x'4b' FROM n;"
    "INSERT INTO vals VALUES(513, 1, x'61', x'41', 3, x'01020304');"
    "COMMIT;";

void BM_DeleteSubtree_ForeignKeyCascade(benchmark::State& state) {
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
      sqlite3_exec(db, kCascadeSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    state.SkipWithError("cannot make the database");
    // A failed sqlite3_open usually still leaves a handle, which has to be closed.
    sqlite3_close(db);
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const char* build = state.range(0) == 1 ? kCascadeChain : kCascadeTree;
    const bool built = sqlite3_exec(db, build, nullptr, nullptr, nullptr) == SQLITE_OK;
    state.ResumeTiming();
    // Only the top row is named; the cascade removes the rest within the same statement, and row 1
    // remains as parent for the next build.
    if (!built ||
        sqlite3_exec(db, "DELETE FROM keys WHERE id = 2", nullptr, nullptr, nullptr) != SQLITE_OK) {
      state.SkipWithError("the subtree could not be built or deleted");
      break;
    }
  }
  sqlite3_close(db);
}
BENCHMARK(BM_DeleteSubtree_ForeignKeyCascade)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Arg(0)
    ->Arg(1);

}  // namespace
