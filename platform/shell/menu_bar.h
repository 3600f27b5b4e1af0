// Internal to the shell: the soft-key menu bar at the bottom of the screen.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "platform/menus.h"
#include "platform/shell/window_record.h"

class QPushButton;

namespace shell {

struct MenuBarButton {
  int commandId = 0;
  QString label;
  int popupIndex = -1;  // the popup of the bar's menu it opens, or -1
  bool enabled = true;
  QPushButton* widget = nullptr;
};

struct MenuBarData : ControlData {
  HWND owner = nullptr;
  HMENU menu = nullptr;  // built from the bar's menu resource; destroyed with the bar
  std::vector<MenuBarButton> buttons;
};

// The bar's state; null when window is no menu bar.
MenuBarData* FindMenuBar(HWND window);
// The bar the window owns (the one shown while it is active), or null.
HWND MenuBarOf(HWND owner);
// A bar of plain buttons (command id, label) for a window of the shell's
// own, shown while owner is active; null when it cannot be made.
HWND CreateSoftKeyBar(HWND owner, const std::vector<std::pair<int, QString>>& buttons);
// Taps the button at index as a user would.
void TapMenuBarButton(HWND bar, std::size_t index);

}  // namespace shell
