// The Modify dialog: a value's name and type (read only) and its data, with
// its own OK and Cancel buttons side by side at the bottom.
// Portrait puts each label above its field; landscape and square to its left.
#include "resources/dialog_controls.h"
#include "resources/tables.h"

using namespace dialog_controls;

const DialogControlTemplate ModifyPortraitControls[8] = {
    Label(u"Name", 6, 6, 133),
    Field(IDE_MODIFY_NAME, 6, 16, 133, WS_DISABLED),
    Label(u"Type", 6, 34, 133),
    Field(IDE_MODIFY_TYPE, 6, 44, 133, WS_DISABLED),
    Label(u"Data", 6, 62, 133),
    Field(IDE_MODIFY_DATA, 6, 72, 133),
    Button(u"OK", IDOK, 18, 126, 50, BS_DEFPUSHBUTTON),
    Button(u"Cancel", IDCANCEL, 76, 126, 50, BS_PUSHBUTTON),
};

const DialogControlTemplate ModifyLandscapeControls[8] = {
    Label(u"Name", 6, 8, 24),
    Field(IDE_MODIFY_NAME, 34, 6, 183, WS_DISABLED),
    Label(u"Type", 6, 26, 24),
    Field(IDE_MODIFY_TYPE, 34, 24, 183, WS_DISABLED),
    Label(u"Data", 6, 44, 24),
    Field(IDE_MODIFY_DATA, 34, 42, 183),
    Button(u"OK", IDOK, 57, 83, 50, BS_DEFPUSHBUTTON),
    Button(u"Cancel", IDCANCEL, 115, 83, 50, BS_PUSHBUTTON),
};

const DialogControlTemplate ModifySquareControls[8] = {
    Label(u"Name", 6, 8, 24),
    Field(IDE_MODIFY_NAME, 34, 6, 114, WS_DISABLED),
    Label(u"Type", 6, 26, 24),
    Field(IDE_MODIFY_TYPE, 34, 24, 114, WS_DISABLED),
    Label(u"Data", 6, 44, 24),
    Field(IDE_MODIFY_DATA, 34, 42, 114),
    Button(u"OK", IDOK, 23, 81, 50, BS_DEFPUSHBUTTON),
    Button(u"Cancel", IDCANCEL, 81, 81, 50, BS_PUSHBUTTON),
};
