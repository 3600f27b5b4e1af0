// The New Key dialog: the name of the key to create below the selected one.
// Portrait and square put the label above the field, landscape to its left.
#include "resources/dialog_controls.h"
#include "resources/tables.h"

using namespace dialog_controls;

const DialogControlTemplate NewKeyPortraitControls[2] = {
    Label(u"Key Name", 6, 6, 129),
    Field(IDE_KEY_NAME, 6, 16, 129),
};

const DialogControlTemplate NewKeyLandscapeControls[2] = {
    Label(u"Key Name", 6, 8, 40),
    Field(IDE_KEY_NAME, 50, 6, 114),
};

const DialogControlTemplate NewKeySquareControls[2] = {
    Label(u"Key Name", 6, 6, 130),
    Field(IDE_KEY_NAME, 6, 16, 130),
};
