// Edit > Undo and Edit > Redo.
#include "edit/ui/undo_commands.h"

#include <string>
#include <vector>

#include "common/ui/app_state.h"
#include "platform/dialogs.h"

namespace {

// The store's reasons are plain ASCII phrases.
std::u16string Widened(const std::string& text) {
  std::u16string wide;
  for (const char c : text) {
    // Where char is signed, a byte such as 0xE9 would be negative and pass the test below as
    // ASCII; as unsigned it becomes a question mark.
    const auto byte = static_cast<unsigned char>(c);
    wide.push_back(byte < 0x80 ? static_cast<char16_t>(byte) : u'?');
  }
  return wide;
}

HMENU MainMenu() {
  return reinterpret_cast<HMENU>(SendMessageW(AppState.MainMenuBar, SHCMBM_GETMENU, 0, 0));
}

// Moves one step through the store's history and reports the outcome. The menu items are updated
// on every path, failures included.
void TakeStep(HWND window, bool redo) {
  std::vector<RegistryHistoryStep> taken;
  const LONG result = redo ? RegistryStoreRedo(1, &taken) : RegistryStoreUndo(1, &taken);
  const WCHAR* caption = redo ? u"Redo" : u"Undo";
  // An empty history comes back as an error code too, so it is tested before the general failure
  // and shown without the error icon.
  if (result == ERROR_NO_MORE_ITEMS) {
    MessageBoxW(window, redo ? u"There is nothing to redo." : u"There is nothing to undo.", caption,
                MB_OK);
  } else if (result != ERROR_SUCCESS) {
    std::u16string text = redo ? u"The step could not be redone" : u"The step could not be undone";
    const std::string reason = RegistryStoreLastFailure();
    if (!reason.empty()) text += u": " + Widened(reason);
    text += u". The registry is unchanged.";
    MessageBoxW(window, text.c_str(), caption, MB_OK | MB_ICONERROR);
  } else {
    // Calling front() on an empty vector is undefined, so a success that lists no step passes an
    // empty path instead.
    ShowUndoResult(taken.empty() ? std::u16string() : taken.front().touchedPath);
  }
  // Another program may have written meanwhile: the items say what is next.
  UpdateUndoMenuItems(MainMenu(), true);
}

}  // namespace

LRESULT UndoCommand(HWND window, UINT, LPARAM, UINT) {
  TakeStep(window, false);
  return 0;
}

LRESULT RedoCommand(HWND window, UINT, LPARAM, UINT) {
  TakeStep(window, true);
  return 0;
}
