// Makes one registry operation atomic. Alone it is a transaction of its
// own (BEGIN IMMEDIATE, so a second program waits for the write lock);
// inside a group or another transaction it is a savepoint, so a failed
// operation undoes itself and leaves the group's earlier writes.
#pragma once

#include <string>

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

// Commits the open group transaction, if any. False, with the reason, when
// the group's writes are lost: the commit failed and was rolled back, or
// SQLite had rolled the group back by itself earlier.
bool CommitOpenTransaction(Store& store, std::string* reason);

// Drops the open group transaction and everything it wrote.
void RollbackOpenTransaction(Store& store);
