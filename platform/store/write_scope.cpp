#include "platform/store/write_scope.h"

#include <string>

#include "platform/registry.h"
#include "platform/store/key_access.h"
#include "platform/store/key_rows.h"

namespace {

int Run(Store& store, Sql statement) {
  StatementRun run(store.db, statement);
  const int rc = run.Step();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLite may roll a whole transaction back by itself after some errors (a
// full disk, no memory); the group's earlier writes are then lost, and the
// group's commit says so.
void ReportLostGroup(Store& store) {
  store.ForgetEverything();
  if (store.lostGroupReason.empty()) {
    store.lostGroupReason = FailureReason(sqlite3_extended_errcode(store.db.Raw()));
  }
}

}  // namespace

int CommitTransaction(Store& store) {
  int rc = SaveKeyIds(store);
  if (rc == SQLITE_OK) rc = Run(store, Sql::Commit);
  if (rc == SQLITE_OK) ForgetKeyIds(store);
  return rc;
}

WriteScope::~WriteScope() {
  if (state_ != State::Idle) Undo();
}

LONG WriteScope::Begin(Steps steps) {
  // A read transaction cannot become a write transaction once another
  // program has written; end it and take the write lock afresh.
  if (store_.groupReading) {
    store_.EndGroupReading();
    if (store_.db.InTransaction()) Run(store_, Sql::Commit);
  }
  if (!store_.db.InTransaction()) {
    ForgetKeyIds(store_);
    const int rc = Run(store_, Sql::BeginImmediate);
    if (rc != SQLITE_OK) return RegistryError(rc);
    store_.NoticeOutsideChanges();
    if (!store_.groupMode) {
      state_ = State::Transaction;
      return ERROR_SUCCESS;
    }
  }
  // One statement undoes itself when it fails: no savepoint needed.
  if (steps == Steps::One) {
    state_ = State::Statement;
    return ERROR_SUCCESS;
  }
  const int rc = Run(store_, Sql::Savepoint);
  if (rc != SQLITE_OK) return RegistryError(rc);
  state_ = State::Savepoint;
  return ERROR_SUCCESS;
}

LONG WriteScope::Commit() {
  if (state_ == State::Idle) return ERROR_WRITE_FAULT;
  if (state_ == State::Statement) {
    state_ = State::Idle;
    return ERROR_SUCCESS;
  }
  const int rc =
      state_ == State::Savepoint ? Run(store_, Sql::ReleaseSavepoint) : CommitTransaction(store_);
  if (rc != SQLITE_OK) {
    Undo();
    return RegistryError(rc);
  }
  if (state_ == State::Transaction) store_.AcceptOwnChanges();
  state_ = State::Idle;
  return ERROR_SUCCESS;
}

void WriteScope::Undo() {
  const State state = state_;
  state_ = State::Idle;
  store_.valueKey = 0;

  if (!store_.db.InTransaction()) {
    // Already rolled back by SQLite, with whatever the group held.
    ForgetKeyIds(store_);
    if (state != State::Transaction) ReportLostGroup(store_);
    store_.changes.RecordEverything();
    return;
  }
  if (state == State::Savepoint) {
    Run(store_, Sql::RollbackToSavepoint);
    Run(store_, Sql::ReleaseSavepoint);
  } else if (state == State::Transaction) {
    Run(store_, Sql::Rollback);
    ForgetKeyIds(store_);
  }
  store_.changes.RecordEverything();
}

bool CommitOpenTransaction(Store& store, std::string* reason) {
  store.EndGroupReading();
  std::string lost = std::move(store.lostGroupReason);
  store.lostGroupReason.clear();
  const bool failing = store.failNextCommit;
  store.failNextCommit = false;
  if (!store.db.InTransaction()) {
    if (lost.empty()) return true;
    *reason = lost;
    return false;
  }
  if (!lost.empty()) {
    // The group is all or nothing: what it wrote after SQLite dropped its
    // earlier writes goes too.
    RollbackOpenTransaction(store);
    *reason = lost;
    return false;
  }
  // Our own writes count only once committed: what changed before is
  // another program's doing, seen by this transaction's reads.
  store.NoticeOutsideChanges();
  const int rc = failing ? SQLITE_FULL : CommitTransaction(store);
  if (rc == SQLITE_OK) {
    store.AcceptOwnChanges();
    return true;
  }
  *reason = FailureReason(rc);
  RegistryError(rc);
  RollbackOpenTransaction(store);
  return false;
}

void RollbackOpenTransaction(Store& store) {
  store.EndGroupReading();
  store.lostGroupReason.clear();
  if (store.db.InTransaction()) Run(store, Sql::Rollback);
  ForgetKeyIds(store);
  store.ForgetEverything();
  MarkDeletedHandles(store);
}