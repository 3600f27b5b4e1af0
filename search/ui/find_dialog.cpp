#include <chrono>

#include "common/engine/text.h"
#include "common/ui/app_state.h"
#include "common/ui/dialog_frame.h"
#include "common/ui/wait_cursor.h"
#include "platform/dialogs.h"
#include "resources/resource_ids.h"
#include "search/engine/search_engine.h"
#include "search/ui/find_command.h"

namespace {

constexpr int kModeKey = 4;
constexpr int kModeValue = 2;
constexpr int kModeData = 1;
constexpr auto kPaintInterval = std::chrono::milliseconds(100);

// The Find dialog while its searches run, and the hook that was set before.
HWND searchingDialog = nullptr;
void (*outerProgress)() = nullptr;
std::chrono::steady_clock::time_point lastPaint;

// Keeps the screen painted while a long search holds the thread.
void KeepPainted() {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastPaint >= kPaintInterval) {
    lastPaint = now;
    UpdateWindow(AppState.MainWindow);
    UpdateWindow(searchingDialog);
  }
  if (outerProgress != nullptr) outerProgress();
}

// Installs KeepPainted for the searches of one confirm.
class PaintDuringSearch {
 public:
  explicit PaintDuringSearch(HWND dialog) {
    searchingDialog = dialog;
    outerProgress = SearchState.SearchProgress;
    lastPaint = std::chrono::steady_clock::now();
    SearchState.SearchProgress = KeepPainted;
  }
  PaintDuringSearch(const PaintDuringSearch&) = delete;
  PaintDuringSearch& operator=(const PaintDuringSearch&) = delete;
  ~PaintDuringSearch() {
    SearchState.SearchProgress = outerProgress;
    outerProgress = nullptr;
    searchingDialog = nullptr;
  }
};

LRESULT CheckState(HWND dialog, int id) {
  return SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0);
}

bool IsTicked(HWND dialog, int id) {
  return CheckState(dialog, id) == static_cast<LRESULT>(BST_CHECKED);
}

// Sets the opposite of the box's state.
void Toggle(HWND dialog, int id) {
  const bool clear = CheckState(dialog, id) == static_cast<LRESULT>(BST_UNCHECKED);
  SendDlgItemMessageW(dialog, id, BM_SETCHECK, clear ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The kinds in their fixed order; a kind runs only while those before it
// found nothing.
void RunSearches(int mode, const WCHAR* text) {
  SearchState.KeyFound = 0;
  SearchState.ValueFound = 0;
  SearchState.DataFound = 0;
  const HKEY root = AppState.CurrentRoot;
  if ((mode & kModeKey) != 0) SearchKeyNames(root, u"", u"", text);
  if ((mode & kModeValue) != 0 && SearchState.KeyFound != 1) SearchValueNames(root, u"", u"", text);
  if ((mode & kModeData) != 0 && SearchState.KeyFound != 1 && SearchState.ValueFound != 1) {
    SearchValueData(root, u"", u"", text);
  }
}

INT_PTR Confirm(HWND dialog, int commandId) {
  const int mode = (IsTicked(dialog, IDX_FIND_KEY) ? kModeKey : 0) +
                   (IsTicked(dialog, IDX_FIND_VALUE) ? kModeValue : 0) +
                   (IsTicked(dialog, IDX_FIND_DATA) ? kModeData : 0);
  WCHAR text[kPathUnits] = {};
  GetDlgItemTextW(dialog, IDE_FIND_TEXT, text, kPathUnits);
  if (text[0] == 0) {
    MessageBoxW(dialog, u"Input what you want to find !", u"Notice!", MB_OK);
    return 0;
  }
  CopyText(AppState.FindText, kPathUnits, text);
  if (mode == 0) {
// Kept as the device does it: docs/device-behaviours.md, "The device's own message texts".
    MessageBoxW(dialog, u"Please select the style to be found! ", u"Notice!", MB_OK);
    return 0;
  }
  {
    WaitCursor wait;
    PaintDuringSearch paint(dialog);
    RunSearches(mode, text);
  }
  AppState.AnythingFound = 0;
  AppState.FindCancelled = 0;
  EndDialog(dialog, commandId);
  return 1;
}

}  // namespace

INT_PTR FindDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    InitDialogFrame(dialog, IDM_DIALOG_MENU);
    // The text is read into a buffer of kPathUnits: typing stops where it ends.
    SendDlgItemMessageW(dialog, IDE_FIND_TEXT, EM_LIMITTEXT, kPathUnits - 1, 0);
    Toggle(dialog, IDX_FIND_KEY);
    Toggle(dialog, IDX_FIND_VALUE);
    Toggle(dialog, IDX_FIND_DATA);
    if (AppState.FindNextMode == 1 && AppState.FindText[0] != 0) {
      SetDlgItemTextW(dialog, IDE_FIND_TEXT, AppState.FindText);
    }
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  const int commandId = LOWORD(wParam);
  // Cancel, or Escape on the keyboard (IDCANCEL).
  if (commandId == IDC_CANCEL || commandId == IDCANCEL) {
    AppState.FindCancelled = 1;
    EndDialog(dialog, IDC_CANCEL);
    return 1;
  }
  if (commandId == IDOK || commandId == IDC_DONE) return Confirm(dialog, commandId);
  return 0;
}
