/*
 * Binds the main window's messages, commands and control notifications to their handlers.
 * MainWindowProc looks a message up in MessageTable; WM_COMMAND and WM_NOTIFY then lead to
 * OnCommand and OnNotify, which search the other tables. CommandTable is searched before
 * CommandRangeTable, so an id in both would go to the single command.
 */
#include "app/dispatch_tables.h"

#include "app/favorites.h"
#include "app/help_menu.h"
#include "app/main_window.h"
#include "app/start_key.h"
#include "browser/ui/go_to_key.h"
#include "browser/ui/key_tree.h"
#include "browser/ui/value_list.h"
#include "common/ui/control_ids.h"
#include "edit/ui/copy_paste_commands.h"
#include "edit/ui/modify_delete.h"
#include "edit/ui/new_commands.h"
#include "edit/ui/rename_command.h"
#include "edit/ui/undo_commands.h"
#include "regfile/ui/regfile_commands.h"
#include "resources/resource_ids.h"
#include "search/ui/find_command.h"

// The row count is fixed in the header and must grow with the rows. Too many rows do not compile,
// but a count that is too high leaves zeroed rows, and MainWindowProc would call the null handler
// of such a row for message 0.
const MessageRow MessageTable[kMessageRowCount] = {
    {WM_CREATE, OnCreate},   {WM_SIZE, OnSize},       {WM_COMMAND, OnCommand},
    {WM_NOTIFY, OnNotify},   {WM_DESTROY, OnDestroy}, {WM_RBUTTONDOWN, OnRightButtonDown},
    {WM_COPYDATA, OnCopyData},
    {WM_INITMENUPOPUP, OnInitMenuPopup},
};

// The subsystems' commands, in the menu's order of ids; a row without a
// handler would do nothing.
CommandRow CommandTable[kCommandRowCount] = {
    {IDC_FIND, FindCommand},
    {IDC_EXIT, ExitProgram},
    {IDC_FIND_NEXT, FindCommand},
    {IDC_ABOUT, ShowAbout},
    {IDC_NEW_KEY, NewKeyCommand},
    {IDC_DELETE, DeleteCommand},
    {IDC_NEW_STRING, NewStringValueCommand},
    {IDC_NEW_MULTI_STRING, NewMultiLineValueCommand},
    {IDC_NEW_BINARY, NewBinaryValueCommand},
    {IDC_NEW_DWORD, NewDwordValueCommand},
    {IDC_REFRESH, RefreshTree},
    {IDC_EXPORT, ExportCommand},
    {IDC_IMPORT, ImportCommand},
    {IDC_SHOW_PATH, ShowPath},
    {IDC_ARRANGE_BY_NAME, ArrangeByName},
    {IDC_ARRANGE_BY_DATA, ArrangeByData},
    {IDC_ARRANGE_BY_TYPE, ArrangeByType},
    {IDC_RENAME, RenameCommand},
    {IDC_COPY, CopyCommand},
    {IDC_PASTE, PasteCommand},
    {IDC_HOW_TO_USE, ShowHelp},
    // Hivepad's own commands, after the device's.
    {IDC_UNDO, UndoCommand},
    {IDC_REDO, RedoCommand},
    {IDC_GO_TO_KEY, GoToKeyCommand},
};

// Bounds are inclusive. With 100 favorites the third row covers 40100 to 40199 and the fourth
// 40200 to 40299, so raising kMaxFavorites alone would make them overlap, and the earlier row
// would win.
const CommandRangeRow CommandRangeTable[kCommandRangeRowCount] = {
    {IDC_ADD_FAVORITE, IDC_ADD_FAVORITE, AddFavoriteCommand},
    {IDC_REMOVE_FAVORITE, IDC_REMOVE_FAVORITE, RemoveFavoriteCommand},
    {kFavoriteItemFirst, kFavoriteItemFirst + kMaxFavorites - 1, GoToFavoriteCommand},
    {kRemoveChoiceFirst, kRemoveChoiceFirst + kMaxFavorites - 1, RemoveChosenFavoriteCommand},
};

// OnNotify calls the handler without a null check, so each row needs one.
const NotifyRow NotifyTable[kNotifyRowCount] = {
    {kValueListId, OnValueListNotify},
    {kKeyTreeId, OnKeyTreeNotify},
};
