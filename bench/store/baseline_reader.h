// The baselines: the same data read straight from SQLite, one indexed query
// per key and per list, without the registry functions.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

class BaselineReader {
 public:
  explicit BaselineReader(const std::string& path);
  BaselineReader(const BaselineReader&) = delete;
  BaselineReader& operator=(const BaselineReader&) = delete;
  ~BaselineReader();
  bool Ok() const { return ok_; }

  // One read transaction around a measurement, as the store holds one
  // through a group.
  void BeginReading();
  void EndReading();

  // The id of HKEY_LOCAL_MACHINE\<name>; -1 when missing.
  std::int64_t TopKey(const std::string& name);
  // Lists the subkeys and, for each, counts its subkeys; returns the sum.
  std::int64_t ExpandKey(std::int64_t key);
  // Copies every value's name and data into fixed buffers; returns bytes.
  std::int64_t ListValues(std::int64_t key, std::int64_t* values);
  // Depth first: each key's values and subkeys; counts keys and values.
  void Walk(std::int64_t key, std::int64_t* keys, std::int64_t* values, std::int64_t* bytes);

 private:
  sqlite3_stmt* Prepare(const char* sql);
  sqlite3* db_ = nullptr;
  sqlite3_stmt* findChild_ = nullptr;
  sqlite3_stmt* children_ = nullptr;
  sqlite3_stmt* countChildren_ = nullptr;
  sqlite3_stmt* values_ = nullptr;
  bool ok_ = false;
};
