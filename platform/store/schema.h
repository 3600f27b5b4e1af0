// The registry's tables, and how a Hivepad registry file is recognised.
#pragma once

#include <cstdint>

#include "platform/store/database.h"

// PRAGMA application_id of every Hivepad registry: "HIVP".
constexpr std::uint32_t kRegistryApplicationId = 0x48495650u;
// PRAGMA user_version: the layout of the tables below.
constexpr std::uint32_t kRegistrySchemaVersion = 1;

// Creates the tables, the four roots and the file's marks; run inside a
// transaction on an empty database.
int CreateRegistrySchema(Database& db);

// True when the tables, the four roots and the key counter are there. When
// the check itself fails, failure (if given) receives the SQLite result.
bool HasRegistrySchema(Database& db, int* failure = nullptr);

// Per-connection settings: busy timeout and cache. wal: use the WAL
// journal with every commit synced.
int ConfigureConnection(Database& db, bool wal);
