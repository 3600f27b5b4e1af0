// Numeric ids of the program's resources: menus and menu bars, their
// commands and labels, dialog templates, dialog controls and bitmaps.
#pragma once

// ---- Menus and menu bars -------------------------------------------------------
constexpr int IDM_MAIN_MENU = 102;     // menu and menu bar of the main window
constexpr int IDM_DIALOG_MENU = 115;   // Done and Cancel
constexpr int IDM_ABOUT_MENU = 157;    // OK
constexpr int IDM_CONTEXT_MENU = 170;  // the context menu's popup

// Menu bar buttons of the main window (no commands) and their labels.
constexpr int IDB_FILE_BUTTON = 40005;
constexpr int IDB_EDIT_BUTTON = 40009;
constexpr int IDB_VIEW_BUTTON = 40024;
constexpr int IDB_HELP_BUTTON = 40054;
constexpr int IDS_FILE = 40011;
constexpr int IDS_EDIT = 40026;
constexpr int IDS_VIEW = 40050;
constexpr int IDS_HELP = 40056;
constexpr int IDS_DONE = 40036;
constexpr int IDS_CANCEL = 40039;
constexpr int IDS_OK = 40047;

// ---- Commands --------------------------------------------------------------------
constexpr int IDC_ABOUT = 40003;
constexpr int IDC_IMPORT = 40006;
constexpr int IDC_EXPORT = 40007;
constexpr int IDC_EXIT = 40008;
constexpr int IDC_NEW_KEY = 40013;
constexpr int IDC_NEW_STRING = 40014;
constexpr int IDC_NEW_MULTI_STRING = 40015;
constexpr int IDC_NEW_BINARY = 40016;
constexpr int IDC_NEW_DWORD = 40017;
constexpr int IDC_DELETE = 40020;
constexpr int IDC_RENAME = 40021;
constexpr int IDC_FIND_NEXT = 40022;
constexpr int IDC_FIND = 40023;
constexpr int IDC_ARRANGE_BY_NAME = 40031;
constexpr int IDC_ARRANGE_BY_DATA = 40032;
constexpr int IDC_REFRESH = 40033;
constexpr int IDC_DONE = 40034;
constexpr int IDC_CANCEL = 40037;
constexpr int IDC_SHOW_PATH = 40041;
constexpr int IDC_ARRANGE_BY_TYPE = 40042;
constexpr int IDC_COPY = 40043;
constexpr int IDC_PASTE = 40044;
constexpr int IDC_HOW_TO_USE = 40052;
constexpr int IDC_UNDO = 40070;
constexpr int IDC_REDO = 40071;
constexpr int IDC_GO_TO_KEY = 40072;
constexpr int IDC_ABOUT_MENU_OK = 65535;  // the About menu's single item
// View > Favorites (its favorites follow from 40100, one id each).
constexpr int IDC_ADD_FAVORITE = 40073;
constexpr int IDC_REMOVE_FAVORITE = 40074;

// The context menu's items.
constexpr int IDC_CONTEXT_NEW = 40057;
constexpr int IDC_CONTEXT_DELETE = 40058;
constexpr int IDC_CONTEXT_RENAME = 40060;
constexpr int IDC_CONTEXT_COPY = 40061;
constexpr int IDC_CONTEXT_PASTE = 40062;

// ---- Dialog templates (portrait, landscape, square) ------------------------------------
constexpr int IDD_ABOUT_PORTRAIT = 154;
constexpr int IDD_ABOUT_LANDSCAPE = 103;
constexpr int IDD_ABOUT_SQUARE = 155;
constexpr int IDD_NEW_KEY_PORTRAIT = 114;
constexpr int IDD_NEW_KEY_LANDSCAPE = 156;
constexpr int IDD_NEW_KEY_SQUARE = 157;
constexpr int IDD_NEW_STRING_PORTRAIT = 124;
constexpr int IDD_NEW_STRING_LANDSCAPE = 152;
constexpr int IDD_NEW_STRING_SQUARE = 153;
constexpr int IDD_NEW_MULTI_PORTRAIT = 126;
constexpr int IDD_NEW_MULTI_LANDSCAPE = 146;
constexpr int IDD_NEW_MULTI_SQUARE = 149;
constexpr int IDD_NEW_BINARY_PORTRAIT = 147;
constexpr int IDD_NEW_BINARY_LANDSCAPE = 125;
constexpr int IDD_NEW_BINARY_SQUARE = 150;
constexpr int IDD_NEW_DWORD_PORTRAIT = 127;
constexpr int IDD_NEW_DWORD_LANDSCAPE = 148;
constexpr int IDD_NEW_DWORD_SQUARE = 151;
constexpr int IDD_MODIFY_PORTRAIT = 141;
constexpr int IDD_MODIFY_LANDSCAPE = 144;
constexpr int IDD_MODIFY_SQUARE = 145;
constexpr int IDD_FIND_PORTRAIT = 128;
constexpr int IDD_FIND_LANDSCAPE = 142;
constexpr int IDD_FIND_SQUARE = 143;
constexpr int IDD_GO_TO_KEY_PORTRAIT = 158;
constexpr int IDD_GO_TO_KEY_LANDSCAPE = 159;
constexpr int IDD_GO_TO_KEY_SQUARE = 160;

// ---- Dialog controls ---------------------------------------------------------------------
constexpr int IDC_STATIC = -1;
constexpr int IDE_KEY_NAME = 1001;
constexpr int IDE_STRING_NAME = 1003;
constexpr int IDE_STRING_DATA = 1004;
constexpr int IDE_BINARY_NAME = 1005;
constexpr int IDE_BINARY_DATA = 1006;
constexpr int IDE_MULTI_NAME = 1008;
constexpr int IDE_MULTI_DATA = 1009;
constexpr int IDE_DWORD_NAME = 1010;
constexpr int IDE_DWORD_DATA = 1011;
constexpr int IDE_FIND_TEXT = 1014;
constexpr int IDX_FIND_KEY = 1015;
constexpr int IDX_FIND_VALUE = 1016;
constexpr int IDX_FIND_DATA = 1017;
constexpr int IDE_MODIFY_NAME = 1025;
constexpr int IDE_MODIFY_TYPE = 1026;
constexpr int IDE_MODIFY_DATA = 1028;
constexpr int IDE_GO_TO_PATH = 1029;
constexpr int IDL_GO_TO_RECENT = 1030;  // the paths gone to lately

// ---- Bitmaps -------------------------------------------------------------------------
constexpr int IDB_ITEM_IMAGES = 139;  // four 16x16 images: open folder, folder, text, binary
constexpr int IDB_ABOUT_PICTURE = 156;

// Images of IDB_ITEM_IMAGES.
constexpr int kImageOpenFolder = 0;
constexpr int kImageFolder = 1;
constexpr int kImageTextValue = 2;
constexpr int kImageBinaryValue = 3;
