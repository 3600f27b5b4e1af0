#include "platform/store/key_lists.h"

#include "platform/store/name_codec.h"
#include "platform/text/case_fold.h"

namespace {

// Data up to this size is copied with the list while the list's copied data
// stays under the total; the rest is read when enumerated.
constexpr std::int64_t kInlineValueBytes = 4096;
constexpr std::size_t kInlineTotalBytes = 1u << 20;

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

int ReadChildList(Database& db, std::int64_t key, ChildList* list) {
  list->entries.clear();
  list->names.clear();
  list->longestName = 0;
  StatementRun run(db, Sql::ListChildren);
  run.BindInteger(1, key);
  int rc;
  while ((rc = run.Step()) == SQLITE_ROW) {
    const std::size_t offset = list->names.size();
    AppendStoredUnits(run.Bytes(1), &list->names);
    const auto length = static_cast<std::uint32_t>(list->names.size() - offset);
    list->entries.push_back({run.Integer(0), static_cast<std::uint32_t>(offset), length});
    if (length > list->longestName) list->longestName = length;
  }
  if (rc == SQLITE_DONE) return SQLITE_OK;
  list->entries.clear();
  list->names.clear();
  return rc;
}

int ReadValueList(Database& db, std::int64_t key, ValueList* list) {
  list->entries.clear();
  list->names.clear();
  list->data.clear();
  list->longestName = 0;
  list->longestData = 0;
  StatementRun run(db, Sql::ListValues);
  run.BindInteger(1, key);
  run.BindInteger(2, kInlineValueBytes);
  int rc;
  while ((rc = run.Step()) == SQLITE_ROW) {
    ValueList::Entry entry{};
    entry.seq = run.Integer(0);
    entry.nameOffset = static_cast<std::uint32_t>(list->names.size());
    AppendStoredUnits(run.Bytes(1), &list->names);
    entry.nameLength = static_cast<std::uint32_t>(list->names.size() - entry.nameOffset);
    entry.type = static_cast<DWORD>(run.Integer(2));
    entry.dataOffset = -1;
    if (!run.IsBytes(3)) {
      entry.dataSize = static_cast<std::uint32_t>(run.Integer(3));
    } else {
      const std::span<const std::uint8_t> bytes = run.Bytes(3);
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
  if (rc == SQLITE_DONE) return SQLITE_OK;
  list->entries.clear();
  list->names.clear();
  list->data.clear();
  return rc;
}
