// Refresh that keeps the user's place: the tree is rebuilt from the
// registry, then the expanded keys that still exist, the selection and the
// scroll position are put back.
#include <string>
#include <vector>

#include "browser/ui/key_reveal.h"
#include "browser/ui/key_tree.h"
#include "browser/ui/key_tree_walk.h"
#include "browser/ui/selection.h"
#include "common/ui/app_state.h"
#include "common/ui/control_ids.h"
#include "platform/menus.h"
#include "resources/resource_ids.h"

namespace {

struct KeyPlace {
  HKEY root = nullptr;
  std::u16string path;
};

struct TreePlace {
  std::vector<KeyPlace> expanded;  // parents before their children
  bool hasSelection = false;
  KeyPlace selected;
  bool hasTop = false;
  KeyPlace top;  // the first item shown
  bool pasteEnabled = false;
};

HTREEITEM NextItem(WPARAM relation, HTREEITEM item) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(AppState.KeyTree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

bool IsExpanded(HTREEITEM item) {
  TVITEMW read = {};
  read.mask = TVIF_STATE;
  read.hItem = item;
  read.stateMask = TVIS_EXPANDED;
  return SendMessageW(AppState.KeyTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read)) != 0 &&
         (read.state & TVIS_EXPANDED) != 0;
}

// The key of an item; false when the item names none (its path would not
// fit the program's buffers).
bool PlaceOf(HTREEITEM item, KeyPlace* place) {
  HKEY root = nullptr;
  WCHAR path[kPathUnits] = {};
  GetItemKey(AppState.MainWindow, item, &root, path);
  if (root == nullptr) return false;
  place->root = root;
  place->path = path;
  return true;
}

// Collapsed items hold no children, so only expanded ones are walked into.
void NoteExpanded(HTREEITEM first, std::vector<KeyPlace>* expanded) {
  for (HTREEITEM item = first; item != nullptr; item = NextItem(TVGN_NEXT, item)) {
    if (!IsExpanded(item)) continue;
    KeyPlace place;
    if (PlaceOf(item, &place)) expanded->push_back(place);
    NoteExpanded(NextItem(TVGN_CHILD, item), expanded);
  }
}

HMENU MainMenu() {
  return reinterpret_cast<HMENU>(SendMessageW(AppState.MainMenuBar, SHCMBM_GETMENU, 0, 0));
}

TreePlace NotePlace() {
  TreePlace place;
  NoteExpanded(NextItem(TVGN_ROOT, nullptr), &place.expanded);
  if (AppState.CurrentTreeItem != nullptr && AppState.CurrentRoot != nullptr) {
    place.hasSelection = true;
    place.selected = {AppState.CurrentRoot, AppState.CurrentKeyPath};
  }
  if (HTREEITEM top = NextItem(TVGN_FIRSTVISIBLE, nullptr)) place.hasTop = PlaceOf(top, &place.top);
  HMENU menu = MainMenu();
  if (menu != nullptr) {
    const UINT paste = GetMenuState(menu, IDC_PASTE, MF_BYCOMMAND);
    place.pasteEnabled = paste != static_cast<UINT>(-1) && (paste & (MF_GRAYED | MF_DISABLED)) == 0;
  }
  return place;
}

void RestorePlace(const TreePlace& place) {
  for (const KeyPlace& key : place.expanded) {
    HTREEITEM item = nullptr;
    if (RevealKey(key.root, key.path.c_str(), &item)) {
      SendMessageW(AppState.KeyTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    }
  }
  if (place.hasSelection) {
    // A key gone meanwhile leaves the nearest key above it selected.
    HTREEITEM item = nullptr;
    RevealKey(place.selected.root, place.selected.path.c_str(), &item);
    if (item != nullptr) SelectKeyItem(item, true);
  }
  if (place.hasTop) {
    HTREEITEM item = nullptr;
    if (RevealKey(place.top.root, place.top.path.c_str(), &item)) {
      SendMessageW(AppState.KeyTree, TVM_SELECTITEM, TVGN_FIRSTVISIBLE,
                   reinterpret_cast<LPARAM>(item));
    }
  }
  if (place.pasteEnabled) EnableMainMenuCommand(IDC_PASTE, true);
}

}  // namespace

void RefreshKeyTreeKeepingPlace() {
  const TreePlace place = NotePlace();
  SendMessageW(GetDlgItem(AppState.MainWindow, kKeyTreeId), TVM_DELETEITEM, 0,
               reinterpret_cast<LPARAM>(TVI_ROOT));
  UpdateWindow(AppState.MainWindow);
  // Kept as the device does it: docs/device-behaviours.md, "The tree rebuilt by re-sending WM_CREATE".
  // The creation handler puts the four roots back and forgets the selection.
  SendMessageW(AppState.MainWindow, WM_CREATE, AppState.LastWParam, AppState.LastLParam);
  RestorePlace(place);
}
