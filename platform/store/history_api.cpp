// The history's calls of registry_store.h: user actions, undo and redo,
// the list of steps, and the bound.
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/registry_store.h"
#include "platform/store/history.h"
#include "platform/store/history_undo.h"
#include "platform/store/key_access.h"
#include "platform/store/schema.h"
#include "platform/store/write_scope.h"

namespace {

// Pairs the column's bytes, low byte first, into UTF-16 units. Stored text has two bytes per unit,
// so 41 00 42 00 gives "AB"; an odd last byte would be left out.
std::u16string TextColumn(const StatementRun& run, int column) {
  const std::span<const std::uint8_t> bytes = run.Bytes(column);
  std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Putting the unit together by hand keeps the result independent of the machine's byte order
    // and of how the bytes are aligned: 0x41 then 0x30 gives 0x3041.
    text[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  }
  return text;
}

// "HKEY_LOCAL_MACHINE\\A\\B" for key id; empty when it is gone.
std::u16string KeyPathOf(Store& store, std::int64_t id) {
  // Indexed by root id minus one, so this order must match the ids 1 to 4 of the root keys.
  static const char16_t* const kRoots[] = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER",
                                           u"HKEY_LOCAL_MACHINE", u"HKEY_USERS"};
  StatementRun run(store.db, Sql::HistoryKeyPath);
  run.BindInteger(1, id);
  std::u16string path;
  bool rooted = false;
  while (run.Step() == SQLITE_ROW) {
    if (!rooted) {
      // The first row is the top: a root, or the path is broken.
      const std::int64_t root = run.Integer(0);
      if (run.Integer(1) != 0 || root < 1 || root > 4) return {};
      path = kRoots[root - 1];
      rooted = true;
      continue;
    }
    path += u'\\';
    path += TextColumn(run, 2);
  }
  return path;
}

// Ends the step being recorded, so that what follows makes a new one.
void EndOpenStep(Store& store) {
  StoreHistory& history = store.history;
  // The size is counted only while a transaction of writes is open, because FinishStepRecord
  // itself writes: it updates the step and may drop old ones.
  if (history.step != 0 && store.db.InTransaction() && !store.groupReading) {
    FinishStepRecord(store);
  }
  history.step = 0;
  // The notes say what is already recorded, but under the step that just ended. Kept, they would
  // make the next step in this transaction skip records it needs, and keys made by the old step
  // would pass as its own.
  history.ForgetTransaction();
}

// Searches the whole list for the id; a step that is not in it gives ERROR_FILE_NOT_FOUND. The
// columns are those RegistryStoreHistory reads too.
LONG ReadStep(Store& store, std::int64_t id, RegistryHistoryStep* step) {
  StatementRun run(store.db, Sql::HistoryList);
  int rc = SQLITE_OK;
  while ((rc = run.Step()) == SQLITE_ROW) {
    if (run.Integer(0) != id) continue;
    step->id = id;
    step->madeAt = run.Integer(1);
    step->program = TextColumn(run, 2);
    step->what = TextColumn(run, 3);
    step->undone = run.Integer(4) != 0;
    step->bytes = static_cast<std::uint64_t>(run.Integer(5));
    step->touchedPath = KeyPathOf(store, run.Integer(6));
    return ERROR_SUCCESS;
  }
  return rc == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : RegistryError(rc);
}

// The step the next undo (or redo) takes; 0 when none.
LONG NextStep(Store& store, bool undo, std::int64_t* id) {
  // Undo walks back from the newest done step and redo walks forward from the oldest undone one.
  // With steps 1 to 5, of which 4 and 5 are undone, undo takes 3 and redo takes 4.
  StatementRun run(store.db, undo ? Sql::HistoryLatestDone : Sql::HistoryEarliestUndone);
  const int rc = run.Step();
  // A row is expected even when no step qualifies; its NULL then becomes id 0, which ends the loop
  // in Invert.
  if (rc != SQLITE_ROW) return RegistryError(rc);
  *id = run.IsNull(0) ? 0 : run.Integer(0);
  return ERROR_SUCCESS;
}

