// The Go To Key dialog: the path of the key to go to, and below it the
// paths gone to lately, to pick from. Portrait and square put the labels
// above the field and the list, landscape puts the path's label to its left.
#include "resources/dialog_controls.h"
#include "resources/tables.h"

using namespace dialog_controls;

const DialogControlTemplate GoToKeyPortraitControls[4] = {
    Label(u"Key Path", 6, 6, 129),
    Field(IDE_GO_TO_PATH, 6, 16, 129),
    Label(u"Recent", 6, 34, 129),
    PickList(IDL_GO_TO_RECENT, 6, 44, 129, 100),
};

const DialogControlTemplate GoToKeyLandscapeControls[4] = {
    Label(u"Key Path", 6, 8, 40),
    Field(IDE_GO_TO_PATH, 50, 6, 143),
    Label(u"Recent", 6, 24, 187),
    PickList(IDL_GO_TO_RECENT, 6, 34, 187, 50),
};

const DialogControlTemplate GoToKeySquareControls[4] = {
    Label(u"Key Path", 6, 6, 130),
    Field(IDE_GO_TO_PATH, 6, 16, 130),
    Label(u"Recent", 6, 34, 130),
    PickList(IDL_GO_TO_RECENT, 6, 44, 130, 70),
};
