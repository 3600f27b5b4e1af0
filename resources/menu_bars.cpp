// Soft-key menu bars: the main window's File, Edit, View and Help (102),
// the dialogs' Done and Cancel (115) and the About dialog's OK (157).
#include <iterator>

#include "platform/dialogs.h"
#include "platform/menus.h"
#include "resources/resource_ids.h"
#include "resources/tables.h"

namespace {

constexpr BYTE PopupButton = TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE;
constexpr BYTE CommandButton = TBSTYLE_BUTTON | TBSTYLE_AUTOSIZE;
constexpr int NoPopup = -1;

// The main bar's button ids are no commands: each button opens a popup.
const MenuBarButtonTemplate MainBar[] = {
    {IDB_FILE_BUTTON, IDS_FILE, TBSTATE_ENABLED, PopupButton, 0},
    {IDB_EDIT_BUTTON, IDS_EDIT, TBSTATE_ENABLED, PopupButton, 1},
    {IDB_VIEW_BUTTON, IDS_VIEW, TBSTATE_ENABLED, PopupButton, 2},
    {IDB_HELP_BUTTON, IDS_HELP, TBSTATE_ENABLED, PopupButton, 3},
};

const MenuBarButtonTemplate DialogBar[] = {
    {IDC_DONE, IDS_DONE, TBSTATE_ENABLED, CommandButton, NoPopup},
    {IDC_CANCEL, IDS_CANCEL, TBSTATE_ENABLED, CommandButton, NoPopup},
};

const MenuBarButtonTemplate AboutBar[] = {
    {IDOK, IDS_OK, TBSTATE_ENABLED, CommandButton, NoPopup},
};

}  // namespace

const MenuBarTemplate MenuBarTable[3] = {
    {IDM_MAIN_MENU, IDM_MAIN_MENU, MainBar, std::size(MainBar)},
    {IDM_DIALOG_MENU, IDM_DIALOG_MENU, DialogBar, std::size(DialogBar)},
    {IDM_ABOUT_MENU, IDM_ABOUT_MENU, AboutBar, std::size(AboutBar)},
};
