// String resources: the labels of the menu bars' buttons.
#include "resources/resource_ids.h"
#include "resources/tables.h"

const StringTemplate StringTable[7] = {
    {IDS_FILE, u"File"}, {IDS_EDIT, u"Edit"},     {IDS_VIEW, u"View"}, {IDS_HELP, u"Help"},
    {IDS_DONE, u"Done"}, {IDS_CANCEL, u"Cancel"}, {IDS_OK, u"OK"},
};
