// The New Binary Value dialog: a value name and its bytes in hexadecimal.
// Portrait and square put each label above its field, landscape to its left.
#include "resources/dialog_controls.h"
#include "resources/tables.h"

using namespace dialog_controls;

const DialogControlTemplate NewBinaryPortraitControls[4] = {
    Label(u"Binary Name", 6, 6, 117),
    Field(IDE_BINARY_NAME, 6, 16, 117),
    Label(u"Binary Value", 6, 34, 117),
    Field(IDE_BINARY_DATA, 6, 44, 117),
};

const DialogControlTemplate NewBinaryLandscapeControls[4] = {
    Label(u"Binary Name", 6, 8, 48),
    Field(IDE_BINARY_NAME, 58, 6, 119),
    Label(u"Binary Value", 6, 26, 48),
    Field(IDE_BINARY_DATA, 58, 24, 119),
};

const DialogControlTemplate NewBinarySquareControls[4] = {
    Label(u"Binary Name", 6, 6, 119),
    Field(IDE_BINARY_NAME, 6, 16, 119),
    Label(u"Binary Value", 6, 34, 119),
    Field(IDE_BINARY_DATA, 6, 44, 119),
};
