// Showing the registry after an undo or a redo: any key may have come or
// gone, so the tree is rebuilt keeping the user's place, and then the key
// the step touched is brought into view and selected.
#include <string>

#include "browser/ui/key_reveal.h"
#include "edit/ui/undo_commands.h"

void ShowUndoResult(const std::u16string& touchedPath) {
  RefreshKeyTreeKeepingPlace();
  // A touched key gone meanwhile (another program) leaves the place kept.
  std::u16string unused;
  if (!touchedPath.empty()) GoToKeyPath(touchedPath, &unused);
}
