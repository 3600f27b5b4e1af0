// Showing a changed key's values: the tree lists the selected key again.
#pragma once

// Lists the selected key again: empties the list, selects the tree item's
// parent and then the item, so that the tree's selection handler lists it.
void RelistSelectedKey();
