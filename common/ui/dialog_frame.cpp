#include "common/ui/dialog_frame.h"

#include "common/ui/app_state.h"
#include "common/ui/menu_bar.h"
#include "platform/controls.h"

// Picks a dialog template by screen shape and runs it modally, while InitDialogFrame is the setup
// a dialog procedure calls once its window exists. Both rely on AppState.Instance, directly or
// through CreateMenuBar, so it must be set first.
void RunOrientedDialog(HWND owner, int portraitId, int landscapeId, int squareId,
                       DLGPROC dialogProc) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  // Equal sides pass both tests and keep the square template; 240 by 320 takes the portrait one.
  int templateId = squareId;
  if (height > width) templateId = portraitId;
  if (height < width) templateId = landscapeId;

  HRSRC found = FindResourceW(AppState.Instance, MAKEINTRESOURCEW(templateId), RT_DIALOG);
  HGLOBAL loaded = LoadResource(AppState.Instance, found);
  // The dialogs report their outcome through AppState, not their result.
  DialogBoxIndirectParamW(AppState.Instance, loaded, owner, dialogProc, 0);
}

HWND InitDialogFrame(HWND dialog, int menuBarId) {
  SHINITDLGINFO info = {};
  info.dwMask = SHIDIM_FLAGS;
  info.hDlg = dialog;
  info.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
  SHInitDialog(&info);

  // Returns before LastMenuBar is written, so it keeps the previous bar.
  if (menuBarId == kNoMenuBar) return nullptr;
  HWND bar = CreateMenuBar(dialog, menuBarId);
  AppState.LastMenuBar = bar;
  return bar;
}
