// One SQLite connection with its prepared statements, and the scoped use of
// one statement.
#pragma once

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/store/sql_statements.h"

class Database {
 public:
  Database() = default;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  // Returns an SQLite result code; the connection stays closed on failure.
  int Open(const std::string& path, int flags);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  sqlite3* Raw() const { return db_; }

  // Runs constant SQL text that returns no rows (schema, pragmas).
  int Execute(const char* sql);
  // Runs constant SQL text and reads the first column of its first row.
  int QueryInteger(const char* sql, std::int64_t* result);
  int QueryText(const char* sql, std::string* result);

  // The cached statement, prepared on first use; null when it cannot be.
  sqlite3_stmt* Prepared(Sql statement);

  bool InTransaction() const { return db_ != nullptr && sqlite3_get_autocommit(db_) == 0; }
  std::string LastErrorText() const;
  // The system's error number behind the last failed file access (errno),
  // also after a failed Open; 0 when the system reported none.
  int SystemError() const;
  // Changes every time the file changes, by this connection or another.
  std::int64_t DataVersion() const;

 private:
  sqlite3* db_ = nullptr;
  int openSystemError_ = 0;
  std::array<sqlite3_stmt*, static_cast<int>(Sql::Count)> statements_{};
};

// The current row of a statement, its columns counted from firstColumn.
class Row {
 public:
  Row(sqlite3_stmt* statement, int firstColumn) : statement_(statement), first_(firstColumn) {}

  std::int64_t Integer(int column) const;
  bool IsNull(int column) const;
  bool IsBytes(int column) const;
  // The column's BLOB; a zero-length BLOB gives an empty view.
  std::span<const std::uint8_t> Bytes(int column) const;

 private:
  sqlite3_stmt* statement_;
  int first_;
};

// One run of a cached statement. Bound data must outlive the run; the
// statement is reset and its parameters cleared when the run ends.
class StatementRun {
 public:
  StatementRun(Database& db, Sql statement) : statement_(db.Prepared(statement)) {}
  StatementRun(const StatementRun&) = delete;
  StatementRun& operator=(const StatementRun&) = delete;
  ~StatementRun();

  // SQLITE_ERROR when the statement could not be prepared.
  int Status() const { return statement_ != nullptr ? SQLITE_OK : SQLITE_ERROR; }

  void BindInteger(int index, std::int64_t value);
  // Binds a BLOB; an empty one is a zero-length BLOB, never NULL.
  void BindBytes(int index, const void* bytes, std::size_t size);
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();

  Row Current() const { return Row(statement_, 0); }
  std::int64_t Integer(int column) const { return Current().Integer(column); }
  bool IsNull(int column) const { return Current().IsNull(column); }
  bool IsBytes(int column) const { return Current().IsBytes(column); }
  std::span<const std::uint8_t> Bytes(int column) const { return Current().Bytes(column); }

 private:
  sqlite3_stmt* statement_;
};
