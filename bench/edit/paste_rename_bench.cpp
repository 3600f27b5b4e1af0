// Paste and rename of a key with 100,000 keys and 300,000 values below it,
// through the editor's commands on a registry file as the program runs it
// (one group per user action, committed at its end), each beside copying
// the same rows straight in SQLite in one transaction. Build and run in
// Release:
//   cmake --build build-tests --target edit_bench
//   build-tests/bench/edit_bench --benchmark_repetitions=3
// The registry (some 40 MB) is made on first use and kept in $TMPDIR; every
// iteration works on a fresh copy of it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "bench/store/synthetic_registry.h"
#include "common/ui/app_state.h"
#include "common/ui/control_ids.h"
#include "platform/registry.h"
#include "platform/registry_store.h"
#include "platform/shell_api.h"
#include "platform/store/name_codec.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace {

// 100 keys below the top, 999 below each of them up to 100,000 in all,
// three values on each.
const RegistryShape kCopiedShape = {"Copied", {100, 1000}, 100000, 3, 0, 24};
// The baselines look for Copied and Target below this row id, so it must stay the id the store
// gives HKEY_LOCAL_MACHINE.
constexpr std::int64_t kLocalMachineKeyId = 3;

// A fresh copy of the shape's registry with an empty key Target beside the
// top; "" when it cannot be made.
std::string FreshRegistry() {
  const std::string cached = SyntheticRegistry(kCopiedShape);
  if (cached.empty()) return "";
  const std::string work = cached + ".work";
  std::error_code failed;
  // A write-ahead log left by an earlier round does not belong to the new copy, and copy_file
  // fails when its target exists. Errors here are passed over, since copy_file sets the same error
  // code anew.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(work + suffix, failed);
  std::filesystem::copy_file(cached, work, failed);
  if (failed) return "";
  if (RegistryStoreOpen(work, nullptr, 0).status != StoreOpenStatus::Ok) return "";
  HKEY target = nullptr;
  // Target is made through the registry calls and the store is closed again, so the editor and the
  // SQLite baseline start from the same file.
  const bool made = RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"\\Target", 0, u"", 0, 0, nullptr,
                                    &target, nullptr) == ERROR_SUCCESS;
  RegCloseKey(target);
  RegistryStoreClose();
  return made ? work : "";
}

HWND Tree() { return GetDlgItem(AppState.MainWindow, kKeyTreeId); }

