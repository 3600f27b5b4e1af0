// A small resource module for the shell's tests: menus, menu bars, strings,
// a bitmap and dialog templates with their own ids.
#pragma once

#include "platform/resource_module.h"

namespace test_resources {

// Menu 10: popups "File" (Open 100, Exit 101) and "Edit" (popup "New"
// (Key 110, Value 111), separator, Copy 120, Paste 121).
constexpr int kMainMenu = 10;
// Menu bar 10 over menu 10: "File" (button 1000, popup 0) and "Edit"
// (button 1001, popup 1).
constexpr int kMainBar = 10;
// Menu bar 20 over menu 20: "Done" (40034) and "Cancel" (40037), no popups.
constexpr int kDialogBar = 20;
// Menu bar 30: a button whose label string is missing (command 300).
constexpr int kBarWithoutLabel = 30;
// Menu bar 40: over a missing menu, one popup button.
constexpr int kBarWithoutMenu = 40;
// Menu 50: one popup with the context items New 500, Delete 501, a
// separator, Copy 502 (grayed) and Paste 503.
constexpr int kContextMenu = 50;

constexpr UINT kOpen = 100;
constexpr UINT kExit = 101;
constexpr UINT kNewKey = 110;
constexpr UINT kNewValue = 111;
constexpr UINT kCopy = 120;
constexpr UINT kPaste = 121;
constexpr int kDone = 40034;
constexpr int kCancel = 40037;

// Bitmap 60: 4 by 3 pixels.
constexpr int kBitmap = 60;

// Dialog 70 "Test Dialog" (120 by 100 units): label, field 1001, read-only
// field 1002, disabled field 1003, multi-line field 1004, group box with
// check boxes 1005 (automatic) and 1006 (manual), push buttons 1 "OK" and
// 2 "Cancel", a picture of bitmap 60.
constexpr int kTestDialog = 70;
// Dialog 71: one control of a class that does not exist.
constexpr int kBrokenDialog = 71;
// Dialog 72 "Geometry": label controls at chosen dialog units.
constexpr int kGeometryDialog = 72;

// Dialog 73 "Wide" (223 by 103 units, wider than a 320 pixel screen at the
// device font): a field 1001 across it.
constexpr int kWideDialog = 73;

extern const ResourceModule Module;

}  // namespace test_resources
