#include "app/common/app_state.h"

#include <cstring>

AppStateRecord AppState;

void ResetAppState() {
  // The record is about 1 MiB: clear it in place rather than through a
  // temporary on the stack.
  std::memset(static_cast<void*>(&AppState), 0, sizeof AppState);
  AppState.SplitPercent = 55;
}
