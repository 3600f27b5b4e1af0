// Reading a registry text file into the registry: a merge that creates the
// keys of its sections and sets its values, all in one transaction. It shows
// nothing: invalid hexadecimal data is passed to a hook (the editor warns
// there), and what went wrong comes back in the outcome.
//
// The file is read twice: first only checked, then applied in one group of
// writes that is committed at the end, so a file that cannot be read, or a
// program killed midway, leaves the registry as it was. A file that cannot
// be read twice (a pipe) is read once, into a temporary copy.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/win_types.h"

enum class ImportStatus {
  Ok,
  CannotOpen,  // the file cannot be opened; nothing changed
  CannotRead,  // reading the file failed; nothing changed
  NotRegular,  // a folder: nothing to read; nothing changed
  OwnedByRegistry,  // one of the open registry's own files: refused unopened
  Failed,      // the registry refused a write (error holds its result)
};

struct ImportOutcome {
  ImportStatus status = ImportStatus::Ok;
  LONG error = ERROR_SUCCESS;
  long keys = 0;     // sections applied
  long set = 0;      // values written
  long kept = 0;     // values left as they were, because they exist
  long skipped = 0;  // sections and values refused: unknown root or type, a
                     // path or name the registry cannot hold, too long, malformed
  long invalidDigits = 0;    // values whose hexadecimal data was refused
  long firstSkippedLine = 0;  // where the first refusal stands, from 1
  std::string reason = {};  // Failed at the commit: the store's phrase for why
};

// Called once for each value whose REG_DWORD or REG_BINARY data text holds
// a unit that is no hexadecimal digit, before anything is written.
using InvalidDigitHook = std::function<void(const std::u16string& dataText)>;

// Who commits an import's group of writes.
enum class ImportCommit {
  Here,       // the import: its outcome says whether the commit saved them
  ByCaller,   // the caller, who opened the group: a successful import leaves
              // its writes pending there (a failed one still rolls back)
};

// Reads the file (UTF-16 name, any characters) into the registry.
ImportOutcome ImportRegistryFile(const WCHAR* fileName, const InvalidDigitHook& onInvalidDigit = {});
// The same for an open file that can be read from its start again (see
// ImportSource).
ImportOutcome ImportRegistryStream(std::FILE* file, const InvalidDigitHook& onInvalidDigit = {},
                                   ImportCommit commit = ImportCommit::Here);
// The same for text in memory.
ImportOutcome ImportRegistryText(const unsigned char* text, std::size_t size,
                                 const InvalidDigitHook& onInvalidDigit = {});

// Makes sure the key exists (rootName one of the four root names, keyPath
// without the root, e.g. u"Software\\Zenvek"). Returns 0 or the registry's
// error; ERROR_BAD_PATHNAME for an unknown root or a path the registry
// cannot hold.
LONG EnsureKey(const WCHAR* rootName, const WCHAR* keyPath);

enum class ImportedValueResult {
  Set,       // written
  Kept,      // it exists: left as it was
  NotSet,    // REG_BINARY data with an invalid digit
  Refused,   // unknown root or type, or a name or data the registry cannot hold
  Failed,    // the registry refused the write
};

// Sets one value as a file's value line asks: typeName "REG_SZ",
// "REG_EXPAND_SZ", "REG_MULTI_SZ", "REG_DWORD", "REG_BINARY" or
// "REG_TYPE_<n>", dataText the text after the type's colon. Strings and
// REG_DWORD values that exist are kept; byte lists replace what is there.
// An invalid digit makes a REG_DWORD value 0 (set only if absent) and
// leaves a byte list unset.
ImportedValueResult SetImportedValue(const WCHAR* rootName, const WCHAR* keyPath,
                                     const WCHAR* valueName, const WCHAR* typeName,
                                     const WCHAR* dataText, LONG* error = nullptr);

// Pairs of hexadecimal digits make the bytes (a last single digit makes a
// byte of its own value). False, with bytes emptied, at a unit that is no
// digit.
bool HexTextToBytes(const WCHAR* text, std::vector<BYTE>* bytes);
