#include "common/ui/menu_bar.h"

#include "common/ui/app_state.h"
#include "platform/menus.h"

// Describes the bar in a SHMENUBARINFO and returns the window SHCreateMenuBar puts in hwndMB; the
// resource comes from AppState.Instance.
HWND CreateMenuBar(HWND window, int barId) {
  SHMENUBARINFO info = {};
  info.cbSize = 36;
  info.hwndParent = window;
  info.dwFlags = 0;
  info.nToolBarId = static_cast<UINT>(barId);
  info.hInstRes = AppState.Instance;
  info.nBmpId = 0;
  info.cBmpImages = 0;
  if (!SHCreateMenuBar(&info)) return nullptr;
  return info.hwndMB;
}
