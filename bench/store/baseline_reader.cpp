/*
 * Reads keys and values with prepared SQLite statements and copies them into fixed buffers, as a
 * caller of the registry functions would receive them. The sums returned mix sizes and counts with
 * pieces of the copied data, so they serve to consume the work rather than as exact totals. Walk
 * builds on ListValues and recurses over the subkeys. The statements are shared, so each has to be
 * reset before its next use with another key.
 */
#include "bench/store/baseline_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/store/name_codec.h"

namespace {

constexpr std::int64_t kLocalMachineKeyId = 3;

// Takes 528 bytes, so Walk holds about 52 KB at one level for a key with 100 subkeys.
struct Child {
  std::int64_t id;
  char16_t name[260];
};

}  // namespace

BaselineReader::BaselineReader(const std::string& path) {
  ok_ = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
            SQLITE_OK &&
        sqlite3_exec(db_, "PRAGMA cache_size = -32768; PRAGMA mmap_size = 1073741824", nullptr,
                     nullptr, nullptr) == SQLITE_OK;
  findChild_ = Prepare("SELECT id FROM registry_keys WHERE parent = ?1 AND folded = ?2");
  children_ = Prepare("SELECT id, name FROM registry_keys WHERE parent = ?1 ORDER BY folded");
  countChildren_ = Prepare("SELECT count(*) FROM registry_keys WHERE parent = ?1");
  values_ = Prepare("SELECT name, type, data FROM registry_values WHERE key = ?1 ORDER BY seq");
}

BaselineReader::~BaselineReader() {
  // Statements are finalized before the connection closes. SQLite accepts null for both, so this
  // also works after a failed constructor.
  for (sqlite3_stmt* statement : {findChild_, children_, countChildren_, values_}) {
    sqlite3_finalize(statement);
  }
  sqlite3_close_v2(db_);
}

void BaselineReader::BeginReading() {
  // A plain BEGIN takes no lock yet: the first SELECT starts the read, and the following ones
  // share it until COMMIT.
  sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
}

void BaselineReader::EndReading() {
  sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
}

sqlite3_stmt* BaselineReader::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (ok_ && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
                 SQLITE_OK) {
    ok_ = false;
  }
  return statement;
}

std::int64_t BaselineReader::TopKey(const std::string& name) {
  const auto folded = FoldedName(std::u16string(name.begin(), name.end()));
  sqlite3_bind_int64(findChild_, 1, kLocalMachineKeyId);
  // folded is a local that dies before the statement is bound again, so SQLite is told to make its
  // own copy.
  sqlite3_bind_blob(findChild_, 2, folded.data(), static_cast<int>(folded.size()),
                    SQLITE_TRANSIENT);
  std::int64_t id = -1;
  if (sqlite3_step(findChild_) == SQLITE_ROW) id = sqlite3_column_int64(findChild_, 0);
  sqlite3_reset(findChild_);
  return id;
}

std::int64_t BaselineReader::ExpandKey(std::int64_t key) {
  std::int64_t total = 0;
  char16_t name[260];
  sqlite3_bind_int64(children_, 1, key);
  while (sqlite3_step(children_) == SQLITE_ROW) {
    // At most 259 units are copied, which leaves name[259] for the closing zero.
    const int bytes = std::min(sqlite3_column_bytes(children_, 1), 259 * 2);
    std::memcpy(name, sqlite3_column_blob(children_, 1), static_cast<std::size_t>(bytes));
    name[bytes / 2] = 0;
    // children_ is still in the middle of its rows, so the count needs a statement of its own.
    sqlite3_bind_int64(countChildren_, 1, sqlite3_column_int64(children_, 0));
    if (sqlite3_step(countChildren_) == SQLITE_ROW) {
      // Using name[0] keeps the copy from being optimized away: a subkey Audio with 3 subkeys adds
      // 3 + 65 = 68.
      total += sqlite3_column_int64(countChildren_, 0) + name[0];
    }
    sqlite3_reset(countChildren_);
  }
  sqlite3_reset(children_);
  return total;
}

std::int64_t BaselineReader::ListValues(std::int64_t key, std::int64_t* values) {
  char16_t name[260];
  unsigned char data[3072];
  std::int64_t total = 0;
  sqlite3_bind_int64(values_, 1, key);
  while (sqlite3_step(values_) == SQLITE_ROW) {
    const int nameBytes = std::min(sqlite3_column_bytes(values_, 0), 259 * 2);
    std::memcpy(name, sqlite3_column_blob(values_, 0), static_cast<std::size_t>(nameBytes));
    name[nameBytes / 2] = 0;
    const int dataBytes = std::min(sqlite3_column_bytes(values_, 2), 3072);
    std::memcpy(data, sqlite3_column_blob(values_, 2), static_cast<std::size_t>(dataBytes));
    // A REG_DWORD (type 4) named Flags whose first data byte is 1 adds 4 + 4 + 1 + 70 = 79. Data
    // beyond 3072 bytes is neither copied nor counted.
    total += dataBytes + sqlite3_column_int(values_, 1) + data[0] + name[0];
    ++*values;
  }
  sqlite3_reset(values_);
  return total;
}

// The three counters are added to, not cleared, so the caller sets them to zero before the first
// call.
void BaselineReader::Walk(std::int64_t key, std::int64_t* keys, std::int64_t* values,
                          std::int64_t* bytes) {
  ++*keys;
  *bytes += ListValues(key, values);
  // Read the subkeys first: the statement cannot serve two levels at once.
  std::vector<Child> children;
  sqlite3_bind_int64(children_, 1, key);
  while (sqlite3_step(children_) == SQLITE_ROW) {
    // The empty braces zero the whole name, so the copy below needs no terminator of its own.
    Child child{sqlite3_column_int64(children_, 0), {}};
    const int nameBytes = std::min(sqlite3_column_bytes(children_, 1), 259 * 2);
    std::memcpy(child.name, sqlite3_column_blob(children_, 1), static_cast<std::size_t>(nameBytes));
    children.push_back(child);
  }
  sqlite3_reset(children_);
  for (const Child& child : children) Walk(child.id, keys, values, bytes);
}
