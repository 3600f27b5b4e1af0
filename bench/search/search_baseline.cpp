/*
 * Walks a key tree in SQLite by recursion and returns the id of the first key that answers a
 * question. The public searches store the wanted text in folded_ or text_ and start Walk, which
 * puts the question to Answers before it lists the subkeys. All levels share the same prepared
 * statements, so each is reset before Walk goes deeper, and one object can run only one search at
 * a time.
 */
#include "bench/search/search_baseline.h"

#include <cstring>

#include "platform/store/name_codec.h"

namespace {

unsigned Folded(unsigned unit) {
  return unit >= 'A' && unit <= 'Z' ? unit + 32 : unit;
}

// A prefix test that ignores the case of ASCII letters. It reads every second byte, as the data
// holds two-byte units, low byte first. The length test comes before the read, so an empty blob,
// which SQLite returns as null, is not touched.
bool BeginsWith(const std::u16string& text, const unsigned char* data, int bytes) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (static_cast<int>(2 * i) >= bytes) return false;
    if (Folded(text[i]) != Folded(data[2 * i])) return false;
  }
  return true;
}

}  // namespace

SearchBaseline::SearchBaseline(const std::string& path) {
  // A negative cache_size counts KiB, so this asks for 32 MiB of cache, and for up to 1 GiB of
  // memory map.
  ok_ = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
            SQLITE_OK &&
        sqlite3_exec(db_, "PRAGMA cache_size = -32768; PRAGMA mmap_size = 1073741824", nullptr,
                     nullptr, nullptr) == SQLITE_OK;
  children_ = Prepare("SELECT id, folded FROM registry_keys WHERE parent = ?1 ORDER BY folded");
  valueNamed_ = Prepare("SELECT 1 FROM registry_values WHERE key = ?1 AND folded = ?2");
  values_ = Prepare("SELECT data FROM registry_values WHERE key = ?1 ORDER BY seq");
}

SearchBaseline::~SearchBaseline() {
  for (sqlite3_stmt* statement : {children_, valueNamed_, values_}) sqlite3_finalize(statement);
  sqlite3_close_v2(db_);
}

void SearchBaseline::BeginReading() {
  sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
}

void SearchBaseline::EndReading() {
  sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
}

sqlite3_stmt* SearchBaseline::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  // After one failure the remaining statements stay null and ok_ stays false, so callers check
  // Ok() before searching.
  if (ok_ && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
                 SQLITE_OK) {
    ok_ = false;
  }
  return statement;
}

bool SearchBaseline::Answers(Question question, std::int64_t key, bool named) {
  switch (question) {
    case Question::KeyName:
      // Walk settled this while listing the parent's rows, so it costs no query here. The root
      // comes in as false.
      return named;
    case Question::ValueName: {
      sqlite3_bind_int64(valueNamed_, 1, key);
      // SQLite keeps only a pointer here, so folded_ has to stay unchanged while the walk runs.
      sqlite3_bind_blob(valueNamed_, 2, folded_.data(), static_cast<int>(folded_.size()),
                        SQLITE_STATIC);
      const bool found = sqlite3_step(valueNamed_) == SQLITE_ROW;
      sqlite3_reset(valueNamed_);
      return found;
    }
    case Question::Data: {
      bool found = false;
      sqlite3_bind_int64(values_, 1, key);
      while (!found && sqlite3_step(values_) == SQLITE_ROW) {
        found =
            BeginsWith(text_, static_cast<const unsigned char*>(sqlite3_column_blob(values_, 0)),
                       sqlite3_column_bytes(values_, 0));
      }
      sqlite3_reset(values_);
      return found;
    }
  }
  return false;
}

// Counts a key before asking about it, so the answering key is included: with A (holding A1) and B
// below the root, finding B adds 4 to *visited. The count is not cleared first.
std::int64_t SearchBaseline::Walk(Question question, std::int64_t key, bool named,
                                  std::int64_t* visited) {
  ++*visited;
  if (Answers(question, key, named)) return key;
  // Read the subkeys first: the statement cannot serve two levels at once.
  std::vector<Child> children;
  sqlite3_bind_int64(children_, 1, key);
  while (sqlite3_step(children_) == SQLITE_ROW) {
    const int bytes = sqlite3_column_bytes(children_, 1);
    // Equal lengths are required first, which keeps memcmp inside the column's bytes.
    const bool childNamed =
        question == Question::KeyName && bytes == static_cast<int>(folded_.size()) &&
        std::memcmp(sqlite3_column_blob(children_, 1), folded_.data(), folded_.size()) == 0;
    children.push_back({sqlite3_column_int64(children_, 0), childNamed});
  }
  sqlite3_reset(children_);
  for (const Child& child : children) {
    const std::int64_t found = Walk(question, child.id, child.named, visited);
    if (found >= 0) return found;
  }
  return -1;
}

std::int64_t SearchBaseline::FirstKeyNamed(std::int64_t root, const std::u16string& name,
                                           std::int64_t* visited) {
  folded_ = FoldedName(name);
  return Walk(Question::KeyName, root, false, visited);
}

std::int64_t SearchBaseline::FirstKeyWithValue(std::int64_t root, const std::u16string& name,
                                               std::int64_t* visited) {
  folded_ = FoldedName(name);
  return Walk(Question::ValueName, root, false, visited);
}

std::int64_t SearchBaseline::FirstKeyWithData(std::int64_t root, const std::u16string& text,
                                              std::int64_t* visited) {
  // Kept unfolded, since BeginsWith folds both sides as it compares.
  text_ = text;
  return Walk(Question::Data, root, false, visited);
}
