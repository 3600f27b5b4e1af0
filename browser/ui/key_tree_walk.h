// Walking the key tree by key path: the one place that finds the item of a
// key, expands the items on the way (which reads their children from the
// registry), reads an item's children afresh, and selects an item. Go To,
// Find's walk to a hit, New Key, Rename, Paste and Refresh use it.
#pragma once

#include "platform/controls.h"
#include "platform/registry.h"
#include "platform/win_types.h"

// The top-level item of root, or null.
HTREEITEM RootItem(HKEY root);
// The child of parent whose text names the key name (ignoring case, as the
// registry does), or null. parent null: the top level.
HTREEITEM ChildItem(HTREEITEM parent, const WCHAR* name);

// Reads the item's children from the registry afresh: collapses it (which
// drops them), gives it its expand button back and expands it. A key that
// has none left loses the button again.
void RereadChildren(HTREEITEM item);

// Walks down from the item from along below, a path relative to from's key
// (\A\B; empty: from itself), expanding every item on the way; the last one
// too when expandLast. Returns the deepest item found; *complete says
// whether that is the item of the whole path.
HTREEITEM WalkDown(HTREEITEM from, const WCHAR* below, bool expandLast, bool* complete);

// The item of root\path, walked to from the root's item with every item on
// the way expanded. False, with *item the deepest item found (null without a
// root item), when the whole path is not in the tree.
bool RevealKey(HKEY root, const WCHAR* path, HTREEITEM* item);

// Selects the item and so makes it the current key. An item selected
// already is listed again only when listAnew: the selection then passes
// through no item, since re-selecting the selected item lists nothing.
void SelectKeyItem(HTREEITEM item, bool listAnew);
