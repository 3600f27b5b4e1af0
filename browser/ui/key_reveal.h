// Bringing a key into view: walking the key tree to it (each item on the way
// expanded, the children read from the registry), selecting it, and the
// value's row when a path names one. Go To, Find's walk to a hit and the
// commands that change the tree all come through here.
#pragma once

#include <string>

#include "platform/controls.h"
#include "platform/win_types.h"

// Goes to the key that text names (any form ResolveKeyPathText accepts):
// expands the tree down to it, selects it and scrolls it into view; a path
// that ends in a value's name also selects and shows that value's row.
// False, with a sentence in *failure and the selection unchanged, when the
// text names nothing or the key cannot be shown.
bool GoToKeyPath(const std::u16string& text, std::u16string* failure);

// Rebuilds the key tree from the registry and puts back what the user had:
// every expanded key that still exists, the selected key (or, when it is
// gone, the nearest key above it), and the scroll position.
void RefreshKeyTreeKeepingPlace();
