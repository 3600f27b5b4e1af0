#include "common/ui/app_state.h"

#include <new>

AppStateRecord AppState;

void ResetAppState() {
  // The record is about 1 MiB and holds a few containers: rebuild it in
  // place (value-initialised, so every plain field is zero) rather than
  // through a temporary on the stack.
  AppState.~AppStateRecord();
  ::new (static_cast<void*>(&AppState)) AppStateRecord();
}
