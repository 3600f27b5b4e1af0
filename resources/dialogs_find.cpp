// The Find dialog: the text to look for and where to look for it. The check
// boxes start clear; the dialog ticks them when it opens.
// Portrait and square put the label above the field and stack the boxes;
// landscape, short of height, puts the label to the left and the boxes in a row.
#include "resources/dialog_controls.h"
#include "resources/tables.h"

using namespace dialog_controls;

const DialogControlTemplate FindPortraitControls[6] = {
    Label(u"Search Target", 6, 6, 131),
    Field(IDE_FIND_TEXT, 6, 16, 131),
    GroupBox(u"Look In", 6, 34, 131, 58),
    CheckBox(u"Key", IDX_FIND_KEY, 14, 48, 115),
    CheckBox(u"Value", IDX_FIND_VALUE, 14, 62, 115),
    CheckBox(u"Data", IDX_FIND_DATA, 14, 76, 115),
};

const DialogControlTemplate FindLandscapeControls[6] = {
    Label(u"Search Target", 6, 8, 54),
    Field(IDE_FIND_TEXT, 64, 6, 129),
    GroupBox(u"Look In", 6, 24, 187, 36),
    CheckBox(u"Key", IDX_FIND_KEY, 14, 38, 50),
    CheckBox(u"Value", IDX_FIND_VALUE, 74, 38, 50),
    CheckBox(u"Data", IDX_FIND_DATA, 134, 38, 50),
};

const DialogControlTemplate FindSquareControls[6] = {
    Label(u"Search Target", 6, 6, 143),
    Field(IDE_FIND_TEXT, 6, 16, 143),
    GroupBox(u"Look In", 6, 34, 143, 58),
    CheckBox(u"Key", IDX_FIND_KEY, 14, 48, 127),
    CheckBox(u"Value", IDX_FIND_VALUE, 14, 62, 127),
    CheckBox(u"Data", IDX_FIND_DATA, 14, 76, 127),
};
