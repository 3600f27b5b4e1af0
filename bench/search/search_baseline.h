// The searches' questions answered straight from SQLite: the same
// depth-first walk in enumeration order, one indexed query per key and per
// list, stopping at the first key that answers.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

class SearchBaseline {
 public:
  explicit SearchBaseline(const std::string& path);
  SearchBaseline(const SearchBaseline&) = delete;
  SearchBaseline& operator=(const SearchBaseline&) = delete;
  ~SearchBaseline();
  bool Ok() const { return ok_; }

  // One read transaction around a measurement, as the store holds one
  // through a group.
  void BeginReading();
  void EndReading();

  // Each gives the id of the first key in pre-order below root (root
  // included) that answers, or -1; visited counts the keys looked at.
  std::int64_t FirstKeyNamed(std::int64_t root, const std::u16string& name, std::int64_t* visited);
  std::int64_t FirstKeyWithValue(std::int64_t root, const std::u16string& name,
                                 std::int64_t* visited);
  std::int64_t FirstKeyWithData(std::int64_t root, const std::u16string& text,
                                std::int64_t* visited);

 private:
  enum class Question { KeyName, ValueName, Data };
  struct Child {
    std::int64_t id;
    bool named;  // its name answers the key-name question
  };
  std::int64_t Walk(Question question, std::int64_t key, bool named, std::int64_t* visited);
  bool Answers(Question question, std::int64_t key, bool named);
  sqlite3_stmt* Prepare(const char* sql);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* children_ = nullptr;
  sqlite3_stmt* valueNamed_ = nullptr;
  sqlite3_stmt* values_ = nullptr;
  std::vector<std::uint8_t> folded_;
  std::u16string text_;
  bool ok_ = false;
};