// Takes up to the given number of steps in one transaction: asking for 5 when 2 are left takes 2
// and succeeds, and only finding none at all gives ERROR_NO_MORE_ITEMS. A step that fails returns
// before Commit, so the steps before it are not kept either.
LONG Invert(bool undo, int steps, std::vector<RegistryHistoryStep>* done) {
  return Guarded([&]() -> LONG {
    Store* store = ActiveStore();
    if (store == nullptr) return ERROR_INVALID_HANDLE;
    if (steps < 1) return ERROR_INVALID_PARAMETER;
    if (done != nullptr) done->clear();
    WriteScope scope(*store);
    LONG status = scope.Begin();
    // Must come before a step is chosen: it creates missing tables and drops a history that an
    // unrecorded write has made useless.
    if (status == ERROR_SUCCESS) status = HistoryMarkTransaction(*store);
    if (status != ERROR_SUCCESS) return status;
    // InvertStep records the reverse through the same step and change counters, so a step still
    // being recorded has to be finished first.
    EndOpenStep(*store);
    std::vector<RegistryHistoryStep> taken;
    for (int i = 0; i < steps; ++i) {
      std::int64_t id = 0;
      status = NextStep(*store, undo, &id);
      if (status != ERROR_SUCCESS) return status;
      if (id == 0) break;
      RegistryHistoryStep step;
      // Read before the inversion, while a touched key that an undo is about to delete still has a
      // path to show.
      status = ReadStep(*store, id, &step);
      if (status == ERROR_SUCCESS) status = InvertStep(*store, id);
      if (status != ERROR_SUCCESS) return status;
      // The flag was read before InvertStep flipped it, so the new state is filled in here.
      step.undone = undo;
      taken.push_back(std::move(step));
    }
    if (taken.empty()) return ERROR_NO_MORE_ITEMS;
    status = scope.Commit();
    // Keys came and went behind every handle's back.
    store->ForgetEverything();
    // This only sets marks; it does not clear the mark of a handle whose key the steps brought
    // back.
    MarkDeletedHandles(*store);
    if (status != ERROR_SUCCESS) return status;
    // Handed over only after the commit, so the caller never gets a list of steps that did not
    // last.
    if (done != nullptr) *done = std::move(taken);
    return ERROR_SUCCESS;
  });
}

// Only a yes is remembered, as a later write may still create the tables. A no with *status at
// ERROR_SUCCESS means nothing was ever recorded; *status is left alone on the remembered path, so
// callers set it first.
bool HistoryTablesThere(Store& store, LONG* status) {
  if (store.history.tablesKnown) return true;
  bool present = false;
  const int rc = HasHistorySchema(store.db, &present);
  *status = rc == SQLITE_OK ? ERROR_SUCCESS : RegistryError(rc);
  store.history.tablesKnown = present;
  return present;
}

}  // namespace

RegistryStoreAction::RegistryStoreAction(std::u16string_view what) {
  Store* store = ActiveStore();
  if (store == nullptr) return;
  StoreHistory& history = store->history;
  // Nested actions join the outermost one: with B opened inside A the depth goes 1, 2, and the
  // step keeps the name of A.
  if (history.actionDepth++ > 0) return;
  EndOpenStep(*store);
  history.actionWhat.assign(what);
}

RegistryStoreAction::~RegistryStoreAction() {
  Store* store = ActiveStore();
  if (store == nullptr) return;
  StoreHistory& history = store->history;
  // A depth of 0 here means no store was open when this action began; counting down would make the
  // depth negative and upset later actions.
  if (history.actionDepth == 0 || --history.actionDepth > 0) return;
  EndOpenStep(*store);
  history.actionWhat.clear();
}

// Works without an open store, since the name is kept outside it.
void RegistryStoreSetProgramName(std::u16string_view program) {
  ProgramName().assign(program);
}

LONG RegistryStoreUndo(int steps, std::vector<RegistryHistoryStep>* done) {
  return Invert(true, steps, done);
}

LONG RegistryStoreRedo(int steps, std::vector<RegistryHistoryStep>* done) {
  return Invert(false, steps, done);
}

