// The handheld shell's set-up of a dialog: full screen below the
// navigation bar, an OK button in the navigation bar, the input panel away.
#include "platform/dialogs.h"
#include "platform/shell/device_screen.h"
#include "platform/shell/input_panel.h"
#include "platform/shell/window_placement.h"

namespace shell {
namespace {
// No input panel is emulated; the request to put it away is remembered.
bool inputPanelDown = false;
}  // namespace

bool IsInputPanelPutAway() { return inputPanelDown; }
void ResetInputPanel() { inputPanelDown = false; }

}  // namespace shell

BOOL SHInitDialog(SHINITDLGINFO* info) {
  using namespace shell;
  if (info == nullptr || (info->dwMask & SHIDIM_FLAGS) == 0) return FALSE;
  WindowRecord* record = FindRecord(info->hDlg);
  if (record == nullptr || (record->style & WS_CHILD) != 0) return FALSE;
  if ((info->dwFlags & (SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIZEDLG)) != 0) {
    record->fillsScreen = true;
    PlaceWindow(*record, FullScreenRect(*record));
  }
  record = FindRecord(info->hDlg);
  if (record == nullptr) return FALSE;
  if ((info->dwFlags & SHIDIF_DONEBUTTON) != 0) record->titleOk = true;
  if ((info->dwFlags & SHIDIF_SIPDOWN) != 0) inputPanelDown = true;
  UpdateScreenChrome();
  return TRUE;
}
