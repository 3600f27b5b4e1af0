// The open registry store: its connection, its handles, what changed, and
// whether writes are being grouped.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/store/change_log.h"
#include "platform/store/database.h"
#include "platform/store/handle_table.h"

struct Store {
  Database db;
  HandleTable handles;
  ChangeLog changes;
  bool groupMode = false;
  // Grows whenever another connection is seen to have changed the file;
  // handles then check that their keys still exist.
  std::uint64_t outsideEpoch = 1;
  std::int64_t knownDataVersion = 0;

  // Notices changes made by other connections since the last look.
  void NoticeOutsideChanges();
  // Takes the file's state after this connection's own commit as known.
  void AcceptOwnChanges() { knownDataVersion = db.DataVersion(); }
};

// The open store, or null when none is open.
Store* ActiveStore();
void InstallStore(std::unique_ptr<Store> store);
std::unique_ptr<Store> TakeStore();

// Maps an SQLite result code to a registry result.
LONG RegistryError(int sqliteCode);
