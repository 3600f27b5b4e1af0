// View > Favorites: its items and its commands.
#include "app/favorites.h"
#include "browser/engine/key_path_text.h"
#include "browser/ui/key_reveal.h"
#include "common/ui/app_state.h"
#include "platform/dialogs.h"
#include "platform/menus.h"
#include "resources/resource_ids.h"

namespace {

// Also the position of the first item that RebuildFavoritesMenu may delete.
constexpr int kFixedItems = 2;  // Add and Remove

HMENU MainMenu() {
  // Before the menu bar exists there is no menu to ask for, and callers get null.
  if (AppState.MainMenuBar == nullptr) return nullptr;
  return reinterpret_cast<HMENU>(SendMessageW(AppState.MainMenuBar, SHCMBM_GETMENU, 0, 0));
}

// The popup whose own items include the command (depth first), or null.
HMENU PopupHolding(HMENU menu, UINT commandId, int depth = 0) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    // The items are compared by id at this level, and a popup is entered when the loop reaches it.
    // The depth limit bounds the recursion.
    if (GetMenuItemID(menu, i) == commandId) return menu;
    HMENU popup = GetSubMenu(menu, i);
    if (popup != nullptr && depth < 8) {
      if (HMENU found = PopupHolding(popup, commandId, depth + 1)) return found;
    }
  }
  return nullptr;
}

// The selected key's full path, or empty before the first selection.
std::u16string SelectedKeyPath() {
  if (AppState.CurrentRoot == nullptr) return {};
  // Nothing is put between the two, so CurrentKeyPath has to bring its own leading backslash. At a
  // root itself it adds nothing.
  return std::u16string(AppState.CurrentRootName) + AppState.CurrentKeyPath;
}

void ShowFavoritesMessage(HWND window, const std::u16string& text) {
  MessageBoxW(window, text.c_str(), u"Favorites", MB_OK | MB_ICONEXCLAMATION);
}

void SaveOrSay(HWND window, const std::vector<std::u16string>& favorites) {
  if (!SaveFavorites(favorites)) {
    ShowFavoritesMessage(window, u"The favorites cannot be saved: the settings file cannot be "
                                 u"written.");
  }
  // Runs after a failed save too: the menu is rebuilt from the settings, not from the list passed
  // in, so its items keep matching what the commands will load.
  RebuildFavoritesMenu();
}

void RemoveFavoriteAt(HWND window, int index) {
  // The list is loaded afresh, so index must refer to the stored order. The range check covers an
  // index that no longer fits.
  std::vector<std::u16string> favorites = LoadFavorites();
  if (index < 0 || index >= static_cast<int>(favorites.size())) return;
  favorites.erase(favorites.begin() + index);
  SaveOrSay(window, favorites);
}

// "Remove which?": the favorites in a popup over the menu bar; a choice
// comes back as the command 40200 + i.
void AskWhichToRemove(HWND window, const std::vector<std::u16string>& favorites) {
  // Kept after the popup closes and destroyed when the question is asked again, so at most one
  // such menu exists at a time.
  static HMENU choices = nullptr;
  if (choices != nullptr) DestroyMenu(choices);
  choices = CreatePopupMenu();
  const std::vector<std::u16string> labels = FavoriteLabels(favorites);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    AppendMenuW(choices, MF_STRING, static_cast<UINT_PTR>(kRemoveChoiceFirst + static_cast<int>(i)),
                labels[i].c_str());
  }
  RECT client = {};
  GetClientRect(window, &client);
  // The bottom left corner of the client area; with TPM_BOTTOMALIGN the popup grows upward from
  // it.
  POINT corner = {0, client.bottom};
  ClientToScreen(window, &corner);
  TrackPopupMenuEx(choices, TPM_LEFTALIGN | TPM_BOTTOMALIGN, corner.x, corner.y, window, nullptr);
}

}  // namespace

// Finds the popup by the Add command rather than by position. Without a menu bar or that command
// it does nothing, so it has to run again once the menu exists.
void RebuildFavoritesMenu() {
  HMENU popup = PopupHolding(MainMenu(), IDC_ADD_FAVORITE);
  if (popup == nullptr) return;
  while (GetMenuItemCount(popup) > kFixedItems) DeleteMenu(popup, kFixedItems, MF_BYPOSITION);
  const std::vector<std::u16string> favorites = LoadFavorites();
  EnableMenuItem(popup, IDC_REMOVE_FAVORITE, favorites.empty() ? MF_GRAYED : MF_ENABLED);
  // Returning here leaves no separator dangling below Remove.
  if (favorites.empty()) return;
  AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
  const std::vector<std::u16string> labels = FavoriteLabels(favorites);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // The id carries the index in the loaded list; GoToFavoriteCommand subtracts
    // kFavoriteItemFirst and loads the list again. Labels must therefore stay in the list's order.
    AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(kFavoriteItemFirst + static_cast<int>(i)),
                labels[i].c_str());
  }
}

LRESULT AddFavoriteCommand(HWND window, UINT, LPARAM, UINT) {
  const std::u16string path = SelectedKeyPath();
  if (path.empty()) return 0;
  std::vector<std::u16string> favorites = LoadFavorites();
  // Tested before the limit, so adding a key that is already there stays silent even when the list
  // is full.
  if (FindFavorite(favorites, path) >= 0) return 0;
  if (favorites.size() >= static_cast<std::size_t>(kMaxFavorites)) {
    ShowFavoritesMessage(window, u"Favorites hold at most 100 keys. Remove one to add another.");
    return 0;
  }
  favorites.push_back(path);
  SaveOrSay(window, favorites);
  return 0;
}

LRESULT RemoveFavoriteCommand(HWND window, UINT, LPARAM, UINT) {
  const std::vector<std::u16string> favorites = LoadFavorites();
  if (favorites.empty()) return 0;
  // With no key selected the path is empty. LoadFavorites returns no empty entries, so nothing
  // matches and the user is asked.
  const int current = FindFavorite(favorites, SelectedKeyPath());
  if (current >= 0) {
    RemoveFavoriteAt(window, current);
  } else {
    AskWhichToRemove(window, favorites);
  }
  return 0;
}

LRESULT GoToFavoriteCommand(HWND window, UINT commandId, LPARAM, UINT) {
  const std::vector<std::u16string> favorites = LoadFavorites();
  // Command 40103 gives index 3, the fourth favorite.
  const int index = static_cast<int>(commandId) - kFavoriteItemFirst;
  if (index < 0 || index >= static_cast<int>(favorites.size())) return 0;
  const std::u16string& path = favorites[static_cast<std::size_t>(index)];
  std::u16string failure;
  KeyPathTarget target;
  // Resolved first, so that a key that is gone gets a message naming the favorite; a failure of
  // the move itself shows its own text.
  if (!ResolveKeyPathText(path, &target, &failure)) {
    ShowFavoritesMessage(window, u"The favorite " + path + u" no longer exists.\n" + failure);
  } else if (!GoToKeyPath(path, &failure)) {
    ShowFavoritesMessage(window, failure);
  }
  return 0;
}

LRESULT RemoveChosenFavoriteCommand(HWND window, UINT commandId, LPARAM, UINT) {
  RemoveFavoriteAt(window, static_cast<int>(commandId) - kRemoveChoiceFirst);
  return 0;
}
