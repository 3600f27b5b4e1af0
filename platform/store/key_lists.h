// What an open handle has read of its key: the subkeys in name order and
// the values in creation order, kept while the key does not change so that
// enumerating by index costs nothing per call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/store/database.h"
#include "platform/win_types.h"

struct ChildList {
  struct Entry {
    std::int64_t id;
    std::uint32_t nameOffset;
    std::uint32_t nameLength;
  };
  std::uint64_t stamp = 0;  // ChangeLog stamp of the read; 0 before the first
  std::vector<Entry> entries;
  std::vector<char16_t> names;
  std::uint32_t longestName = 0;

  std::u16string_view Name(std::size_t index) const;
  // The index of the subkey of that name, compared case-insensitively; -1
  // when there is none.
  std::ptrdiff_t Find(std::u16string_view name) const;
};

struct ValueList {
  struct Entry {
    std::int64_t seq;  // the value's place in its key
    std::uint32_t nameOffset;
    std::uint32_t nameLength;
    DWORD type;
    std::uint32_t dataSize;
    std::int64_t dataOffset;  // into data; -1 when the data is read on demand
  };
  std::uint64_t stamp = 0;
  std::vector<Entry> entries;
  std::vector<char16_t> names;
  std::vector<std::uint8_t> data;
  std::uint32_t longestName = 0;
  std::uint32_t longestData = 0;

  std::u16string_view Name(std::size_t index) const;
};

// Reads the lists of a run of keys in one pass over a table. Within one
// read transaction, a list asked for a key at or just after the last key
// read goes on from where the statement stands instead of seeking afresh. A
// tree whose keys were made in the order a walk meets them (an exported
// file imported, a copy) is then read one table at a time, front to back.
// The statement stays open between reads, so Stop must come before the
// transaction ends, and before any write.
struct ListScan {
  explicit ListScan(Sql scanStatement) : statement(scanStatement) {}
  void Stop(Database& db);

  Sql statement;
  bool active = false;
  // The statement stands on the first row of rowKey; every key from
  // covered up to rowKey has no rows left to read. rowKey is past every
  // key once the rows ran out.
  std::int64_t covered = 0;
  std::int64_t rowKey = 0;
};

// Both return an SQLite result code; the list is left empty on failure.
// With a scan (only inside a read transaction), the list is read through it.
int ReadChildList(Database& db, std::int64_t key, ChildList* list, ListScan* scan = nullptr);
int ReadValueList(Database& db, std::int64_t key, ValueList* list, ListScan* scan = nullptr);
