/*
 * Gives the store's tests temporary folders, whole-file access, short forms of the key calls, and
 * a look at a registry file that bypasses the store. Each SQLite helper opens its own connection,
 * runs its SQL and closes the connection before it returns, so nothing is shared between calls.
 * The query helpers finalize their statement before closing. All but the lock probe wait up to ten
 * seconds for a busy database.
 */
#include "tests/store/store_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

TempFolder::TempFolder() {
  // mkdtemp replaces the X's in place, so it needs a writable buffer, and the finished name is
  // then read back from the same string.
  std::string pattern = (std::filesystem::temp_directory_path() / "hivepad-store-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // A test may have taken away the folder's write permission, without which its entries cannot be
  // removed. The error codes keep the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened reads as an empty string, without a test failure.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The handle is written straight into key, so key should hold none yet: an earlier one would be
// overwritten without being closed.
LONG OpenKey(HKEY parent, const std::u16string& path, ScopedKey* key) {
  return RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key->key);
}

LONG CreateKey(HKEY parent, const std::u16string& path, ScopedKey* key, DWORD* disposition) {
  return RegCreateKeyExW(parent, path.c_str(), 0, u"", 0, KEY_ALL_ACCESS, nullptr, &key->key,
                         disposition);
}

// A query that yields no row counts as a failure too, and the result is then -1.
std::int64_t QueryFileInteger(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  std::int64_t result = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << path;
  } else {
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      result = sqlite3_column_int64(statement, 0);
    } else {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close_v2(db);
  return result;
}

int ExecuteOnFile(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, 10000);
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(db);
  return rc;
}

std::string QueryFileText(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      // The text belongs to the statement, so it is copied before the finalize. An SQL NULL leaves
      // the result empty.
      if (text != nullptr) result = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close_v2(db);
  return result;
}

int TryWriteLock(const std::string& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  // BEGIN IMMEDIATE asks for the write lock at once instead of at the first write. With no busy
  // timeout set, a held lock is reported straight away.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
  // Keeps the primary result code and drops the extended part: SQLITE_BUSY_SNAPSHOT, 517, becomes
  // SQLITE_BUSY, 5.
  return rc & 0xFF;
}
