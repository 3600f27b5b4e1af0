#include "platform/store/history.h"

#include <cstdint>
#include <ctime>

#include "platform/registry.h"
#include "platform/store/key_rows.h"
#include "platform/store/schema.h"

namespace {

constexpr std::int64_t kStepShift = std::int64_t{1} << 32;

int Run(Store& store, Sql statement) {
  StatementRun run(store.db, statement);
  const int rc = run.Step();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void BindText(StatementRun& run, int index, const std::u16string& text) {
  run.BindBytes(index, text.data(), text.size() * sizeof(char16_t));
}

// Opens a new step: the redo line ends, and the step's row is made.
LONG OpenStep(Store& store, std::int64_t touchedKey) {
  StoreHistory& history = store.history;
  int rc = Run(store, Sql::HistoryEndRedoChanges);
  if (rc == SQLITE_OK) rc = Run(store, Sql::HistoryEndRedoSteps);
  if (rc != SQLITE_OK) return RegistryError(rc);
  const std::u16string& what = history.actionWhat.empty() ? std::u16string(u"Change")
                                                          : history.actionWhat;
  StatementRun run(store.db, Sql::HistoryNewStep);
  run.BindInteger(1, static_cast<std::int64_t>(std::time(nullptr)));
  BindText(run, 2, ProgramName());
  BindText(run, 3, what);
  run.BindInteger(4, touchedKey);
  rc = run.Step();
  if (rc != SQLITE_DONE) return RegistryError(rc);
  history.step = sqlite3_last_insert_rowid(store.db.Raw());
  history.nextChange = 1;
  history.countedChange = 1;
  history.ForgetTransaction();
  history.touchedKey = touchedKey;
  return ERROR_SUCCESS;
}

LONG Done(int rc) {
  return rc == SQLITE_DONE ? ERROR_SUCCESS : RegistryError(rc);
}

}  // namespace

std::u16string& ProgramName() {
  static std::u16string name = u"hivepad";
  return name;
}

std::int64_t FirstChangeOf(std::int64_t step) {
  return step * kStepShift;
}

std::int64_t LastChangeOf(std::int64_t step) {
  return step * kStepShift + kStepShift - 1;
}

LONG HistoryMarkTransaction(Store& store) {
  StoreHistory& history = store.history;
  if (history.marked) return ERROR_SUCCESS;
  int rc = SQLITE_OK;
  if (!history.tablesKnown) {
    bool present = false;
    rc = HasHistorySchema(store.db, &present);
    if (rc == SQLITE_OK && !present) rc = CreateHistorySchema(store.db);
    if (rc != SQLITE_OK) return RegistryError(rc);
    history.tablesKnown = true;
  }
  std::int64_t unrecorded = 0;
  {
    StatementRun read(store.db, Sql::HistoryUnrecorded);
    rc = read.Step();
    if (rc != SQLITE_ROW) return RegistryError(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
    unrecorded = read.Integer(0);
  }
  // A program that does not record wrote the registry: no step older than
  // its writes can be undone over them.
  if (unrecorded != 0) {
    rc = ClearHistoryRows(store);
    if (rc != SQLITE_OK) return RegistryError(rc);
  }
  rc = Run(store, Sql::HistoryMark);
  if (rc != SQLITE_OK) return RegistryError(rc);
  history.marked = true;
  return ERROR_SUCCESS;
}

int ClearHistoryRows(Store& store) {
  int rc = store.db.Execute("DELETE FROM registry_history_changes");
  if (rc == SQLITE_OK) rc = store.db.Execute("DELETE FROM registry_history_steps");
  if (rc == SQLITE_OK) {
    store.history.step = 0;
    store.history.ForgetTransaction();
  }
  return rc;
}

LONG HistoryBeforeWrite(Store& store, std::int64_t touchedKey, bool* record) {
  *record = false;
  const LONG marked = HistoryMarkTransaction(store);
  if (marked != ERROR_SUCCESS) return marked;
  StoreHistory& history = store.history;
  if (history.off) return ERROR_SUCCESS;
  if (history.step == 0) {
    const LONG opened = OpenStep(store, touchedKey);
    if (opened != ERROR_SUCCESS) return opened;
  }
  // Known once per transaction: in a later transaction of the same step
  // another program may have made keys since.
  if (history.newKeyFloor == 0) {
    const LONG peeked = PeekKeyId(store, &history.newKeyFloor);
    if (peeked != ERROR_SUCCESS) return peeked;
  }
  *record = true;
  return ERROR_SUCCESS;
}

std::int64_t TakeChangeIds(Store& store, std::int64_t n) {
  StoreHistory& history = store.history;
  const std::int64_t id = history.step * kStepShift + history.nextChange;
  history.nextChange += n;
  return id;
}

LONG HistoryHeader(Store& store, int kind, std::int64_t key, std::int64_t parent,
                   std::int64_t seq) {
  StatementRun run(store.db, Sql::HistoryHeader);
  run.BindInteger(1, TakeChangeIds(store, 1));
  run.BindInteger(2, kind);
  run.BindInteger(3, key);
  run.BindInteger(4, parent);
  run.BindInteger(5, seq);
  return Done(run.Step());
}

LONG HistoryChildComing(Store& store, std::int64_t parent, std::int64_t id) {
  StoreHistory& history = store.history;
  if (parent >= history.newKeyFloor) return ERROR_SUCCESS;
  if (!history.childrenNoted.insert(parent).second) return ERROR_SUCCESS;
  const LONG recorded = HistoryHeader(store, kHistoryCreatedChildren, parent, 0, id);
  if (recorded != ERROR_SUCCESS) history.childrenNoted.erase(parent);
  return recorded;
}

LONG HistoryValueAboutToChange(Store& store, std::int64_t key,
                               std::span<const std::uint8_t> folded, bool adding) {
  StoreHistory& history = store.history;
  if (key >= history.newKeyFloor) return ERROR_SUCCESS;
  auto noted = history.valuesNoted.find(key);
  if (adding) {
    // store.valueKey is this key: its next place is known.
    if (noted == history.valuesNoted.end()) {
      const LONG recorded =
          HistoryHeader(store, kHistoryAddedValues, key, 0, store.valueKeyNextSeq);
      if (recorded != ERROR_SUCCESS) return recorded;
      noted = history.valuesNoted.emplace(key, store.valueKeyNextSeq).first;
    } else if (store.valueKeyNextSeq < noted->second) {
      // Places learnt again after a removal may fall below the recorded
      // one; new values must stay above it.
      store.valueKeyNextSeq = noted->second;
    }
  }
  // A key that had no values when this transaction first added one holds
  // only values the step made: deleting them from place 1 on undoes all.
  if (noted != history.valuesNoted.end() && noted->second == 1) return ERROR_SUCCESS;
  StatementRun run(store.db, Sql::HistoryValueBefore);
  run.BindInteger(1, TakeChangeIds(store, 1));
  run.BindInteger(2, key);
  run.BindBytes(3, folded.data(), folded.size());
  // A value this transaction made is below the place recorded for its key:
  // putting it back before that place's record is undone would collide.
  run.BindInteger(4, noted != history.valuesNoted.end() ? noted->second : INT64_MAX);
  return Done(run.Step());
}

LONG HistorySubtreeRows(Store& store, std::int64_t id) {
  StoreHistory& history = store.history;
  std::int64_t newest = 0;
  {
    StatementRun run(store.db, Sql::HistoryNewestStep);
    const int rc = run.Step();
    if (rc != SQLITE_ROW) return RegistryError(rc);
    newest = run.Integer(0);
  }
  // Rows follow their header, which is the step's latest change: when no
  // newer step exists, SQLite numbers them right after it.
  if (newest == history.step && history.nextChange > 1) {
    for (const Sql statement : {Sql::HistorySubtreeKeysAppended, Sql::HistorySubtreeValuesAppended}) {
      StatementRun rows(store.db, statement);
      rows.BindInteger(1, id);
      const int rc = rows.Step();
      if (rc != SQLITE_DONE) return RegistryError(rc);
    }
    const std::int64_t last = sqlite3_last_insert_rowid(store.db.Raw()) - FirstChangeOf(history.step);
    if (last >= history.nextChange) history.nextChange = last + 1;
    return ERROR_SUCCESS;
  }
  for (const Sql statement : {Sql::HistorySubtreeKeys, Sql::HistorySubtreeValues}) {
    StatementRun rows(store.db, statement);
    // The rows take the numbers after base; how many is known afterwards.
    const std::int64_t base = TakeChangeIds(store, 0) - 1;
    rows.BindInteger(1, base);
    rows.BindInteger(2, id);
    const int rc = rows.Step();
    if (rc != SQLITE_DONE) return RegistryError(rc);
    TakeChangeIds(store, sqlite3_changes64(store.db.Raw()));
  }
  return ERROR_SUCCESS;
}

LONG HistorySubtreeAboutToGo(Store& store, std::int64_t id, std::int64_t parent) {
  if (id >= store.history.newKeyFloor) return ERROR_SUCCESS;
  const LONG header = HistoryHeader(store, kHistoryDeletedTree, id, parent, 0);
  return header == ERROR_SUCCESS ? HistorySubtreeRows(store, id) : header;
}

int FinishStepRecord(Store& store) {
  StoreHistory& history = store.history;
  if (history.step == 0 || history.countedChange >= history.nextChange) return SQLITE_OK;
  const std::int64_t first = history.step * kStepShift;
  StatementRun size(store.db, Sql::HistoryStepSizeAdd);
  size.BindInteger(1, first + history.countedChange);
  size.BindInteger(2, first + history.nextChange - 1);
  size.BindInteger(3, history.step);
  const int rc = size.Step();
  if (rc != SQLITE_DONE) return rc;
  history.countedChange = history.nextChange;
  return TrimHistory(store);
}

int RecountStep(Store& store, std::int64_t step) {
  StatementRun size(store.db, Sql::HistoryStepSize);
  size.BindInteger(1, FirstChangeOf(step));
  size.BindInteger(2, LastChangeOf(step));
  size.BindInteger(3, step);
  const int rc = size.Step();
  return rc == SQLITE_DONE ? TrimHistory(store) : rc;
}

int TrimHistory(Store& store) {
  // The totals first: a cheap look at the few step rows, without a cut.
  {
    StatementRun over(store.db, Sql::HistoryOverBound);
    const int rc = over.Step();
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    if (over.Integer(0) == 0) return SQLITE_OK;
  }
  std::int64_t cut = 0;
  {
    StatementRun find(store.db, Sql::HistoryTrimCut);
    const int rc = find.Step();
    if (rc != SQLITE_ROW) return rc;
    cut = find.Integer(0);
  }
  if (cut == 0) return SQLITE_OK;
  StatementRun steps(store.db, Sql::HistoryTrimSteps);
  steps.BindInteger(1, cut);
  int rc = steps.Step();
  if (rc != SQLITE_DONE) return rc;
  StatementRun changes(store.db, Sql::HistoryTrimChanges);
  changes.BindInteger(1, (cut + 1) * kStepShift);
  rc = changes.Step();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int HistoryBeforeCommit(Store& store) {
  StoreHistory& history = store.history;
  if (!history.marked) return SQLITE_OK;
  int rc = FinishStepRecord(store);
  if (rc == SQLITE_OK) rc = Run(store, Sql::HistoryUnmark);
  if (rc != SQLITE_OK) return rc;
  history.marked = false;
  history.ForgetTransaction();
  // Without an open user action a step lasts one transaction.
  if (history.actionDepth == 0) history.step = 0;
  return SQLITE_OK;
}

void HistoryTransactionBegun(Store& store) {
  store.history.marked = false;
  store.history.ForgetTransaction();
}

HistoryMark HistoryPosition(const Store& store) {
  return {store.history.step, store.history.nextChange};
}

void HistoryWriteFailed(Store& store, HistoryMark before) {
  StoreHistory& history = store.history;
  if (history.step == 0 || !store.db.InTransaction()) return;
  if (history.step != before.step) {
    // The write opened the step: it goes whole.
    StatementRun changes(store.db, Sql::HistoryDropChanges);
    changes.BindInteger(1, FirstChangeOf(history.step));
    changes.BindInteger(2, LastChangeOf(history.step));
    changes.Step();
    StatementRun row(store.db, Sql::HistoryDropStep);
    row.BindInteger(1, history.step);
    row.Step();
    history.step = before.step;
  } else {
    StatementRun changes(store.db, Sql::HistoryDropChanges);
    changes.BindInteger(1, FirstChangeOf(history.step) + before.nextChange);
    changes.BindInteger(2, LastChangeOf(history.step));
    changes.Step();
  }
  // What was noted for this transaction may have gone with the records.
  history.childrenNoted.clear();
  history.valuesNoted.clear();
}

void HistoryRolledBack(Store& store) {
  StoreHistory& history = store.history;
  history.marked = false;
  // The tables themselves, in a file older than them, may have gone too.
  history.tablesKnown = false;
  history.ForgetTransaction();
  if (history.step == 0) return;
  // The step's row may have gone with what was rolled back.
  StatementRun run(store.db, Sql::HistoryStepExists);
  run.BindInteger(1, history.step);
  if (run.Step() != SQLITE_ROW) history.step = 0;
}
