// The New String Value dialog: a value name and its text.
// Portrait and square put each label above its field, landscape to its left.
#include "resources/dialog_controls.h"
#include "resources/tables.h"

using namespace dialog_controls;

const DialogControlTemplate NewStringPortraitControls[4] = {
    Label(u"String Value Name", 6, 6, 129),
    Field(IDE_STRING_NAME, 6, 16, 129),
    Label(u"String Value Data", 6, 34, 129),
    Field(IDE_STRING_DATA, 6, 44, 129),
};

const DialogControlTemplate NewStringLandscapeControls[4] = {
    Label(u"String Value Name", 6, 8, 68),
    Field(IDE_STRING_NAME, 78, 6, 103),
    Label(u"String Value Data", 6, 26, 68),
    Field(IDE_STRING_DATA, 78, 24, 103),
};

const DialogControlTemplate NewStringSquareControls[4] = {
    Label(u"String Value Name", 6, 6, 133),
    Field(IDE_STRING_NAME, 6, 16, 133),
    Label(u"String Value Data", 6, 34, 133),
    Field(IDE_STRING_DATA, 6, 44, 133),
};
