// Internal to the shell: popup menus on the device screen. A chosen item
// reaches the owner as a posted WM_COMMAND (low word the id, high word 0,
// lParam 0): the handler then runs from the message loop after the popup
// closed, so a command that opens a modal dialog never runs inside the
// popup's own event handling.
#pragma once

#include <QPoint>
#include <functional>

#include "platform/win_types.h"

class QAction;
class QMenu;

namespace shell {

// Shows the menu with its bottom-left (bottomAlign) or top-left corner at
// the point (screen coordinates), kept on the screen. Replaces any popup
// that is open. A chosen item goes to choose, or by default is posted to
// the owner. Returns the popup, or null when the menu is unknown.
QMenu* ShowPopupMenu(HMENU menu, HWND owner, const QPoint& point, bool bottomAlign,
                     std::function<void(UINT)> choose = nullptr);

// The popup that shows now, or null.
QMenu* OpenPopup();
void ClosePopup();

// The command id an action stands for; 0 for separators and submenus.
UINT ActionCommand(const QAction* action);

}  // namespace shell
