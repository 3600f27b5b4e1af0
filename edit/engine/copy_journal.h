// Key path tests and the undo journal of one action, shared by the copy
// engine and the rename, copy and paste commands. Over the registry alone.
#pragma once

#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/win_types.h"

// ---- Key paths (below a root, each component after a backslash) ----------------------

// True when path names the key ancestor, or a key below it, ignoring case
// as the registry does. Every path is below the root (empty ancestor).
bool IsSameKeyOrBelow(const WCHAR* path, const WCHAR* ancestor);
// The shortest path of the form path's first components that does not name
// an existing key: the key that creating path will make first. Empty when
// the whole path exists.
std::u16string FirstMissingKey(HKEY root, const WCHAR* path);

// ---- The undo journal ---------------------------------------------------------------
// While a session is open, the copy functions record what they change so
// that the session can put it back: each key they create (undone by
// deleting it with everything below) and, in keys that existed before, each
// value before it is written (undone by writing back the old value, or
// deleting a new one). Below a created key nothing more needs recording.
// One session at a time.
class CopyUndoSession {
 public:
  // Writes below root are recorded; destination is the path of the key the
  // first writes go to (the copy functions extend it as they descend).
  explicit CopyUndoSession(HKEY root, const WCHAR* destination = u"");
  ~CopyUndoSession();
  CopyUndoSession(const CopyUndoSession&) = delete;
  CopyUndoSession& operator=(const CopyUndoSession&) = delete;

  // Puts back everything recorded, latest first; false when something could
  // not be restored. The session then records nothing more.
  bool Undo();
};

// The copy functions' side of the journal. Each does nothing without an
// open session.
// Enters a destination key (a path of one or more components below the
// current one) for the life of the scope.
class CopyDestinationScope {
 public:
  explicit CopyDestinationScope(const WCHAR* path);
  ~CopyDestinationScope();
  CopyDestinationScope(const CopyDestinationScope&) = delete;
  CopyDestinationScope& operator=(const CopyDestinationScope&) = delete;

 private:
  std::size_t mark_;
};
// The copy created the key `path` below the current destination (path
// empty: the current destination itself).
void NoteKeyCreated(const WCHAR* path);
// The key at the full path below the session's root was created.
void NoteKeyCreatedAt(const std::u16string& fullPath);
// The value `name` of the open current destination is about to be written;
// records what it holds now. False when that cannot be read, so the write
// could not be undone.
bool NoteValueAboutToChange(HKEY destination, const WCHAR* name);
