// Bringing a key into view by its path (Go To Key, and the start at a given
// key), and bringing the tree up to date without losing the user's place
// (Refresh, Import, a new key below a root, and Undo). Both walk the tree
// through key_tree_walk.h, as Find's walk to a hit and the commands that
// change the tree do.
#pragma once

#include <string>

#include "browser/engine/key_path_text.h"
#include "platform/controls.h"
#include "platform/win_types.h"

// Goes to the key that text names (any form ResolveKeyPathText accepts):
// expands the tree down to it, selects it and scrolls it into view; a path
// that ends in a value's name also selects and shows that value's row (when
// the list shows it: it holds the key's first 512 values).
// False, with a sentence in *failure and the selection unchanged, when the
// text names nothing or the key cannot be shown.
bool GoToKeyPath(const std::u16string& text, std::u16string* failure);
// The same for a path resolved already (ResolveKeyPathText).
bool GoToTarget(const KeyPathTarget& target, std::u16string* failure);

// Rebuilds the key tree from the registry and puts back what the user had:
// every expanded key that still exists, the selected key (or, when it is
// gone, the nearest key above it), and the scroll position.
void RefreshKeyTreeKeepingPlace();

// Reads the item's children from the registry afresh and expands again
// every key below it that was expanded and still exists.
void RereadKeepingExpansion(HTREEITEM item);
