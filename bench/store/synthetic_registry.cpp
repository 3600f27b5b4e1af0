/*
 * Builds a SQLite registry file of a given shape once and hands out its path from then on. The
 * file name encodes the shape, so a lookup by name decides whether Generate has to run. Generate
 * lets the store create the empty tables, closes it, and has Writer insert the rows in a single
 * transaction. SizeOf works out the expected totals by repeating the same recursion without a
 * database, so CountKeys and Writer::AddChildren must change together.
 */
#include "bench/store/synthetic_registry.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <utility>

#include "platform/registry_store.h"
#include "platform/store/name_codec.h"

namespace {

// Part of the file name, so a new number leaves files made by an earlier generator unused.
constexpr int kGeneratorVersion = 2;
constexpr std::int64_t kLocalMachineKeyId = 3;

std::u16string Units(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// kWideShape gives hivepad-bench-Wide-f50000.2.k150000-v0-t0-b0-g2.db. The dot after each fanout
// keeps {1, 23} and {12, 3} apart.
std::string CachePath(const RegistryShape& shape) {
  // Built by appending only: GCC 12 warns falsely on chains of operator+.
  std::string name = "hivepad-bench-";
  name += shape.top;
  name += "-f";
  for (const int fanout : shape.fanout) {
    name += std::to_string(fanout);
    name += '.';
  }
  for (const auto& [tag, number] :
       {std::pair{"k", shape.maxKeys}, std::pair{"-v", std::int64_t{shape.valuesPerKey}},
        std::pair{"-t", std::int64_t{shape.topValues}},
        std::pair{"-b", std::int64_t{shape.dataBytes}},
        std::pair{"-g", std::int64_t{kGeneratorVersion}}}) {
    name += tag;
    name += std::to_string(number);
  }
  name += ".db";
  return (std::filesystem::temp_directory_path() / name).string();
}

class Writer {
 public:
  // The results are not checked here: a failed prepare leaves its statement null, which Ok()
  // reports.
  Writer(sqlite3* db, const RegistryShape& shape) : db_(db), shape_(shape) {
    sqlite3_prepare_v2(db,
                       "INSERT INTO registry_keys(parent, folded, name, id) VALUES(?1, ?2, ?3, ?4)",
                       -1, &insertKey_, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO registry_values(key, seq, name, folded, type, data) "
                       "VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
                       -1, &insertValue_, nullptr);
  }
  ~Writer() {
    sqlite3_finalize(insertKey_);
    sqlite3_finalize(insertValue_);
  }

  bool Ok() const { return insertKey_ != nullptr && insertValue_ != nullptr && ok_; }
  std::int64_t NextId() const { return nextId_; }

  // Ids are handed out in call order, so the top key gets 5 and its first child 6. After a failure
  // ids still advance but nothing more is inserted.
  std::int64_t AddKey(std::int64_t parent, const std::string& name) {
    const auto stored = StoredName(Units(name));
    const auto folded = FoldedName(Units(name));
    const std::int64_t id = nextId_++;
    sqlite3_bind_int64(insertKey_, 1, parent);
    sqlite3_bind_blob(insertKey_, 2, folded.data(), static_cast<int>(folded.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_blob(insertKey_, 3, stored.data(), static_cast<int>(stored.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int64(insertKey_, 4, id);
    ok_ = ok_ && sqlite3_step(insertKey_) == SQLITE_DONE;
    sqlite3_reset(insertKey_);
    return id;
  }

  void AddValues(std::int64_t key, int count) {
    for (int i = 0; i < count; ++i) {
      const std::string name = "Value" + std::to_string(i);
      const auto stored = StoredName(Units(name));
      const auto folded = FoldedName(Units(name));
      // The types cycle through REG_SZ, REG_DWORD and REG_BINARY.
      const int type = i % 3 == 0 ? 1 : i % 3 == 1 ? 4 : 3;
      std::string data(type == 4 ? 4 : static_cast<std::size_t>(shape_.dataBytes), '\0');
      // Fills every second byte and stops before the last pair, which stays zero and ends a REG_SZ
      // as UTF-16. With 24 bytes, value 0 is the eleven letters "abcdefghijk" and a terminator.
      // Zero bytes of data skip the loop.
      for (std::size_t b = 0; b + 2 < data.size(); b += 2) {
        data[b] =
            type == 1 ? static_cast<char>('a' + (b / 2 + i) % 26) : static_cast<char>(b * 13 + i);
      }
      if (type == 4) data[0] = static_cast<char>(i);
      sqlite3_bind_int64(insertValue_, 1, key);
      sqlite3_bind_int64(insertValue_, 2, i + 1);
      sqlite3_bind_blob(insertValue_, 3, stored.data(), static_cast<int>(stored.size()),
                        SQLITE_TRANSIENT);
      sqlite3_bind_blob(insertValue_, 4, folded.data(), static_cast<int>(folded.size()),
                        SQLITE_TRANSIENT);
      sqlite3_bind_int(insertValue_, 5, type);
      sqlite3_bind_blob(insertValue_, 6, data.data(), static_cast<int>(data.size()),
                        SQLITE_TRANSIENT);
      ok_ = ok_ && sqlite3_step(insertValue_) == SQLITE_DONE;
      sqlite3_reset(insertValue_);
    }
  }

  // Depth first, the order an import writes in.
  void AddChildren(std::int64_t parent, std::size_t level, std::int64_t* left) {
    if (level >= shape_.fanout.size()) return;
    for (int i = 0; i < shape_.fanout[level] && *left > 0 && ok_; ++i) {
      --*left;
      const std::int64_t key = AddKey(parent, "Key" + std::to_string(i));
      AddValues(key, shape_.valuesPerKey);
      AddChildren(key, level + 1, left);
    }
  }

 private:
  sqlite3* db_;
  const RegistryShape& shape_;
  sqlite3_stmt* insertKey_ = nullptr;
  sqlite3_stmt* insertValue_ = nullptr;
  std::int64_t nextId_ = 5;  // after the roots of a new registry
  bool ok_ = true;
};

bool Generate(const RegistryShape& shape, const std::string& path) {
  // An empty registry made by the store itself, then filled in bulk.
  if (RegistryStoreOpen(path, nullptr, 0).status != StoreOpenStatus::Ok) return false;
  // The store must let go first, since SQLite can leave WAL mode only when no other connection is
  // open.
  RegistryStoreClose();
  sqlite3* db = nullptr;
  // The journal mode cannot change inside a transaction, so BEGIN comes last. A negative cache
  // size counts KiB, here 256 MiB. With synchronous off a crash of the machine may ruin the file,
  // which at this point still has its temporary name.
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db,
                         "PRAGMA journal_mode = DELETE; PRAGMA synchronous = OFF;"
                         "PRAGMA cache_size = -262144; BEGIN",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
  if (ok) {
    Writer writer(db, shape);
    const std::int64_t top = writer.AddKey(kLocalMachineKeyId, shape.top);
    writer.AddValues(top, shape.topValues);
    std::int64_t left = shape.maxKeys;
    writer.AddChildren(top, 0, &left);
    ok = writer.Ok();
    // Moves the stored id counter past the ids used here, so that it does not point at one already
    // taken.
    const std::string next =
        "UPDATE registry_key_ids SET next = " + std::to_string(writer.NextId());
    ok = ok && sqlite3_exec(db, next.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // Runs after Writer has finalized its statements. If anything failed there is no COMMIT, and the
  // close rolls the rows back.
  ok = ok && sqlite3_exec(db, "COMMIT; PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) ==
                 SQLITE_OK;
  sqlite3_close_v2(db);
  return ok;
}

void CountKeys(const RegistryShape& shape, std::size_t level, std::int64_t* left, ShapeSize* size) {
  if (level >= shape.fanout.size()) return;
  for (int i = 0; i < shape.fanout[level] && *left > 0; ++i) {
    --*left;
    ++size->keys;
    size->values += shape.valuesPerKey;
    CountKeys(shape, level + 1, left, size);
  }
}

}  // namespace

ShapeSize SizeOf(const RegistryShape& shape) {
  ShapeSize size;
  // The top key itself. kMillionShape comes to 1,000,001 keys and 3,000,000 values.
  size.keys = 1;
  size.values = shape.topValues;
  std::int64_t left = shape.maxKeys;
  CountKeys(shape, 0, &left, &size);
  return size;
}

std::string SyntheticRegistry(const RegistryShape& shape) {
  const std::string path = CachePath(shape);
  if (std::filesystem::exists(path)) return path;
  // Built under a name of its own and renamed when complete, so the exists test above does not
  // find a half-filled file, and two processes generating at once do not write into each other's.
  const std::string building = path + ".part" + std::to_string(::getpid());
  std::filesystem::remove(building);
  std::fprintf(stderr, "Generating %s ...\n", path.c_str());
  if (!Generate(shape, building)) {
    std::filesystem::remove(building);
    return "";
  }
  std::filesystem::rename(building, path);
  return path;
}
