#include "browser/ui/key_reveal.h"
#include "browser/ui/key_tree.h"
#include "common/engine/root_keys.h"
#include "common/engine/text.h"
#include "common/ui/app_state.h"
#include "common/ui/control_ids.h"
#include "platform/dialogs.h"

LRESULT RefreshTree(HWND, UINT, LPARAM, UINT) {
  // Keys added or removed meanwhile show; the user's place stays.
  RefreshKeyTreeKeepingPlace();
  return 0;
}

LRESULT ShowPath(HWND window, UINT, LPARAM, UINT) {
  WCHAR text[kPathUnits] = {};
  if (const WCHAR* rootName = RootKeyName(AppState.CurrentRoot)) {
    CopyText(text, kPathUnits, rootName);
  }
  if (!AppendText(text, kPathUnits, AppState.CurrentKeyPath)) {
    // Show as much as fits and mark the cut.
    const int used = TextLength(text);
    CopyTextCut(text + used, kPathUnits - 1 - used, AppState.CurrentKeyPath, kPathUnits);
    AppendText(text, kPathUnits, u"\u2026");
  }
  if (text[0] == 0) CopyText(text, kPathUnits, u"Please select path!");
  MessageBoxW(window, text, u"Current Path", MB_OK);
  return 0;
}
