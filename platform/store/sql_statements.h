// Every statement the store runs: constant text, parameters bound by number.
#pragma once

enum class Sql : int {
  FindChild,
  InsertKey,
  ListChildren,
  CountChildren,
  KeyExists,
  LastValueSeq,
  ParentOf,
  DeleteSubtreeValues,
  DeleteSubtreeKeys,
  ListValues,
  ScanChildren,
  ScanValues,
  FindValueMeta,
  FindValueData,
  ValueData,
  UpsertValue,
  DeleteValue,
  BeginImmediate,
  Commit,
  Rollback,
  Savepoint,
  ReleaseSavepoint,
  RollbackToSavepoint,
  DataVersion,
  ReadKeyId,
  SaveKeyId,
  Count
};

const char* SqlText(Sql statement);
