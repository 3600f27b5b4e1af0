#include "platform/store/key_lists.h"

#include <cstdint>
#include <span>

#include "platform/store/name_codec.h"
#include "platform/text/case_fold.h"

namespace {

// Data up to this size is copied with the list while the list's copied data
// stays under the total; the rest is read when enumerated.
constexpr std::int64_t kInlineValueBytes = 4096;
constexpr std::size_t kInlineTotalBytes = 1u << 20;
// The row key of a scan whose rows ran out. Keys are read through a scan
// only below it.
constexpr std::int64_t kPastEveryKey = INT64_MAX;
// Stepping over a row costs a small part of a seek: the rows of a few keys
// are stepped over, those of more keys sought past.
constexpr std::uint64_t kKeysWorthSkipping = 4;
constexpr int kRowsWorthSkipping = 16;

}  // namespace

std::u16string_view ChildList::Name(std::size_t index) const {
  const Entry& entry = entries[index];
  return {names.data() + entry.nameOffset, entry.nameLength};
}

std::ptrdiff_t ChildList::Find(std::u16string_view name) const {
  std::size_t low = 0;
  std::size_t high = entries.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const std::u16string_view candidate = Name(middle);
    const int order = CompareFolded(candidate.data(), candidate.size(), name.data(), name.size());
    if (order == 0) return static_cast<std::ptrdiff_t>(middle);
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return -1;
}

std::u16string_view ValueList::Name(std::size_t index) const {
  const Entry& entry = entries[index];
  return {names.data() + entry.nameOffset, entry.nameLength};
}

namespace {

// Columns: id, name.
void AppendChild(const Row& row, ChildList* list) {
  const std::size_t offset = list->names.size();
  AppendStoredUnits(row.Bytes(1), &list->names);
  const auto length = static_cast<std::uint32_t>(list->names.size() - offset);
  list->entries.push_back({row.Integer(0), static_cast<std::uint32_t>(offset), length});
  if (length > list->longestName) list->longestName = length;
}

// Columns: seq, name, type, then the data or, when too large, its size.
void AppendValue(const Row& row, ValueList* list) {
  ValueList::Entry entry{};
  entry.seq = row.Integer(0);
  entry.nameOffset = static_cast<std::uint32_t>(list->names.size());
  AppendStoredUnits(row.Bytes(1), &list->names);
  entry.nameLength = static_cast<std::uint32_t>(list->names.size() - entry.nameOffset);
  entry.type = static_cast<DWORD>(row.Integer(2));
  entry.dataOffset = -1;
  if (!row.IsBytes(3)) {
    entry.dataSize = static_cast<std::uint32_t>(row.Integer(3));
  } else {
    const std::span<const std::uint8_t> bytes = row.Bytes(3);
    entry.dataSize = static_cast<std::uint32_t>(bytes.size());
    if (list->data.size() + bytes.size() <= kInlineTotalBytes) {
      entry.dataOffset = static_cast<std::int64_t>(list->data.size());
      list->data.insert(list->data.end(), bytes.begin(), bytes.end());
    }
  }
  if (entry.nameLength > list->longestName) list->longestName = entry.nameLength;
  if (entry.dataSize > list->longestData) list->longestData = entry.dataSize;
  list->entries.push_back(entry);
}

void Clear(ChildList* list) {
  list->entries.clear();
  list->names.clear();
  list->longestName = 0;
}

void Clear(ValueList* list) {
  list->entries.clear();
  list->names.clear();
  list->data.clear();
  list->longestName = 0;
  list->longestData = 0;
}

// Value lists take the largest data copied with the list as ?2.
bool TakesDataLimit(Sql statement) {
  return statement == Sql::ListValues || statement == Sql::ScanValues;
}

// Steps the scan's statement to its next row and notes the row's key.
int Advance(sqlite3_stmt* statement, ListScan* scan) {
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    scan->rowKey = sqlite3_column_int64(statement, 0);
  } else if (rc == SQLITE_DONE) {
    scan->rowKey = kPastEveryKey;
  }
  return rc;
}

// Whether the scan stands where the key's rows, if any, begin.
bool StandsAt(const ListScan& scan, std::int64_t key) {
  return scan.active && scan.covered <= key && key <= scan.rowKey;
}

// Brings the scan to the key's first row, or past where it would be: by
// stepping over the rows of a few keys the walk passed by (its order and
// the ids' order part for a while), else by seeking.
int MoveTo(sqlite3_stmt* statement, Sql kind, ListScan* scan, std::int64_t key) {
  // How many keys lie ahead, counted without overflow whatever the ids.
  const auto keysAhead = [scan, key] {
    return static_cast<std::uint64_t>(key) - static_cast<std::uint64_t>(scan->rowKey);
  };
  if (scan->active && scan->covered <= key && keysAhead() <= kKeysWorthSkipping) {
    for (int skipped = 0; key > scan->rowKey && skipped < kRowsWorthSkipping; ++skipped) {
      const int rc = Advance(statement, scan);
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
    }
    if (key <= scan->rowKey) return SQLITE_OK;
  }
  sqlite3_reset(statement);
  sqlite3_bind_int64(statement, 1, key);
  if (TakesDataLimit(kind)) sqlite3_bind_int64(statement, 2, kInlineValueBytes);
  scan->active = true;
  scan->covered = key;
  const int rc = Advance(statement, scan);
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The key's rows through the scan: from where it stands when no row of the
// key can lie behind it, else from where MoveTo brings it.
template <typename List, typename Append>
int ScanList(Database& db, std::int64_t key, ListScan* scan, List* list, Append append) {
  Clear(list);
  sqlite3_stmt* statement = db.Prepared(scan->statement);
  if (statement == nullptr) return SQLITE_ERROR;
  int rc = StandsAt(*scan, key) ? SQLITE_OK : MoveTo(statement, scan->statement, scan, key);
  while (rc == SQLITE_OK && scan->rowKey == key) {
    append(Row(statement, 1), list);
    rc = Advance(statement, scan);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) {
    scan->Stop(db);
    Clear(list);
    return rc;
  }
  scan->covered = key + 1;
  return SQLITE_OK;
}

// The key's rows through the statement of one key's list.
template <typename List, typename Append>
int QueryList(Database& db, Sql statement, std::int64_t key, List* list, Append append) {
  Clear(list);
  StatementRun run(db, statement);
  run.BindInteger(1, key);
  if (TakesDataLimit(statement)) run.BindInteger(2, kInlineValueBytes);
  int rc;
  while ((rc = run.Step()) == SQLITE_ROW) append(run.Current(), list);
  if (rc == SQLITE_DONE) return SQLITE_OK;
  Clear(list);
  return rc;
}

}  // namespace

void ListScan::Stop(Database& db) {
  if (!active) return;
  active = false;
  if (sqlite3_stmt* held = db.Prepared(statement)) sqlite3_reset(held);
}

int ReadChildList(Database& db, std::int64_t key, ChildList* list, ListScan* scan) {
  if (scan != nullptr && key < kPastEveryKey) return ScanList(db, key, scan, list, AppendChild);
  return QueryList(db, Sql::ListChildren, key, list, AppendChild);
}

int ReadValueList(Database& db, std::int64_t key, ValueList* list, ListScan* scan) {
  if (scan != nullptr && key < kPastEveryKey) return ScanList(db, key, scan, list, AppendValue);
  return QueryList(db, Sql::ListValues, key, list, AppendValue);
}
