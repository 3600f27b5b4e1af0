// Every statement the store runs: constant text, parameters bound by number.
#pragma once

enum class Sql : int {
  FindChild,
  InsertKey,
  ListChildren,
  KeyExists,
  ParentOf,
  DeleteSubtreeValues,
  DeleteSubtreeKeys,
  ListValues,
  FindValueMeta,
  FindValueData,
  ValueDataById,
  UpsertValue,
  DeleteValue,
  BeginImmediate,
  Commit,
  Rollback,
  Savepoint,
  ReleaseSavepoint,
  RollbackToSavepoint,
  Count
};

const char* SqlText(Sql statement);
