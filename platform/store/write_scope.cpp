#include "platform/store/write_scope.h"

#include <string>

#include "platform/registry.h"
#include "platform/registry_store.h"
#include "platform/store/history.h"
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

// A commit whose sync fails has already written its frames to the
// write-ahead log, with valid checksums. No connection sees them now (the
// log's index was not advanced), but the next recovery of the log (after a
// crash, or when the last connection ends without a checkpoint) would bring
// the change back. The next commit writes its frames over theirs and so
// breaks their checksum chain; one is made at once, with a change that
// does no harm whether it stays or is replayed: one key id skipped (ids are
// never reused). True when the old frames are surely covered.
bool CoverFailedCommit(Store& store) {
  if (store.db.InTransaction()) return false;
  int rc = Run(store, Sql::BeginImmediate);
  if (rc == SQLITE_OK) rc = store.db.Execute("UPDATE registry_key_ids SET next = next + 1");
  if (rc == SQLITE_OK) rc = Run(store, Sql::Commit);
  if (store.db.InTransaction()) Run(store, Sql::Rollback);
  store.ForgetEverything();
  // A failed sync comes after the frames were written: they cover the old
  // ones all the same, and replaying them changes nothing that matters.
  return rc == SQLITE_OK || rc == SQLITE_IOERR_FSYNC;
}

// Whether a commit that failed with this code may have left all its
// frames in the log. A failed write ends the commit before its last
// frame, the one that makes the others count, is complete.
bool FramesMayRemain(int sqliteCode) {
  return (sqliteCode & 0xFF) != SQLITE_FULL && sqliteCode != SQLITE_IOERR_WRITE &&
         (sqliteCode & 0xFF) != SQLITE_BUSY;
}

// The reason of a failed commit, with the warning that the change may
// come back when its frames could not be covered.
std::string AfterFailedCommit(Store& store, int sqliteCode, std::string reason) {
  if (!FramesMayRemain(sqliteCode) || CoverFailedCommit(store)) return reason;
  return reason + "; the change may still appear when the registry is opened again";
}

}  // namespace

int CommitTransaction(Store& store) {
  int rc = HistoryBeforeCommit(store);
  if (rc == SQLITE_OK) rc = SaveKeyIds(store);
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
    HistoryTransactionBegun(store_);
    store_.NoticeOutsideChanges();
    if (!store_.groupMode) {
      state_ = State::Transaction;
      return ERROR_SUCCESS;
    }
  }
  // One statement undoes itself when it fails: no savepoint needed.
  if (steps == Steps::One) {
    state_ = State::Statement;
    historyBefore_ = HistoryPosition(store_);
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
    // Asked before the undo: the cause the system gave is gone after it.
    const LONG error = RegistryError(rc);
    const std::string why = RegistryStoreLastFailure();
    const bool wholeTransaction = state_ == State::Transaction;
    Undo();
    if (wholeTransaction) SetLastFailure(AfterFailedCommit(store_, rc, why));
    return error;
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
    HistoryRolledBack(store_);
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
  if (state == State::Statement) {
    HistoryWriteFailed(store_, historyBefore_);
  } else {
    HistoryRolledBack(store_);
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
  RegistryError(rc);
  const std::string why = RegistryStoreLastFailure();
  RollbackOpenTransaction(store);
  *reason = AfterFailedCommit(store, rc, why);
  SetLastFailure(*reason);
  return false;
}

void RollbackOpenTransaction(Store& store) {
  store.EndGroupReading();
  store.lostGroupReason.clear();
  if (store.db.InTransaction()) Run(store, Sql::Rollback);
  ForgetKeyIds(store);
  HistoryRolledBack(store);
  store.ForgetEverything();
  MarkDeletedHandles(store);
}