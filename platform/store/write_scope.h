// Makes one registry operation atomic. Alone it is a transaction of its
// own (BEGIN IMMEDIATE, so a second program waits for the write lock);
// inside a group or another transaction it is a savepoint, so a failed
// operation undoes itself and leaves the group's earlier writes.
#pragma once

#include "platform/store/store.h"

class WriteScope {
 public:
  explicit WriteScope(Store& store) : store_(store) {}
  WriteScope(const WriteScope&) = delete;
  WriteScope& operator=(const WriteScope&) = delete;
  ~WriteScope();

  LONG Begin();
  // Makes the operation's writes stay; on failure they are undone.
  LONG Commit();

 private:
  enum class State { Idle, Savepoint, Transaction };
  void Undo();

  Store& store_;
  State state_ = State::Idle;
};

// Commits the open group transaction, if any; false when it failed and was
// rolled back.
bool CommitOpenTransaction(Store& store);
