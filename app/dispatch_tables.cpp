#include "app/dispatch_tables.h"

#include "app/help_menu.h"
#include "app/main_window.h"
#include "browser/key_tree.h"
#include "browser/value_list.h"
#include "regfile/regfile_commands.h"
#include "resources/resource_ids.h"

const MessageRow MessageTable[kMessageRowCount] = {
    {WM_CREATE, OnCreate},   {WM_SIZE, OnSize},       {WM_COMMAND, OnCommand},
    {WM_NOTIFY, OnNotify},   {WM_DESTROY, OnDestroy}, {WM_RBUTTONDOWN, OnRightButtonDown},
};

// Rows without a handler belong to commands still to come.
CommandRow CommandTable[kCommandRowCount] = {
    {IDC_FIND, nullptr},
    {IDC_EXIT, ExitProgram},
    {IDC_FIND_NEXT, nullptr},
    {IDC_ABOUT, ShowAbout},
    {IDC_NEW_KEY, nullptr},
    {IDC_DELETE, nullptr},
    {IDC_NEW_STRING, nullptr},
    {IDC_NEW_MULTI_STRING, nullptr},
    {IDC_NEW_BINARY, nullptr},
    {IDC_NEW_DWORD, nullptr},
    {IDC_REFRESH, RefreshTree},
    {IDC_EXPORT, ExportCommand},
    {IDC_IMPORT, ImportCommand},
    {IDC_SHOW_PATH, ShowPath},
    {IDC_ARRANGE_BY_NAME, ArrangeByName},
    {IDC_ARRANGE_BY_DATA, ArrangeByData},
    {IDC_ARRANGE_BY_TYPE, ArrangeByType},
    {IDC_RENAME, nullptr},
    {IDC_COPY, nullptr},
    {IDC_PASTE, nullptr},
    {IDC_HOW_TO_USE, ShowHelp},
};

const NotifyRow NotifyTable[kNotifyRowCount] = {
    {1, OnValueListNotify},
    {2, OnKeyTreeNotify},
};
