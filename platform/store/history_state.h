// What the store keeps in memory about the registry's history while it
// records the current step (history.h).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct StoreHistory {
  // The history's tables are known to exist in the file.
  bool tablesKnown = false;
  // The open write transaction has checked the file's history (created its
  // tables, dropped it after an unrecorded write).
  bool marked = false;
  // Writes are not recorded (seeding); the history is dropped instead.
  bool off = false;
  // Open user actions (RegistryStoreAction); the outermost names the step.
  int actionDepth = 0;
  std::u16string actionWhat;
  // The step being recorded (0: none), the number of its next change, and
  // the first key id given out in this transaction: keys from this id on
  // were made by the step itself, so nothing done to them needs recording.
  // 0: not yet known in this transaction.
  std::int64_t step = 0;
  std::int64_t nextChange = 1;
  std::int64_t newKeyFloor = 0;
  // The key the step touched first, for the editor to show after an undo.
  std::int64_t touchedKey = 0;
  // The changes numbered below this are counted in the step's size.
  std::int64_t countedChange = 1;
  // Keys below which this transaction recorded that it makes children (one
  // record undoes them all), and keys in which it recorded the first value
  // place it uses: both known for this transaction only, as another
  // program may write between two transactions of one step.
  std::unordered_set<std::int64_t> childrenNoted;
  std::unordered_map<std::int64_t, std::int64_t> valuesNoted;

  // Forgets what is known for the transaction only.
  void ForgetTransaction() {
    newKeyFloor = 0;
    childrenNoted.clear();
    valuesNoted.clear();
  }
};
