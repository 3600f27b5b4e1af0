// The registry's tables, and how a Hivepad registry file is recognised.
#pragma once

#include <cstdint>

#include "platform/store/database.h"

// PRAGMA application_id of every Hivepad registry: "HIVP".
constexpr std::uint32_t kRegistryApplicationId = 0x48495650u;
// PRAGMA user_version: the layout of the tables. 1: the keys and values;
// 2: with the history's tables (a file of version 1 is brought up to 2 by
// its first write).
constexpr std::uint32_t kRegistrySchemaVersion = 2;

// Creates the tables, the four roots and the file's marks; run inside a
// transaction on an empty database.
int CreateRegistrySchema(Database& db);

// Creates the history's tables where they are missing and sets version 2:
// a new registry has them from the start, one of version 1 receives them
// with its first write. Run inside a write transaction.
int CreateHistorySchema(Database& db);
// Whether the history's tables are there; returns the SQLite result.
int HasHistorySchema(Database& db, bool* present);

// True when the tables, the four roots and the key counter are there. When
// the check itself fails, failure (if given) receives the SQLite result.
bool HasRegistrySchema(Database& db, int* failure = nullptr);

// Per-connection settings: busy timeout and cache. wal: use the WAL
// journal with every commit synced.
int ConfigureConnection(Database& db, bool wal);
