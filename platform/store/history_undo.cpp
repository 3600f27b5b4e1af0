// Undo and redo: a step's changes applied backwards. Each change applied
// records its own reverse under the same step, so that undoing a step
// leaves exactly the record that redoes it, and redoing it the record that
// undoes it again.
#include "platform/store/history_undo.h"

#include <vector>

#include "platform/registry.h"
#include "platform/store/history.h"
#include "platform/store/key_access.h"
#include "platform/store/key_rows.h"

namespace {

struct Header {
  std::int64_t id = 0;
  int kind = 0;
  std::int64_t key = 0;
  std::int64_t parent = 0;
  std::int64_t seq = 0;
};

LONG Failed(int rc) {
  return RegistryError(rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_CORRUPT
                                                                                : rc);
}

LONG Done(int rc) {
  return rc == SQLITE_DONE ? ERROR_SUCCESS : RegistryError(rc);
}

bool KeyExists(Store& store, std::int64_t id, LONG* status) {
  *status = CheckKeyExists(store, id);
  if (*status == ERROR_KEY_DELETED) {
    *status = ERROR_SUCCESS;
    return false;
  }
  return *status == ERROR_SUCCESS;
}

// The history and the registry must agree: a key an undo works in is there.
LONG NeedKey(Store& store, std::int64_t id) {
  LONG status = ERROR_SUCCESS;
  if (KeyExists(store, id, &status)) return ERROR_SUCCESS;
  return status == ERROR_SUCCESS ? Failed(0) : status;
}

LONG ReadHeaders(Store& store, std::int64_t first, std::int64_t last,
                 std::vector<Header>* headers) {
  StatementRun run(store.db, Sql::HistoryHeaders);
  run.BindInteger(1, first);
  run.BindInteger(2, last);
  int rc = SQLITE_OK;
  while ((rc = run.Step()) == SQLITE_ROW) {
    headers->push_back({run.Integer(0), static_cast<int>(run.Integer(1)), run.Integer(2),
                        run.IsNull(3) ? 0 : run.Integer(3), run.IsNull(4) ? 0 : run.Integer(4)});
  }
  return rc == SQLITE_DONE ? ERROR_SUCCESS : RegistryError(rc);
}

LONG DeleteSubtree(Store& store, std::int64_t id) {
  for (const Sql statement : {Sql::DeleteSubtreeValues, Sql::DeleteSubtreeKeys}) {
    StatementRun run(store.db, statement);
    run.BindInteger(1, id);
    const int rc = run.Step();
    if (rc != SQLITE_DONE) return RegistryError(rc);
  }
  return ERROR_SUCCESS;
}

// Deletes a key the step created, recording its subtree for the reverse.
LONG DeleteCreatedKey(Store& store, const Header& header) {
  LONG status = ERROR_SUCCESS;
  if (!KeyExists(store, header.key, &status)) return status;
  status = HistoryHeader(store, kHistoryDeletedTree, header.key, header.parent, 0);
  if (status == ERROR_SUCCESS) status = HistorySubtreeRows(store, header.key);
  return status == ERROR_SUCCESS ? DeleteSubtree(store, header.key) : status;
}

// Deletes the children the step made below a key (ids from header.seq on),
// recording their subtrees for the reverse.
LONG DeleteCreatedChildren(Store& store, const Header& header) {
  LONG status = NeedKey(store, header.key);
  if (status != ERROR_SUCCESS) return status;
  std::vector<std::int64_t> children;
  {
    StatementRun run(store.db, Sql::HistoryChildrenFrom);
    run.BindInteger(1, header.key);
    run.BindInteger(2, header.seq);
    int rc = SQLITE_OK;
    while ((rc = run.Step()) == SQLITE_ROW) children.push_back(run.Integer(0));
    if (rc != SQLITE_DONE) return RegistryError(rc);
  }
  status = HistoryHeader(store, kHistoryDeletedChildren, header.key, 0, header.seq);
  for (std::size_t i = 0; i < children.size() && status == ERROR_SUCCESS; ++i) {
    status = HistorySubtreeRows(store, children[i]);
    if (status == ERROR_SUCCESS) status = DeleteSubtree(store, children[i]);
  }
  return status;
}

// Deletes the values the step added to a key (places from header.seq on),
// recording them for the reverse.
LONG DeleteAddedValues(Store& store, const Header& header) {
  LONG status = NeedKey(store, header.key);
  if (status == ERROR_SUCCESS) {
    status = HistoryHeader(store, kHistoryDeletedValues, header.key, 0, header.seq);
  }
  if (status != ERROR_SUCCESS) return status;
  {
    StatementRun rows(store.db, Sql::HistoryValuesFrom);
    rows.BindInteger(1, TakeChangeIds(store, 0) - 1);
    rows.BindInteger(2, header.key);
    rows.BindInteger(3, header.seq);
    const int rc = rows.Step();
    if (rc != SQLITE_DONE) return RegistryError(rc);
    TakeChangeIds(store, sqlite3_changes64(store.db.Raw()));
  }
  StatementRun drop(store.db, Sql::DeleteValuesFrom);
  drop.BindInteger(1, header.key);
  drop.BindInteger(2, header.seq);
  return Done(drop.Step());
}

// Inserts the rows recorded between the header and end again.
LONG RestoreRows(Store& store, const Header& header, std::int64_t end) {
  for (const Sql statement : {Sql::HistoryRestoreKeys, Sql::HistoryRestoreValues}) {
    StatementRun run(store.db, statement);
    run.BindInteger(1, header.id);
    run.BindInteger(2, end);
    const int rc = run.Step();
    if (rc != SQLITE_DONE) return RegistryError(rc);
  }
  return ERROR_SUCCESS;
}

// Inserts a deleted subtree again.
LONG RestoreTree(Store& store, const Header& header, std::int64_t end) {
  LONG status = NeedKey(store, header.parent);
  if (status != ERROR_SUCCESS) return status;
  if (KeyExists(store, header.key, &status)) return Failed(0);
  if (status == ERROR_SUCCESS) status = RestoreRows(store, header, end);
  if (status != ERROR_SUCCESS) return status;
  return HistoryHeader(store, kHistoryCreatedKey, header.key, header.parent, 0);
}

// Inserts deleted children, or deleted values, of a key again.
LONG RestoreInto(Store& store, const Header& header, std::int64_t end, int reverseKind) {
  LONG status = NeedKey(store, header.key);
  if (status == ERROR_SUCCESS) status = RestoreRows(store, header, end);
  if (status != ERROR_SUCCESS) return status;
  return HistoryHeader(store, reverseKind, header.key, 0, header.seq);
}

// Puts a value back as the header recorded it, recording it as it is now.
LONG RestoreValue(Store& store, const Header& header) {
  const LONG status = NeedKey(store, header.key);
  if (status != ERROR_SUCCESS) return status;
  {
    StatementRun now(store.db, Sql::HistoryValueNow);
    now.BindInteger(1, TakeChangeIds(store, 1));
    now.BindInteger(2, header.id);
    const int rc = now.Step();
    if (rc != SQLITE_DONE) return RegistryError(rc);
  }
  {
    StatementRun clear(store.db, Sql::HistoryValueClear);
    clear.BindInteger(1, header.key);
    clear.BindInteger(2, header.id);
    const int rc = clear.Step();
    if (rc != SQLITE_DONE) return RegistryError(rc);
  }
  StatementRun restore(store.db, Sql::HistoryValueRestore);
  restore.BindInteger(1, header.id);
  return Done(restore.Step());
}

LONG Apply(Store& store, const Header& header, std::int64_t end) {
  switch (header.kind) {
    case kHistoryCreatedKey:
      return DeleteCreatedKey(store, header);
    case kHistoryDeletedTree:
      return RestoreTree(store, header, end);
    case kHistoryValueBefore:
      return RestoreValue(store, header);
    case kHistoryCreatedChildren:
      return DeleteCreatedChildren(store, header);
    case kHistoryDeletedChildren:
      return RestoreInto(store, header, end, kHistoryCreatedChildren);
    case kHistoryAddedValues:
      return DeleteAddedValues(store, header);
    case kHistoryDeletedValues:
      return RestoreInto(store, header, end, kHistoryAddedValues);
    default:
      return Failed(0);
  }
}

}  // namespace

