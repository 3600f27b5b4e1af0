#include "search/ui/find_command.h"

#include "common/engine/root_keys.h"
#include "common/ui/app_state.h"
#include "common/ui/dialog_frame.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "resources/resource_ids.h"

namespace {

// Shows the hit of one kind, if its search found one, and moves the tree
// to it.
void ReportHit(HWND window, int* found, const std::u16string& path, const WCHAR* caption) {
  if (*found != 1) return;
  // Built whole: a long path is shown uncut.
  const std::u16string text = std::u16string(AppState.CurrentRootName) + path;
  MessageBoxW(window, text.c_str(), caption, MB_OK);
  *found = 0;
  AppState.AnythingFound = 1;
  RevealPath(path);
}

}  // namespace

LRESULT FindCommand(HWND window, UINT commandId, LPARAM, UINT) {
  AppState.FindNextMode = commandId == IDC_FIND_NEXT ? 1 : 0;
  if (AppState.FindNextMode == 0) EmptyFoundLists();
  AppState.FindCancelled = 0;

  if (RootKeyName(AppState.CurrentRoot) == nullptr) {
// Kept as the device does it: docs/device-behaviours.md, "The device's own message texts".
    MessageBoxW(window, u"select  roots", u"Notice", MB_OK);
    return 0;
  }

  AppState.PathParts.clear();
  if (AppState.CurrentTreeItem != nullptr) {
    SendMessageW(AppState.KeyTree, TVM_EXPAND, TVE_EXPAND,
                 reinterpret_cast<LPARAM>(AppState.CurrentTreeItem));
  }

  // Only Done ends the dialog with its searches run; any other end (Cancel,
  // or the program closing the dialog as the screen closes) is a cancel.
  AppState.FindCancelled = 1;
  RunOrientedDialog(window, IDD_FIND_PORTRAIT, IDD_FIND_LANDSCAPE, IDD_FIND_SQUARE, FindDialogProc);

  ReportHit(window, &SearchState.ValueFound, SearchState.FoundValuePath, u"Have Found Value!");
  ReportHit(window, &SearchState.KeyFound, SearchState.FoundKeyPath, u"Have Found Key!");
  ReportHit(window, &SearchState.DataFound, SearchState.FoundDataPath, u"Have Found Data!");

  if (AppState.AnythingFound == 1 || AppState.FindCancelled == 1) return 0;

// Kept as the device does it: docs/device-behaviours.md, "The device's own message texts".
  MessageBoxW(window, u"Sorry, What you want to find isn't exist! ", u"Failed!", MB_OK);
  EmptyFoundLists();
  return 0;
}
