// The New Multi Line Value dialog: a value name and a multi-line text, three
// lines tall (two on a landscape screen, where height is scarce). On a
// square screen the field scrolls sideways too: it takes the height the
// dialog has left, so that its lines are not hidden by the scroll bars.
// Portrait and square put each label above its field, landscape to its left.
#include "resources/dialog_controls.h"
#include "resources/tables.h"

using namespace dialog_controls;

const DialogControlTemplate NewMultiLinePortraitControls[4] = {
    Label(u"Multi Line string Name", 6, 6, 119),
    Field(IDE_MULTI_NAME, 6, 16, 119),
    Label(u"Multi Line String Value", 6, 34, 119),
    MultiLineField(IDE_MULTI_DATA, 6, 44, 119, 3 * FieldHeight, MultiLineFieldStyle),
};

const DialogControlTemplate NewMultiLineLandscapeControls[4] = {
    Label(u"Multi Line string Name", 6, 8, 84),
    Field(IDE_MULTI_NAME, 94, 6, 87),
    Label(u"Multi Line String Value", 6, 26, 84),
    MultiLineField(IDE_MULTI_DATA, 94, 24, 87, 2 * FieldHeight, WideMultiLineFieldStyle),
};

const DialogControlTemplate NewMultiLineSquareControls[4] = {
    Label(u"Multi Line string Name", 6, 6, 135),
    Field(IDE_MULTI_NAME, 6, 16, 135),
    Label(u"Multi Line String Value", 6, 34, 135),
    MultiLineField(IDE_MULTI_DATA, 6, 44, 135, 111 - 44 - 6, WideMultiLineFieldStyle),
};
