/*
 * Wraps one SQLite connection, its cached prepared statements and access to result rows. Open must
 * succeed before anything can run; without a connection, calls return an error, null or zero.
 * Prepared compiles a statement on first use and keeps it until Close, and StatementRun binds
 * values, steps it and resets it for the next use. Errors are returned as SQLite result codes, not
 * thrown.
 */
#include "platform/store/database.h"

#include "platform/store/file_locks.h"

Database::~Database() {
  Close();
}

namespace {

// The program keeps no count of SQLite's memory: without the count, every
// allocation SQLite makes skips a global lock. Only possible before SQLite
// starts; later calls change nothing.
void SkipMemoryStatistics() {
  static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)configured;
}

}  // namespace

int Database::Open(const std::string& path, int flags) {
  SkipMemoryStatistics();
  InstallDescriptionLocks();
  // An earlier connection is closed first, so after a failed Open no database is open.
  Close();
  sqlite3* db = nullptr;
  // NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use it at
  // the same time.
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  openSystemError_ = 0;
  if (rc != SQLITE_OK) {
    // The system error is stored in the failed handle and has to be read before that is closed.
    if (db != nullptr) openSystemError_ = sqlite3_system_errno(db);
    sqlite3_close_v2(db);
    return rc;
  }
  sqlite3_extended_result_codes(db, 1);
  db_ = db;
  return SQLITE_OK;
}

void Database::Close() {
  // Statements belong to the connection and are finalized before it. Clearing the slots makes
  // Prepared compile them anew for the next connection.
  for (sqlite3_stmt*& statement : statements_) {
    sqlite3_finalize(statement);
    statement = nullptr;
  }
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

int Database::Execute(const char* sql) {
  if (db_ == nullptr) return SQLITE_MISUSE;
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

namespace {

template <typename Read>
int QueryFirstColumn(sqlite3* db, const char* sql, Read read) {
  if (db == nullptr) return SQLITE_MISUSE;
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    // Read before the finalize below, which frees the text the column points to.
    read(statement);
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    // No row is reported as SQLITE_NOTFOUND and leaves the caller's result untouched.
    rc = SQLITE_NOTFOUND;
  }
  sqlite3_finalize(statement);
  return rc;
}

}  // namespace

int Database::QueryInteger(const char* sql, std::int64_t* result) {
  return QueryFirstColumn(db_, sql, [result](sqlite3_stmt* statement) {
    *result = sqlite3_column_int64(statement, 0);
  });
}

int Database::QueryText(const char* sql, std::string* result) {
  return QueryFirstColumn(db_, sql, [result](sqlite3_stmt* statement) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    result->assign(text != nullptr ? reinterpret_cast<const char*>(text) : "");
  });
}

sqlite3_stmt* Database::Prepared(Sql statement) {
  sqlite3_stmt*& slot = statements_[static_cast<int>(statement)];
  if (slot == nullptr && db_ != nullptr) {
    if (sqlite3_prepare_v3(db_, SqlText(statement), -1, SQLITE_PREPARE_PERSISTENT, &slot,
                           nullptr) != SQLITE_OK) {
      // The slot stays empty after a failure, so the next call tries again. StatementRun accepts
      // the null, and its Step then returns SQLITE_ERROR.
      slot = nullptr;
    }
  }
  return slot;
}

std::string Database::LastErrorText() const {
  return db_ != nullptr ? std::string(sqlite3_errmsg(db_)) : std::string("no database");
}

int Database::SystemError() const {
  if (db_ == nullptr) return openSystemError_;
  // SQLite keeps the number only for input/output errors and files it
  // cannot open; other failures leave an older one behind.
  const int code = sqlite3_extended_errcode(db_) & 0xFF;
  if (code != SQLITE_IOERR && code != SQLITE_CANTOPEN) return 0;
  return sqlite3_system_errno(db_);
}

// Meant for comparison with an earlier value from the same connection; 0 stands for no answer.
std::int64_t Database::DataVersion() const {
  if (db_ == nullptr) return 0;
  unsigned int version = 0;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK) {
    return 0;
  }
  return version;
}

StatementRun::~StatementRun() {
  if (statement_ != nullptr) {
    // The reset ends the statement's read or write, and clearing the bindings drops pointers to
    // the caller's bytes.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
}

void StatementRun::BindInteger(int index, std::int64_t value) {
  if (statement_ != nullptr) sqlite3_bind_int64(statement_, index, value);
}

void StatementRun::BindBytes(int index, const void* bytes, std::size_t size) {
  if (statement_ == nullptr) return;
  if (size == 0) {
    // An empty value must stay a blob; binding a null pointer would store NULL instead.
    sqlite3_bind_zeroblob(statement_, index, 0);
  } else {
    // SQLite does not copy the bytes, so they must stay unchanged until the run ends.
    sqlite3_bind_blob64(statement_, index, bytes, size, SQLITE_STATIC);
  }
}

int StatementRun::Step() {
  if (statement_ == nullptr) return SQLITE_ERROR;
  return sqlite3_step(statement_);
}

std::int64_t Row::Integer(int column) const {
  // Columns count from first_: with first_ at 2, column 1 is the statement's column 3.
  return sqlite3_column_int64(statement_, first_ + column);
}

bool Row::IsBytes(int column) const {
  return sqlite3_column_type(statement_, first_ + column) == SQLITE_BLOB;
}

bool Row::IsNull(int column) const {
  return sqlite3_column_type(statement_, first_ + column) == SQLITE_NULL;
}

// The span points into SQLite's memory and is valid only until the next step or reset. NULL and an
// empty blob both give an empty span; IsNull tells them apart.
std::span<const std::uint8_t> Row::Bytes(int column) const {
  const void* bytes = sqlite3_column_blob(statement_, first_ + column);
  const int size = sqlite3_column_bytes(statement_, first_ + column);
  if (bytes == nullptr || size <= 0) return {};
  return {static_cast<const std::uint8_t*>(bytes), static_cast<std::size_t>(size)};
}
