// Every dialog is modal, fills the screen and comes in a template per
// screen shape; every dialog procedure sets its dialog up the same way.
#pragma once

#include "platform/dialogs.h"
#include "platform/win_types.h"

// Menu bar id for a dialog without a menu bar.
constexpr int kNoMenuBar = 0;

// Runs the template that fits the screen's shape (portrait when taller
// than wide, landscape when wider, square otherwise) with dialogProc,
// parameter 0, and returns when the dialog ends.
void RunOrientedDialog(HWND owner, int portraitId, int landscapeId, int squareId,
                       DLGPROC dialogProc);

// At WM_INITDIALOG: full screen, input panel down, OK in the title bar, and
// the menu bar (kNoMenuBar for none), which is also kept in LastMenuBar.
HWND InitDialogFrame(HWND dialog, int menuBarId);
