// The New Dword Value dialog: a value name and its number in hexadecimal.
// Portrait and square put each label above its field, landscape to its left.
// The name's label keeps its trailing blank: that is its exact text.
// Kept as the device does it: docs/device-behaviours.md, "The device's own message texts".
#include "resources/dialog_controls.h"
#include "resources/tables.h"

using namespace dialog_controls;

const DialogControlTemplate NewDwordPortraitControls[4] = {
    Label(u"DWORD Value Name ", 6, 6, 131),
    Field(IDE_DWORD_NAME, 6, 16, 131),
    Label(u"DWORD Value Data", 6, 34, 131),
    Field(IDE_DWORD_DATA, 6, 44, 131),
};

const DialogControlTemplate NewDwordLandscapeControls[4] = {
    Label(u"DWORD Value Name ", 6, 8, 78),
    Field(IDE_DWORD_NAME, 88, 6, 93),
    Label(u"DWORD Value Data", 6, 26, 78),
    Field(IDE_DWORD_DATA, 88, 24, 93),
};

const DialogControlTemplate NewDwordSquareControls[4] = {
    Label(u"DWORD Value Name ", 6, 6, 115),
    Field(IDE_DWORD_NAME, 6, 16, 115),
    Label(u"DWORD Value Data", 6, 34, 115),
    Field(IDE_DWORD_DATA, 6, 44, 115),
};
