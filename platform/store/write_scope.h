// Makes one registry operation atomic. Alone it is a transaction of its
// own (BEGIN IMMEDIATE, so a second program waits for the write lock);
// inside a group or another transaction it is a savepoint, so a failed
// operation undoes itself and leaves the group's earlier writes.
#pragma once

#include <string>

#include "platform/store/history.h"
#include "platform/store/store.h"

class WriteScope {
 public:
  // How many writing statements the operation runs. Inside a group a single
  // statement needs no savepoint: SQLite undoes a failed statement itself.
  enum class Steps { One, Several };

  explicit WriteScope(Store& store) : store_(store) {}
  WriteScope(const WriteScope&) = delete;
  WriteScope& operator=(const WriteScope&) = delete;
  ~WriteScope();

  LONG Begin(Steps steps = Steps::Several);
  // Makes the operation's writes stay; on failure they are undone.
  LONG Commit();

 private:
  enum class State { Idle, Statement, Savepoint, Transaction };
  void Undo();

  Store& store_;
  State state_ = State::Idle;
  // Where the history stood when a single statement began: a failed one
  // takes its records back.
  HistoryMark historyBefore_;
};

// Saves the key ids given out and commits the open transaction.
int CommitTransaction(Store& store);

// Commits the open group transaction, if any. False, with the reason, when
// the group's writes are lost: the commit failed and was rolled back, or
// SQLite had rolled the group back by itself earlier.
bool CommitOpenTransaction(Store& store, std::string* reason);

// Drops the open group transaction and everything it wrote.
void RollbackOpenTransaction(Store& store);
