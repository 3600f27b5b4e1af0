// The end of a label edit in the key tree: the registry has no rename, so
// the key is copied to a key of the new name and then deleted, all undone
// when any step fails.
#include "edit/ui/rename_key.h"

#include <string>

#include "browser/ui/key_tree.h"
#include "common/engine/scoped_registry_key.h"
#include "common/engine/text.h"
#include "common/ui/app_state.h"
#include "edit/engine/copy_key.h"
#include "edit/ui/rename_copy_internal.h"
#include "platform/dialogs.h"
#include "platform/registry_store.h"
#include "platform/shell_api.h"

namespace {

// The path of a key named newName beside the key at path; false when it
// does not fit a path buffer.
bool SiblingPath(const WCHAR* path, const WCHAR* newName, WCHAR* siblingPath) {
  int parentUnits = TextLength(path);
  while (parentUnits > 0 && path[parentUnits - 1] != u'\\') --parentUnits;
  if (parentUnits > 0) --parentUnits;  // the backslash before the old name
  if (parentUnits + 1 + TextLength(newName) + 1 > kPathUnits) return false;
  CopyTextCut(siblingPath, kPathUnits, path, parentUnits);
  AppendText(siblingPath, kPathUnits, u"\\");
  AppendText(siblingPath, kPathUnits, newName);
  return true;
}

// The name the store keeps for the last component of path, a key that
// exists (found in any letter case); the typed one when it cannot be read.
std::u16string StoredKeyName(HKEY root, const WCHAR* path) {
  const std::u16string whole(path);
  const std::size_t split = whole.rfind(u'\\');
  const std::u16string parentPath = split == std::u16string::npos ? u"" : whole.substr(0, split);
  const std::u16string typed = split == std::u16string::npos ? whole : whole.substr(split + 1);
  HKEY parent = nullptr;
  if (RegOpenKeyExW(root, parentPath.c_str(), 0, 0, &parent) != ERROR_SUCCESS) return typed;
  ScopedRegistryKey guard(parent);
  WCHAR name[kMaxKeyNameUnits + 1];
  for (DWORD index = 0;; ++index) {
    DWORD units = kMaxKeyNameUnits + 1;
    if (RegEnumKeyExW(parent, index, name, &units, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    if (lstrcmpiW(name, typed.c_str()) == 0) return std::u16string(name, units);
  }
  return typed;
}

// Asks before the rename merges the key into one that exists at newPath;
// true for Yes. A typed name with backslashes is shown as typed, but for
// the existing key's own name at its end.
bool MayMergeInto(HKEY root, const WCHAR* newName, const WCHAR* newPath) {
  const std::u16string typed(newName);
  const std::size_t split = typed.rfind(u'\\');
  const std::u16string shown =
      (split == std::u16string::npos ? u"" : typed.substr(0, split + 1)) +
      StoredKeyName(root, newPath);
  const std::u16string text = u"A key named " + shown +
                              u" already exists. Merge this key into it? Values with the same "
                              u"names will be replaced.";
  return MessageBoxW(AppState.MainWindow, text.c_str(), u"Confirmation!",
                     MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

bool KeyExistsAt(HKEY root, const WCHAR* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path, 0, 0, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

void EditAgain(HTREEITEM item) {
  SetFocus(AppState.KeyTree);
  SendMessageW(AppState.KeyTree, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item));
}

// Creates the key at newPath, copies the key at oldPath into it and deletes
// the old key; false at the first step that fails.
bool MoveKey(HKEY root, const WCHAR* oldPath, const WCHAR* newPath) {
  const std::u16string firstCreated = FirstMissingKey(root, newPath);
  HKEY created = nullptr;
  if (RegCreateKeyExW(root, newPath, 0, u"", 0, 0, nullptr, &created, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(created);
  NoteKeyCreatedAt(firstCreated);
  const bool copied = CopyKey(root, oldPath, root, newPath) != 0;
  SendMessageW(AppState.KeyTree, TVM_ENDEDITLABELNOW, 0, 0);
  // The old key goes only once everything below it has been copied.
  return copied && RegDeleteKeyW(root, oldPath) == ERROR_SUCCESS;
}

}  // namespace

LRESULT RenameKey(NMTVDISPINFOW* record) {
  if (record == nullptr || record->item.pszText == nullptr) return 0;
  // The edited item names the key; it is the selected one when the edit
  // came from Rename or a tap on the selection.
  HTREEITEM item = record->item.hItem != nullptr ? record->item.hItem : AppState.CurrentTreeItem;
  HKEY root = nullptr;
  WCHAR oldPath[kPathUnits] = {};
  if (item != nullptr) GetItemKey(AppState.MainWindow, item, &root, oldPath);
  if (root == nullptr) return 0;

  if (oldPath[0] == 0) {
    MessageBoxW(AppState.MainWindow, u"Please select key again!", u"Sorry!", MB_OK);
    return 0;
  }
  const WCHAR* newName = record->item.pszText;
  if (newName[0] == 0) {
    MessageBoxW(AppState.MainWindow, u"Input key name.", nullptr, MB_ICONERROR);
    EditAgain(item);
    return 0;
  }
  WCHAR newPath[kPathUnits] = {};
  if (!SiblingPath(oldPath, newName, newPath)) {
    MessageBoxW(AppState.MainWindow, u"The new name is too long.", u"Sorry!", MB_OK | MB_ICONERROR);
    EditAgain(item);
    return 0;
  }
  // The registry does not tell names apart by letter case.
  if (lstrcmpiW(newPath, oldPath) == 0) return 0;
  if (IsSameKeyOrBelow(newPath, oldPath)) {
    MessageBoxW(AppState.MainWindow, u"A key cannot be moved below itself.", u"Sorry!",
                MB_OK | MB_ICONERROR);
    return 0;
  }

  if (KeyExistsAt(root, newPath) && !MayMergeInto(root, newName, newPath)) return 0;

  {
    RegistryStoreAction action(u"Rename Key");
    CopyUndoSession undo(root);
    if (!MoveKey(root, oldPath, newPath)) {
      ReportUndoneFailure(u"The key could not be renamed.", undo.Undo());
      return 0;
    }
  }

  // Show the key under its new name, where the tree sorts it (beside or
  // merged into a sibling), and make it the selection.
  HTREEITEM parent = reinterpret_cast<HTREEITEM>(SendMessageW(
      AppState.KeyTree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
  if (parent != nullptr) ShowKeyAfterChange(parent, newPath);
  return 1;
}
