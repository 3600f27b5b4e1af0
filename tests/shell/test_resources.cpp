/*
 * Builds the test resources bottom-up: item, button and control arrays come first, the menu, menu
 * bar and dialog tables point into them, and Module hands the finished tables out. The tables also
 * refer to each other by number: a button's second value is looked up in kStrings, a menu bar's
 * second value in kMenus, and a picture control's last value in kBitmaps. Two menu bars break such
 * a link deliberately. Inner counts are mostly written by hand, so adding a row means raising the
 * count where that array is used.
 */
#include "tests/shell/test_resources.h"

#include "platform/dialogs.h"
#include "platform/menus.h"

namespace test_resources {
namespace {

const MenuItemTemplate kFileItems[] = {
    {kOpen, u"Open", 0, nullptr, 0},
    {kExit, u"Exit", 0, nullptr, 0},
};
const MenuItemTemplate kNewItems[] = {
    {kNewKey, u"Key", 0, nullptr, 0},
    {kNewValue, u"Value", 0, nullptr, 0},
};
// The separator takes a place like any other row, so kMainItems counts 4 here. The "New" row has
// no command of its own and points to its two items instead.
const MenuItemTemplate kEditItems[] = {
    {0, u"New", MF_POPUP, kNewItems, 2},
    {0, nullptr, MF_SEPARATOR, nullptr, 0},
    {kCopy, u"Copy", 0, nullptr, 0},
    {kPaste, u"Paste", 0, nullptr, 0},
};
const MenuItemTemplate kMainItems[] = {
    {0, u"File", MF_POPUP, kFileItems, 2},
    {0, u"Edit", MF_POPUP, kEditItems, 4},
};
const MenuItemTemplate kDialogItems[] = {
    {static_cast<UINT>(kDone), u"Done", 0, nullptr, 0},
    {static_cast<UINT>(kCancel), u"Cancel", 0, nullptr, 0},
};
const MenuItemTemplate kContextItems[] = {
    {500, u"New", 0, nullptr, 0},
    {501, u"Delete", 0, nullptr, 0},
    {0, nullptr, MF_SEPARATOR, nullptr, 0},
    {502, u"Copy", MF_GRAYED, nullptr, 0},
    {503, u"Paste", 0, nullptr, 0},
};
// The context items sit one level down: the menu has a single popup at position 0, and the 5 rows
// belong to that popup.
const MenuItemTemplate kContextPopup[] = {
    {0, u"Context", MF_POPUP, kContextItems, 5},
};
const MenuTemplate kMenus[] = {
    {kMainMenu, kMainItems, 2},
    {kDialogBar, kDialogItems, 2},
    {kContextMenu, kContextPopup, 1},
};

constexpr BYTE kDropDown = TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE;
// The last value is the position of the popup in the bar's menu: 0 is "File" and 1 is "Edit" in
// kMainItems. Buttons without a popup carry -1.
const MenuBarButtonTemplate kMainButtons[] = {
    {1000, 2000, TBSTATE_ENABLED, kDropDown, 0},
    {1001, 2001, TBSTATE_ENABLED, kDropDown, 1},
};
const MenuBarButtonTemplate kDialogButtons[] = {
    {kDone, 2002, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, -1},
    {kCancel, 2003, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, -1},
};
// String 2999 is absent from kStrings, which makes this the button without a label.
const MenuBarButtonTemplate kUnlabelledButtons[] = {
    {300, 2999, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, -1},
};
const MenuBarButtonTemplate kMenulessButtons[] = {
    {400, 2000, TBSTATE_ENABLED, kDropDown, 0},
};
// Menu 999 is absent from kMenus, although the button of that bar asks for popup 0. Its label,
// string 2000, does exist.
const MenuBarTemplate kMenuBars[] = {
    {kMainBar, kMainMenu, kMainButtons, 2},
    {kDialogBar, kDialogBar, kDialogButtons, 2},
    {kBarWithoutLabel, kDialogBar, kUnlabelledButtons, 1},
    {kBarWithoutMenu, 999, kMenulessButtons, 1},
};

const StringTemplate kStrings[] = {
    {2000, u"File"},
    {2001, u"Edit"},
    {2002, u"Done"},
    {2003, u"Cancel"},
};

const BitmapPaletteEntry kPalette[] = {{'.', 0x00000000u}, {'t', 0xFF1A9E9Eu}};
// The picture must agree with the 4 and 3 in kBitmaps: three rows of four characters, each
// character listed in kPalette.
const char* const kRows[] = {"tttt", "t..t", "tttt"};
const BitmapTemplate kBitmaps[] = {{kBitmap, 4, 3, kPalette, 2, kRows, nullptr}};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
const DialogControlTemplate kTestControls[] = {
    {u"STATIC", u"&Name", -1, 4, 4, 60, 8, kChild | SS_LEFT, 0, 0},
    {u"EDIT", u"start", 1001, 4, 14, 100, 12, kChild | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0},
    {u"EDIT", u"fixed", 1002, 4, 28, 100, 12, kChild | ES_READONLY, 0, 0},
    {u"EDIT", u"off", 1003, 4, 42, 100, 12, kChild | WS_DISABLED, 0, 0},
    {u"EDIT", u"", 1004, 4, 56, 60, 30, kChild | ES_MULTILINE | WS_VSCROLL, 0, 0},
    {u"BUTTON", u"Look In", -1, 66, 54, 50, 32, kChild | BS_GROUPBOX, 0, 0},
    {u"BUTTON", u"Key", 1005, 70, 64, 40, 10, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0},
    {u"BUTTON", u"Data", 1006, 70, 74, 40, 10, kChild | WS_TABSTOP | BS_CHECKBOX, 0, 0},
    {u"BUTTON", u"OK", 1, 4, 88, 40, 10, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0},
    {u"BUTTON", u"Cancel", 2, 48, 88, 40, 10, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 0},
    {u"STATIC", nullptr, -1, 108, 4, 8, 8, kChild | SS_BITMAP, 0, kBitmap},
};
const DialogControlTemplate kBrokenControls[] = {
    {u"NoSuchControl", u"", 5, 0, 0, 10, 10, kChild, 0, 0},
};
// A dialog unit is a quarter of the font's base width across and an eighth of its height down. The
// first control, 4 by 8, therefore measures exactly one base unit each way, the second uses whole
// multiples, and the third has sizes that need rounding.
const DialogControlTemplate kGeometryControls[] = {
    {u"STATIC", u"unit", 10, 0, 0, 4, 8, kChild, 0, 0},
    {u"STATIC", u"placed", 11, 8, 16, 40, 24, kChild, 0, 0},
    {u"STATIC", u"odd", 12, 3, 5, 7, 9, kChild, 0, 0},
};

// The field starts at 4 and is 215 wide, ending at 219, which leaves the same margin of 4 in the
// 223 unit dialog.
const DialogControlTemplate kWideControls[] = {
    {u"EDIT", u"", 1001, 4, 4, 215, 12, kChild | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0},
};

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
const DialogTemplate kDialogs[] = {
    {kTestDialog, u"Test Dialog", kDialogStyle, 0, 120, 100, u"System", 10, kTestControls,
     sizeof(kTestControls) / sizeof(kTestControls[0])},
    {kBrokenDialog, u"Broken", kDialogStyle, 0, 50, 50, u"System", 10, kBrokenControls, 1},
    {kGeometryDialog, u"Geometry", kDialogStyle, WS_EX_CAPTIONOKBTN, 142, 158, u"System", 10,
     kGeometryControls, 3},
    {kWideDialog, u"Wide", kDialogStyle, 0, 223, 103, u"System", 10, kWideControls, 1},
};

}  // namespace

// A const object at namespace scope is private to its source file by default; the extern
// declaration in the header is what makes this one visible to the tests.
const ResourceModule Module = {
    kDialogs, sizeof(kDialogs) / sizeof(kDialogs[0]),
    kMenus,   sizeof(kMenus) / sizeof(kMenus[0]),
    kMenuBars, sizeof(kMenuBars) / sizeof(kMenuBars[0]),
    kStrings, sizeof(kStrings) / sizeof(kStrings[0]),
    kBitmaps, sizeof(kBitmaps) / sizeof(kBitmaps[0]),
};

}  // namespace test_resources