// Expands parent when needed, then walks its children in order; null when none has exactly this
// name.
HTREEITEM ChildNamed(HTREEITEM parent, const std::u16string& name) {
  HWND tree = Tree();
  if (!scripted::IsTreeItemExpanded(tree, parent)) scripted::ExpandTreeItem(tree, parent);
  for (HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageW(
           tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
       item != nullptr; item = reinterpret_cast<HTREEITEM>(SendMessageW(
                            tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
    if (scripted::TreeItemText(tree, item) == name) return item;
  }
  return nullptr;
}

HTREEITEM MachineItem() {
  // Read from the inside out: the first root item, then two steps to the next one. This relies on
  // HKEY_LOCAL_MACHINE being the third root in the tree.
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(Tree(), TVM_GETNEXTITEM, TVGN_NEXT,
                   SendMessageW(Tree(), TVM_GETNEXTITEM, TVGN_NEXT,
                                SendMessageW(Tree(), TVM_GETNEXTITEM, TVGN_ROOT, 0))));
}

// The editor on the registry at path, inside a group as the program runs.
bool StartEditor(const std::string& path) {
  // The reset comes first because it would wipe the instance set below, and the hooks must be in
  // place before the main window is made. The group is opened last, so the changes a benchmark
  // makes fall into it.
  ResetAppState();
  if (RegistryStoreOpen(path, nullptr, 0).status != StoreOpenStatus::Ok) return false;
  SetScreenSize(240, 320);
  AppState.Instance = &HivepadResources;
  InstallBrowserHooks();
  if (CreateMainWindow(&HivepadResources, SW_SHOW) == nullptr) return false;
  RegistryStoreBeginGroup();
  return true;
}

void StopEditor() {
  // The open group is committed while the store is still open; the window goes before the store it
  // shows.
  RegistryStoreCommitGroup();
  scripted::ResetShell();
  RegistryStoreClose();
  ResetAppState();
}

// Keys and values below root\path, counted through the registry.
void CountBelow(HKEY parent, const WCHAR* path, std::int64_t* keys, std::int64_t* values) {
  // Adds to the two counters without clearing them, so the caller must start them at zero. The
  // values of the key at path are counted, but the key itself is not.
  HKEY key = nullptr;
  // A missing key adds nothing, so it cannot be told from an empty one by the counts.
  if (RegOpenKeyExW(parent, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  DWORD subkeys = 0;
  DWORD valueCount = 0;
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &valueCount,
                   nullptr, nullptr, nullptr, nullptr);
  *values += valueCount;
  WCHAR name[260];
  for (DWORD i = 0; i < subkeys; ++i) {
    // The call overwrites units with the length of the name it found, so it is set back to the
    // full buffer size each time.
    DWORD units = 260;
    if (RegEnumKeyExW(key, i, name, &units, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      break;
    }
    ++*keys;
    // The parent's handle stays open during the recursion, so one handle is held for each level.
    CountBelow(key, name, keys, values);
  }
  RegCloseKey(key);
}

bool HoldsTheCopiedShape(const WCHAR* path) {
  std::int64_t keys = 0;
  std::int64_t values = 0;
  CountBelow(HKEY_LOCAL_MACHINE, path, &keys, &values);
  // The shape has 100 keys and 99,900 below them, each with three values: 100,000 keys and 300,000
  // values. As the values of path itself are counted too, it must have none of its own.
  return keys == 100000 && values == 300000;
}

// Times the paste command and its commit alone; making the registry, starting the editor and
// selecting the keys happen with the timer stopped.
void BM_PasteKeyOf100000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = FreshRegistry();
    if (path.empty() || !StartEditor(path)) {
      state.SkipWithError("cannot set up the registry or the editor");
      break;
    }
    scripted::TapTreeItem(Tree(), ChildNamed(MachineItem(), u"Copied"));
    scripted::ChooseMenuCommand(AppState.MainWindow, IDC_COPY);
    // The paste goes into the selected key, so Target is selected after Copied has been copied.
    scripted::TapTreeItem(Tree(), ChildNamed(MachineItem(), u"Target"));
    state.ResumeTiming();

    scripted::ChooseMenuCommand(AppState.MainWindow, IDC_PASTE);
    // The commit is inside the timing because the baseline's time includes its own commit.
    RegistryStoreCommitGroup();

    state.PauseTiming();
    // The result is counted before StopEditor, which closes the store the count reads from.
    const bool pasted = HoldsTheCopiedShape(u"\\Target");
    StopEditor();
    if (!pasted) {
      state.SkipWithError("the paste did not copy every key and value");
      break;
    }
    // The timer must run again here, since the next round begins by pausing it.
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PasteKeyOf100000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_RenameKeyOf100000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = FreshRegistry();
    if (path.empty() || !StartEditor(path)) {
      state.SkipWithError("cannot set up the registry or the editor");
      break;
    }
    // Finding the item expands the tree, so it is done before the timing starts.
    HTREEITEM copied = ChildNamed(MachineItem(), u"Copied");
    scripted::TapTreeItem(Tree(), copied);
    state.ResumeTiming();

    // The end of the label edit, as the tree sends it (the hidden bench
    // screen shows no edit box to type into).
    WCHAR newName[] = u"Renamed";
    NMTVDISPINFOW end = {};
    // The header holds the sending window, its control id and the notification code, as the main
    // window would get them from the tree itself.
    end.hdr = {Tree(), static_cast<UINT_PTR>(kKeyTreeId), TVN_ENDLABELEDITW};
    end.item.mask = TVIF_TEXT;
    end.item.hItem = copied;
    end.item.pszText = newName;
    SendMessageW(AppState.MainWindow, WM_NOTIFY, kKeyTreeId, reinterpret_cast<LPARAM>(&end));
    RegistryStoreCommitGroup();

    state.PauseTiming();
    HKEY old = nullptr;
    // A rename counts as done when the new key holds the whole shape and the old name no longer
    // opens; a copy that left the old key behind would fail.
    const bool renamed = HoldsTheCopiedShape(u"\\Renamed") &&
                         RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\Copied", 0, 0, &old) != ERROR_SUCCESS;
    StopEditor();
    if (!renamed) {
      state.SkipWithError("the rename did not move every key and value");
      break;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RenameKeyOf100000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// ---- Undo and redo of the paste, and of the delete of the same subtree ---------------------
// Each phase is timed alone, with its commit; the step itself (the delete
// here, the paste above) is the yardstick.

enum class Phase { Step, Undo, Redo };

// Runs body, timed only when it is the phase measured.
template <typename Body>
bool Phased(benchmark::State& state, bool timed, Body body) {
  // Entered and left with the timer stopped, so phases can follow one another in any mix of timed
  // and untimed.
  if (timed) state.ResumeTiming();
  const bool ok = body();
  if (timed) state.PauseTiming();
  return ok;
}

bool Committed() {
  // A new group is opened even when the save failed, so the next phase and StopEditor still have
  // one to work with.
  const bool saved = RegistryStoreCommitGroup().saved;
  RegistryStoreBeginGroup();
  return saved;
}

// Plays the step, then the undo, then the redo, stopping after the phase asked for and timing that
// one alone. For Phase::Redo the step and the undo run untimed first. A failed phase skips the
// later ones, but the editor is still stopped before the error is reported.
void RunHistoryPhase(benchmark::State& state, bool paste, Phase phase) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = FreshRegistry();
    if (path.empty() || !StartEditor(path)) {
      state.SkipWithError("cannot set up the registry or the editor");
      break;
    }
    bool ok = true;
    if (paste) {
      scripted::TapTreeItem(Tree(), ChildNamed(MachineItem(), u"Copied"));
      scripted::ChooseMenuCommand(AppState.MainWindow, IDC_COPY);
      scripted::TapTreeItem(Tree(), ChildNamed(MachineItem(), u"Target"));
      ok = Phased(state, phase == Phase::Step, [] {
        scripted::ChooseMenuCommand(AppState.MainWindow, IDC_PASTE);
        return Committed();
      });
    } else {
      ok = Phased(state, phase == Phase::Step, [] {
        // The action object lives until the lambda returns, so it spans both the delete and its
        // commit.
        RegistryStoreAction action(u"Delete Key");
        return RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\Copied") == ERROR_SUCCESS && Committed();
      });
    }
    // The undo also runs when the redo is measured, because a redo needs an undone step.
    if (ok && phase != Phase::Step) {
      ok = Phased(state, phase == Phase::Undo,
                  [] { return RegistryStoreUndo(1, nullptr) == ERROR_SUCCESS && Committed(); });
    }
    if (ok && phase == Phase::Redo) {
      // Only the redo phase reaches this call, so it is timed unconditionally.
      ok = Phased(state, true,
                  [] { return RegistryStoreRedo(1, nullptr) == ERROR_SUCCESS && Committed(); });
    }
    // What the registry must hold after the phase.
    const bool pastedNow = paste && phase != Phase::Undo;
    // Copied should be missing only after a delete or its redo. After an undone delete, and in all
    // the paste phases, it must be whole.
    const bool deletedNow = !paste && phase != Phase::Undo;
    // The paste copies what \Copied holds into \Target.
    std::int64_t targetKeys = 0;
    std::int64_t targetValues = 0;
    CountBelow(HKEY_LOCAL_MACHINE, u"\\Target", &targetKeys, &targetValues);
    // Unless a paste is in force, Target must be as empty as FreshRegistry made it.
    const bool targetRight = pastedNow ? HoldsTheCopiedShape(u"\\Target")
                                       : targetKeys == 0 && targetValues == 0;
    // The comparison works both ways: after a delete the shape must not be found, otherwise it
    // must be.
    ok = ok && targetRight && HoldsTheCopiedShape(u"\\Copied") == !deletedNow;
    std::vector<RegistryHistoryStep> steps;
    RegistryStoreHistory(&steps);
    // The size of the first history step is reported in units of a million bytes.
    if (!steps.empty()) state.counters["history_mb"] = static_cast<double>(steps[0].bytes) / 1e6;
    StopEditor();
    if (!ok) {
      state.SkipWithError("the phase did not leave the registry as it should");
      break;
    }
    state.ResumeTiming();
  }
}

void BM_UndoPasteKeyOf100000(benchmark::State& state) {
  RunHistoryPhase(state, true, Phase::Undo);
}
void BM_RedoPasteKeyOf100000(benchmark::State& state) {
  RunHistoryPhase(state, true, Phase::Redo);
}
// The delete is the step itself, timed without an undo; its paste counterpart is
// BM_PasteKeyOf100000 above.
void BM_DeleteKeyOf100000(benchmark::State& state) {
  RunHistoryPhase(state, false, Phase::Step);
}
void BM_UndoDeleteKeyOf100000(benchmark::State& state) {
  RunHistoryPhase(state, false, Phase::Undo);
}
void BM_RedoDeleteKeyOf100000(benchmark::State& state) {
  RunHistoryPhase(state, false, Phase::Redo);
}
BENCHMARK(BM_UndoPasteKeyOf100000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RedoPasteKeyOf100000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DeleteKeyOf100000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_UndoDeleteKeyOf100000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RedoDeleteKeyOf100000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// ---- Baselines: the same rows copied straight in SQLite ------------------------------------

class RowCopier {
 public:
  // Prepares the statements once for reuse on each row and reads the next free key id. The first
  // failure clears ok_, after which the remaining steps are skipped; callers check Ok before they
  // copy.
  explicit RowCopier(sqlite3* db) : db_(db) {
    Prepare("SELECT name, folded, id FROM registry_keys WHERE parent = ?1 ORDER BY folded",
            &children_);
    Prepare("SELECT seq, name, folded, type, data FROM registry_values WHERE key = ?1 "
            "ORDER BY seq",
            &values_);
    Prepare("INSERT INTO registry_keys(parent, folded, name, id) VALUES(?1, ?2, ?3, ?4)",
            &insertKey_);
    Prepare("INSERT INTO registry_values(key, seq, name, folded, type, data) "
            "VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
            &insertValue_);
    Prepare("DELETE FROM registry_values WHERE key = ?1", &deleteValues_);
    Prepare("DELETE FROM registry_keys WHERE id = ?1", &deleteKey_);
    Prepare("SELECT next FROM registry_key_ids", &nextId_);
    ok_ = ok_ && sqlite3_step(nextId_) == SQLITE_ROW;
    if (ok_) next_ = sqlite3_column_int64(nextId_, 0);
  }
  ~RowCopier() {
    for (sqlite3_stmt* statement :
         {children_, values_, insertKey_, insertValue_, deleteValues_, deleteKey_, nextId_}) {
      // Finalizing a null statement does nothing, so those left unprepared after a failure need no
      // check.
      sqlite3_finalize(statement);
    }
  }

  bool Ok() const { return ok_; }

  // Copies the subkeys and values of key `from` into key `to`, depth
  // first; the copied keys' ids are added to `copied`.
  void CopyBelow(std::int64_t from, std::int64_t to, std::vector<std::int64_t>* copied) {
    struct Child {
      std::string name;
      std::string folded;
      std::int64_t id;
    };
    // The children are read into memory before the recursion, because each level uses the same
    // statement and would rebind it in the middle of the loop.
    std::vector<Child> children;
    sqlite3_bind_int64(children_, 1, from);
    while (sqlite3_step(children_) == SQLITE_ROW) {
      children.push_back({Blob(children_, 0), Blob(children_, 1), sqlite3_column_int64(children_, 2)});
    }
    sqlite3_reset(children_);
    for (const Child& child : children) {
      // Ids are handed out from memory, starting at the stored next id; SaveNextId must write the
      // new end back before the commit.
      const std::int64_t id = next_++;
      sqlite3_bind_int64(insertKey_, 1, to);
      // SQLITE_STATIC makes no copy of the bytes, which is sound here because child outlives the
      // Step that uses them.
      sqlite3_bind_blob(insertKey_, 2, child.folded.data(), static_cast<int>(child.folded.size()),
                        SQLITE_STATIC);
      sqlite3_bind_blob(insertKey_, 3, child.name.data(), static_cast<int>(child.name.size()),
                        SQLITE_STATIC);
      sqlite3_bind_int64(insertKey_, 4, id);
      Step(insertKey_);
      // This is the id of the source key, not of the new one: the rename baseline deletes the
      // originals by this list.
      copied->push_back(child.id);
      CopyBelow(child.id, id, copied);
    }
    // The values are read after the recursion has returned, so the shared statement is not in use
    // by a deeper level.
    sqlite3_bind_int64(values_, 1, from);
    while (sqlite3_step(values_) == SQLITE_ROW) {
      sqlite3_bind_int64(insertValue_, 1, to);
      sqlite3_bind_int64(insertValue_, 2, sqlite3_column_int64(values_, 0));
      for (int column = 1; column <= 2; ++column) {
        // Source columns 1 and 2, name and folded, go to parameters 3 and 4. SQLITE_TRANSIENT has
        // SQLite copy the bytes, as the column's memory belongs to the statement being read.
        sqlite3_bind_blob(insertValue_, column + 2, sqlite3_column_blob(values_, column),
                          sqlite3_column_bytes(values_, column), SQLITE_TRANSIENT);
      }
      sqlite3_bind_int(insertValue_, 5, sqlite3_column_int(values_, 3));
      sqlite3_bind_blob(insertValue_, 6, sqlite3_column_blob(values_, 4),
                        sqlite3_column_bytes(values_, 4), SQLITE_TRANSIENT);
      Step(insertValue_);
    }
    sqlite3_reset(values_);
  }

  // Removes one key's values and its own row but not its subkeys, so the caller must pass each key
  // of a subtree.
  void DeleteKey(std::int64_t id) {
    sqlite3_bind_int64(deleteValues_, 1, id);
    Step(deleteValues_);
    sqlite3_bind_int64(deleteKey_, 1, id);
    Step(deleteKey_);
  }

  bool SaveNextId() {
    const std::string update = "UPDATE registry_key_ids SET next = " + std::to_string(next_);
    // As ok_ is tested first, the result also tells whether the copies and deletes before it
    // worked.
    return ok_ && sqlite3_exec(db_, update.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  // The id of the key `name` (as stored) below parent, or -1.
  std::int64_t KeyId(std::int64_t parent, const std::u16string& name) {
    const std::vector<std::uint8_t> stored = StoredName(name);
    std::int64_t found = -1;
    sqlite3_bind_int64(children_, 1, parent);
    while (sqlite3_step(children_) == SQLITE_ROW) {
      // Compares the stored bytes, so the case of the name must match exactly.
      if (Blob(children_, 0) == std::string(stored.begin(), stored.end())) {
        found = sqlite3_column_int64(children_, 2);
      }
    }
    // The reset frees the statement for the next lookup or for CopyBelow.
    sqlite3_reset(children_);
    return found;
  }

  // Inserts the key `name` below parent; its id.
  std::int64_t AddKey(std::int64_t parent, const std::u16string& name) {
    // The name is stored in two forms: as given, and folded, which is the form the children are
    // ordered by.
    const std::vector<std::uint8_t> stored = StoredName(name);
    const std::vector<std::uint8_t> folded = FoldedName(name);
    const std::int64_t id = next_++;
    sqlite3_bind_int64(insertKey_, 1, parent);
    sqlite3_bind_blob(insertKey_, 2, folded.data(), static_cast<int>(folded.size()), SQLITE_STATIC);
    sqlite3_bind_blob(insertKey_, 3, stored.data(), static_cast<int>(stored.size()), SQLITE_STATIC);
    sqlite3_bind_int64(insertKey_, 4, id);
    Step(insertKey_);
    return id;
  }

 private:
  void Prepare(const char* sql, sqlite3_stmt** statement) {
    // After one failure nothing more is prepared, and the later statements stay null.
    ok_ = ok_ && sqlite3_prepare_v2(db_, sql, -1, statement, nullptr) == SQLITE_OK;
  }
  void Step(sqlite3_stmt* statement) {
    ok_ = ok_ && sqlite3_step(statement) == SQLITE_DONE;
    // The reset runs after a failure as well, so the statement can be bound again; resetting a
    // null one does nothing.
    sqlite3_reset(statement);
  }
  static std::string Blob(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    // SQLite returns a null pointer for an empty blob, and a string must not be built from null,
    // so an empty literal stands in with length 0.
    return std::string(bytes == nullptr ? "" : bytes,
                       static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
  }

  sqlite3* db_;
  sqlite3_stmt* children_ = nullptr;
  sqlite3_stmt* values_ = nullptr;
  sqlite3_stmt* insertKey_ = nullptr;
  sqlite3_stmt* insertValue_ = nullptr;
  sqlite3_stmt* deleteValues_ = nullptr;
  sqlite3_stmt* deleteKey_ = nullptr;
  sqlite3_stmt* nextId_ = nullptr;
  std::int64_t next_ = 0;
  bool ok_ = true;
};

// A fresh copy of the registry opened straight in SQLite as the store opens
// it, inside one write transaction; null when it cannot be.
sqlite3* OpenBaseline() {
  const std::string path = FreshRegistry();
  sqlite3* db = nullptr;
  // The journal mode is set before BEGIN, as SQLite cannot switch to or from WAL inside a
  // transaction. BEGIN IMMEDIATE takes the write lock at once, so a lock held elsewhere shows up
  // here and not at the first insert.
  if (path.empty() || sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
      sqlite3_exec(db,
                   "PRAGMA cache_size = -32768; PRAGMA mmap_size = 1073741824;"
                   "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; BEGIN IMMEDIATE",
                   nullptr, nullptr, nullptr) != SQLITE_OK) {
    // A failed open can still leave a handle that must be closed; closing null does nothing.
    sqlite3_close_v2(db);
    return nullptr;
  }
  return db;
}

// Ends the transaction and closes the connection even when the commit fails, so db must not be
// used afterwards.
bool Commit(sqlite3* db) {
  const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close_v2(db);
  return ok;
}

void BM_PasteKeyOf100000_Baseline(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* db = OpenBaseline();
    if (db == nullptr) {
      state.SkipWithError("cannot set up the registry");
      break;
    }
    state.ResumeTiming();

    bool ok = false;
    {
      // The inner block ends the copier's life here, so its statements are finalized before Commit
      // closes the connection.
      RowCopier copier(db);
      const std::int64_t copied = copier.KeyId(kLocalMachineKeyId, u"Copied");
      const std::int64_t target = copier.KeyId(kLocalMachineKeyId, u"Target");
      std::vector<std::int64_t> ids;
      if (copier.Ok() && copied >= 0 && target >= 0) copier.CopyBelow(copied, target, &ids);
      // SaveNextId is called before the count is compared, so the id row is updated whatever the
      // count is.
      ok = copier.SaveNextId() && ids.size() == 100000;
    }
    // Commit stands first in the condition so that it runs, and closes the connection, even when
    // the copy failed.
    ok = Commit(db) && ok;

    if (!ok) state.SkipWithError("the rows were not copied");
  }
}
BENCHMARK(BM_PasteKeyOf100000_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_RenameKeyOf100000_Baseline(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* db = OpenBaseline();
    if (db == nullptr) {
      state.SkipWithError("cannot set up the registry");
      break;
    }
    state.ResumeTiming();

    bool ok = false;
    {
      RowCopier copier(db);
      const std::int64_t copied = copier.KeyId(kLocalMachineKeyId, u"Copied");
      std::vector<std::int64_t> ids;
      if (copier.Ok() && copied >= 0) {
        // The new top key takes its id before the copy, since the copied rows need it as their
        // parent.
        const std::int64_t renamed = copier.AddKey(kLocalMachineKeyId, u"Renamed");
        copier.CopyBelow(copied, renamed, &ids);
        // The ids list the 100,000 keys below Copied but not Copied itself, which is deleted
        // separately, making 100,001 deletes.
        for (const std::int64_t id : ids) copier.DeleteKey(id);
        copier.DeleteKey(copied);
      }
      ok = copier.SaveNextId() && ids.size() == 100000;
    }
    ok = Commit(db) && ok;

    if (!ok) state.SkipWithError("the rows were not moved");
  }
}
BENCHMARK(BM_RenameKeyOf100000_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