LONG RegistryStoreHistory(std::vector<RegistryHistoryStep>* steps) {
  return Guarded([&]() -> LONG {
    if (steps == nullptr) return ERROR_INVALID_PARAMETER;
    steps->clear();
    Store* store = ActiveStore();
    if (store == nullptr) return ERROR_INVALID_HANDLE;
    LONG status = ERROR_SUCCESS;
    // Without tables the answer is success and an empty list.
    if (!HistoryTablesThere(*store, &status)) return status;
    {
      // After a write by a program that does not record, no step can be
      // undone: the next write drops them.
      StatementRun unrecorded(store->db, Sql::HistoryUnrecorded);
      const int rc = unrecorded.Step();
      // The query should give one row whatever the history holds, so none at all is reported as a
      // damaged file.
      if (rc != SQLITE_ROW) return RegistryError(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
      if (unrecorded.Integer(0) != 0) return ERROR_SUCCESS;
    }
    StatementRun run(store->db, Sql::HistoryList);
    // Entry i belongs to step i of the result. The paths are looked up once the list is complete,
    // and a key that is gone leaves its path empty.
    std::vector<std::int64_t> touched;
    int rc = SQLITE_OK;
    while ((rc = run.Step()) == SQLITE_ROW) {
      RegistryHistoryStep step;
      step.id = run.Integer(0);
      step.madeAt = run.Integer(1);
      step.program = TextColumn(run, 2);
      step.what = TextColumn(run, 3);
      step.undone = run.Integer(4) != 0;
      step.bytes = static_cast<std::uint64_t>(run.Integer(5));
      touched.push_back(run.Integer(6));
      steps->push_back(std::move(step));
    }
    if (rc != SQLITE_DONE) return RegistryError(rc);
    for (std::size_t i = 0; i < steps->size(); ++i) {
      (*steps)[i].touchedPath = KeyPathOf(*store, touched[i]);
    }
    return ERROR_SUCCESS;
  });
}

LONG RegistryStoreClearHistory() {
  return Guarded([&]() -> LONG {
    Store* store = ActiveStore();
    if (store == nullptr) return ERROR_INVALID_HANDLE;
    WriteScope scope(*store);
    LONG status = scope.Begin();
    // Also makes sure the tables exist, so clearing works on a file that has no history yet.
    if (status == ERROR_SUCCESS) status = HistoryMarkTransaction(*store);
    if (status == ERROR_SUCCESS) {
      const int rc = ClearHistoryRows(*store);
      if (rc != SQLITE_OK) status = RegistryError(rc);
    }
    if (status == ERROR_SUCCESS) status = scope.Commit();
    return status;
  });
}

LONG RegistryStoreHistoryLimits(RegistryHistoryLimits* limits) {
  return Guarded([&]() -> LONG {
    if (limits == nullptr) return ERROR_INVALID_PARAMETER;
    *limits = RegistryHistoryLimits{};
    Store* store = ActiveStore();
    if (store == nullptr) return ERROR_INVALID_HANDLE;
    LONG status = ERROR_SUCCESS;
    // A file without history tables has no stored bound, so the defaults set above are the answer.
    if (!HistoryTablesThere(*store, &status)) return status;
    StatementRun run(store->db, Sql::HistoryLimits);
    const int rc = run.Step();
    if (rc != SQLITE_ROW) return RegistryError(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
    limits->maxBytes = static_cast<std::uint64_t>(run.Integer(0));
    limits->maxSteps = static_cast<std::uint32_t>(run.Integer(1));
    return ERROR_SUCCESS;
  });
}

LONG RegistryStoreSetHistoryLimits(const RegistryHistoryLimits& limits) {
  return Guarded([&]() -> LONG {
    Store* store = ActiveStore();
    if (store == nullptr) return ERROR_INVALID_HANDLE;
    // Well inside the signed 64-bit range SQLite stores, so the cast below cannot turn a limit
    // negative.
    constexpr std::uint64_t kLargest = std::uint64_t{1} << 62;
    if (limits.maxBytes == 0 || limits.maxBytes > kLargest || limits.maxSteps == 0) {
      return ERROR_INVALID_PARAMETER;
    }
    WriteScope scope(*store);
    LONG status = scope.Begin();
    if (status == ERROR_SUCCESS) status = HistoryMarkTransaction(*store);
    if (status != ERROR_SUCCESS) return status;
    StatementRun run(store->db, Sql::HistorySetLimits);
    run.BindInteger(1, static_cast<std::int64_t>(limits.maxBytes));
    run.BindInteger(2, limits.maxSteps);
    int rc = run.Step();
    if (rc == SQLITE_DONE) rc = TrimHistory(*store);
    // Two results mean success here: TrimHistory ends with SQLITE_OK, while SQLITE_DONE is what
    // the statement gives. Trimming in the same transaction makes a lower bound take effect at
    // once.
    if (rc != SQLITE_DONE && rc != SQLITE_OK) return RegistryError(rc);
    return scope.Commit();
  });
}