LONG InvertStep(Store& store, std::int64_t step) {
  const std::int64_t first = FirstChangeOf(step);
  std::int64_t last = 0;
  {
    StatementRun run(store.db, Sql::HistoryLastChange);
    run.BindInteger(1, first);
    run.BindInteger(2, LastChangeOf(step));
    const int rc = run.Step();
    if (rc != SQLITE_ROW) return Failed(rc);
    last = run.Integer(0);
  }
  std::vector<Header> headers;
  if (last != 0) {
    const LONG read = ReadHeaders(store, first, last, &headers);
    if (read != ERROR_SUCCESS) return read;
  }
  // The reverse is recorded under the same step, after its changes.
  StoreHistory& history = store.history;
  history.step = step;
  history.nextChange = last != 0 ? last - first + 1 : 1;
  // Values come and go below the store's knowledge of the next place.
  store.valueKey = 0;
  std::int64_t end = last + 1;
  for (const Header& header : headers) {
    const LONG status = Apply(store, header, end);
    if (status != ERROR_SUCCESS) return status;
    end = header.id;
  }
  store.valueKey = 0;
  if (last != 0) {
    StatementRun drop(store.db, Sql::HistoryDropChanges);
    drop.BindInteger(1, first);
    drop.BindInteger(2, last);
    const int rc = drop.Step();
    if (rc != SQLITE_DONE) return RegistryError(rc);
  }
  StatementRun flip(store.db, Sql::HistoryFlipStep);
  flip.BindInteger(1, step);
  const int rc = flip.Step();
  if (rc != SQLITE_DONE) return RegistryError(rc);
  const int counted = RecountStep(store, step);
  history.step = 0;
  history.ForgetTransaction();
  return counted == SQLITE_OK ? ERROR_SUCCESS : RegistryError(counted);
}
