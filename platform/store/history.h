// Recording the registry's history: every write of the store's rows first
// records what undoing it needs, in the same transaction, under the current
// step. What is recorded, and how it is undone (history_undo.cpp):
//   keys created below an older key: that key and the first new id, once
//     per transaction (undone by deleting its children from that id on,
//     with everything below them);
//   a deleted key:   the rows of its subtree (undone by inserting them again);
//   values written in an older key: the key's first new value place, once
//     per transaction (undone by deleting its values from that place on),
//     and the row a write replaces or a removal takes, when there was one.
// Nothing done inside a key the step itself created is recorded: deleting
// that key undoes it all. Ids of keys and places of values only grow, and
// steps are undone latest first, so "from this id on" means exactly what
// the step made. Undoing a step applies its changes backwards and records,
// the same way, what redoing it needs.
#pragma once

#include <cstdint>
#include <span>

#include "platform/store/store.h"

// The kinds of recorded changes. Rows of a subtree or of a key's values
// follow their header, up to the next header.
enum HistoryKind : int {
  kHistoryCreatedKey = 1,        // key: delete it with everything below
  kHistoryKeyRow = 2,            // a key row of the header before it
  kHistoryDeletedTree = 3,       // key, parent: insert the rows that follow
  kHistoryValueBefore = 4,       // key, folded: the row as it was (seq NULL: none)
  kHistoryValueRow = 5,          // a value row of the header before it
  kHistoryCreatedChildren = 6,   // key, seq: delete its children with id >= seq
  kHistoryDeletedChildren = 7,   // key, seq: insert the rows that follow
  kHistoryAddedValues = 8,       // key, seq: delete its values from place seq on
  kHistoryDeletedValues = 9,     // key, seq: insert the value rows that follow
};

// Call before a write of the registry's rows, inside a WriteScope: checks
// the transaction's history once and opens the step if none is open.
// *record is false when this write needs no record (history off).
LONG HistoryBeforeWrite(Store& store, std::int64_t touchedKey, bool* record);

// The key id is about to be given to a new key below parent.
LONG HistoryChildComing(Store& store, std::int64_t parent, std::int64_t id);
// The value (key, folded name) is about to be written (adding: it may be a
// new value) or removed.
LONG HistoryValueAboutToChange(Store& store, std::int64_t key,
                               std::span<const std::uint8_t> folded, bool adding);
// The key id below parent is about to be deleted with its subtree.
LONG HistorySubtreeAboutToGo(Store& store, std::int64_t id, std::int64_t parent);

// Records a header (kind, key, parent, seq) under the current step.
LONG HistoryHeader(Store& store, int kind, std::int64_t key, std::int64_t parent,
                   std::int64_t seq);
// Records the rows of key id's subtree (keys and values) after a header.
LONG HistorySubtreeRows(Store& store, std::int64_t id);

// The next change id of the current step; counts n changes as taken.
std::int64_t TakeChangeIds(Store& store, std::int64_t n);

// Adds what the current step recorded since the last count to its size and
// drops the oldest steps beyond the bound. Inside the write transaction.
int FinishStepRecord(Store& store);
// Counts the step's size afresh (after an undo or redo replaced its record).
int RecountStep(Store& store, std::int64_t step);
// Drops the oldest steps beyond the bound, never the latest one and never
// a step of the redo line (redoing a later one without it would be wrong).
int TrimHistory(Store& store);
// Before every commit of a write transaction: finishes the step's record
// and clears the recording mark.
int HistoryBeforeCommit(Store& store);
// A write transaction began.
void HistoryTransactionBegun(Store& store);
// A savepoint or the whole transaction was rolled back: what the history
// knows of it may be gone.
void HistoryRolledBack(Store& store);
// One write outside a savepoint failed after it may have recorded: its
// records (and the step, when the write opened it) are removed again.
struct HistoryMark {
  std::int64_t step = 0;
  std::int64_t nextChange = 0;
};
HistoryMark HistoryPosition(const Store& store);
void HistoryWriteFailed(Store& store, HistoryMark before);
// Sets the recording mark of the open write transaction once (and drops
// the history when a program that does not record wrote since); creates
// the history's tables in a file of version 1.
LONG HistoryMarkTransaction(Store& store);
// The name steps are recorded under (RegistryStoreSetProgramName).
std::u16string& ProgramName();

// Drops every step.
int ClearHistoryRows(Store& store);

// The step's changes, first and last possible id.
std::int64_t FirstChangeOf(std::int64_t step);
std::int64_t LastChangeOf(std::int64_t step);
