// The program's instance: every resource table, counted at compile time.
#include <iterator>

#include "resources/resources.h"
#include "resources/tables.h"

constinit const ResourceModule HivepadResources = {
    DialogTable, std::size(DialogTable), MenuTable,   std::size(MenuTable),
    MenuBarTable, std::size(MenuBarTable), StringTable, std::size(StringTable),
    BitmapTable, std::size(BitmapTable),
};
