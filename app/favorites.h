// View > Favorites: keys the user keeps at hand, by their full paths
// (HKEY_LOCAL_MACHINE\Comm\Tcpip), in the order added. They live in the
// program's settings, never in the registry.
#pragma once

#include <string>
#include <vector>

#include "common/ui/handler_forms.h"

constexpr int kMaxFavorites = 100;
constexpr int kFavoriteItemFirst = 40100;  // the menu item of favorite i is 40100 + i
constexpr int kRemoveChoiceFirst = 40200;  // the item of favorite i in "remove which?"

// The favorites kept in the settings (at most kMaxFavorites, no empty ones).
std::vector<std::u16string> LoadFavorites();
bool SaveFavorites(const std::vector<std::u16string>& favorites);

// Index of the favorite that names path (letter case aside), or -1.
int FindFavorite(const std::vector<std::u16string>& favorites, const std::u16string& path);

// The text of each favorite's menu item: the key's name, preceded by as
// many of the keys above it as tell it apart from the other favorites
// (Comm\Tcpip and Drivers\Tcpip); roots in their short form before a name.
std::vector<std::u16string> FavoriteLabels(const std::vector<std::u16string>& favorites);

// Puts the favorites into View > Favorites, after Add and Remove and a
// separator; Remove is grayed when there is none.
void RebuildFavoritesMenu();

// Commands: Add to Favorites (40073) adds the selected key; Remove from
// Favorites (40074) removes it, or asks which favorite when it is none; a
// favorite's item (40100 + i) goes to its key; a choice of "remove which?"
// (40200 + i) removes that favorite.
LRESULT AddFavoriteCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
LRESULT RemoveFavoriteCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
LRESULT GoToFavoriteCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
LRESULT RemoveChosenFavoriteCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode);
