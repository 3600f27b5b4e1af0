// The undo journal of one rename or paste.
#include <utility>

#include "common/engine/scoped_registry_key.h"
#include "edit/engine/copy_journal.h"

namespace {

// Records how to reverse each change of a rename or paste, and replays those records newest first
// when the operation fails. CopyUndoSession opens the one journal that everything here shares;
// CopyDestinationScope keeps its destination path in step with the key being written, and the Note
// functions append entries, doing nothing while no session is open. Undo has to run before the
// session is destroyed, because the destructor empties the journal.
struct UndoEntry {
  enum class Kind { CreatedKey, AddedValue, ReplacedValue };
  Kind kind;
  std::u16string path;  // the key, below the session's root
  std::u16string name;  // the value
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct UndoJournal {
  bool open = false;
  HKEY root = nullptr;
  // The key being written to, and the innermost key this session created
  // around it (empty: none), below which no write needs recording.
  std::u16string destination;
  std::u16string createdKey;
  std::vector<UndoEntry> entries;
};

UndoJournal Journal;

// The character after the prefix must end a component: with \A\B created, \A\B and \A\B\C are
// covered, but \A\BC is not.
bool IsCovered(const std::u16string& path) {
  const std::u16string& created = Journal.createdKey;
  if (created.empty() || path.size() < created.size()) return false;
  if (path.compare(0, created.size(), created) != 0) return false;
  return path.size() == created.size() || path[created.size()] == u'\\';
}

void AppendPath(std::u16string* path, const WCHAR* more) {
  if (more == nullptr || more[0] == 0) return;
  // \A plus B and \A plus \B both give \A\B; an empty path gains a leading backslash too, so
  // prefixes stay comparable.
  if (more[0] != u'\\') path->push_back(u'\\');
  path->append(more);
}

// Reads the value as it is now; false when it exists but cannot be read.
bool ReadValue(HKEY key, const WCHAR* name, UndoEntry* entry) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0;
    DWORD bytes = 0;
    LONG result = RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes);
    if (result == ERROR_FILE_NOT_FOUND) {
      entry->kind = UndoEntry::Kind::AddedValue;
      return true;
    }
    if (result != ERROR_SUCCESS) return false;
    entry->data.resize(bytes);
    result = RegQueryValueExW(key, name, nullptr, &type, entry->data.data(), &bytes);
    if (result == ERROR_MORE_DATA) continue;  // changed in between: read again
    if (result != ERROR_SUCCESS) return false;
    // The second read may return fewer bytes than the first announced; the excess must not be
    // written back.
    entry->data.resize(bytes);
    entry->kind = UndoEntry::Kind::ReplacedValue;
    entry->type = type;
    return true;
  }
  return false;
}

bool UndoEntryNow(const UndoEntry& entry) {
  if (entry.kind == UndoEntry::Kind::CreatedKey) {
    const LONG result = RegDeleteKeyW(Journal.root, entry.path.c_str());
    // A key that is already gone counts as undone, since its absence is the goal.
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
  }
  HKEY key = nullptr;
  if (RegOpenKeyExW(Journal.root, entry.path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    return false;
  }
  ScopedRegistryKey guard(key);
  if (entry.kind == UndoEntry::Kind::AddedValue) {
    const LONG result = RegDeleteValueW(key, entry.name.c_str());
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
  }
  return RegSetValueExW(key, entry.name.c_str(), 0, entry.type, entry.data.data(),
                        static_cast<DWORD>(entry.data.size())) == ERROR_SUCCESS;
}

}  // namespace

CopyUndoSession::CopyUndoSession(HKEY root, const WCHAR* destination) {
  Journal = UndoJournal{};
  Journal.open = true;
  Journal.root = root;
  AppendPath(&Journal.destination, destination);
}

CopyUndoSession::~CopyUndoSession() { Journal = UndoJournal{}; }

bool CopyUndoSession::Undo() {
  bool restored = Journal.open;
  // Closing first makes a second Undo return false and stops later notes from adding entries.
  Journal.open = false;
  // Newest first, so a value recorded twice ends with its oldest data. A failed step does not stop
  // the rest.
  for (auto entry = Journal.entries.rbegin(); entry != Journal.entries.rend(); ++entry) {
    if (!UndoEntryNow(*entry)) restored = false;
  }
  Journal.entries.clear();
  return restored;
}

CopyDestinationScope::CopyDestinationScope(const WCHAR* path) : mark_(Journal.destination.size()) {
  if (Journal.open) AppendPath(&Journal.destination, path);
}

CopyDestinationScope::~CopyDestinationScope() {
  if (!Journal.open) return;
  // Leaving B in \A\B cuts the path back to \A, two units; a created key \A\B is longer, so its
  // cover ends.
  Journal.destination.resize(mark_);
  // Leaving the key the copy created ends what it covers.
  if (Journal.destination.size() < Journal.createdKey.size()) Journal.createdKey.clear();
}

void NoteKeyCreatedAt(const std::u16string& fullPath) {
  // A key inside a created one needs no entry: deleting the outer key removes it as well.
  if (!Journal.open || fullPath.empty() || IsCovered(fullPath)) return;
  UndoEntry entry{UndoEntry::Kind::CreatedKey, fullPath, {}, 0, {}};
  Journal.entries.push_back(std::move(entry));
  Journal.createdKey = fullPath;
}

void NoteKeyCreated(const WCHAR* path) {
  if (!Journal.open) return;
  std::u16string fullPath = Journal.destination;
  AppendPath(&fullPath, path);
  NoteKeyCreatedAt(fullPath);
}

// Must run before the write, with destination being the key at the journal's path. False means the
// old data was not saved, so a write made anyway could not be undone.
bool NoteValueAboutToChange(HKEY destination, const WCHAR* name) {
  if (!Journal.open || IsCovered(Journal.destination)) return true;
  UndoEntry entry{UndoEntry::Kind::AddedValue, Journal.destination, name, 0, {}};
  if (!ReadValue(destination, name, &entry)) return false;
  Journal.entries.push_back(std::move(entry));
  return true;
}
