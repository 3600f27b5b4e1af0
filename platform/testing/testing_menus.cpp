// The scripted user's hands on menu bars and popup menus.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include "platform/shell/menu_bar.h"
#include "platform/shell/menu_table.h"
#include "platform/shell/message_queue.h"
#include "platform/shell/popup_menu.h"
#include "platform/testing.h"

namespace {

using shell::MenuBarButton;
using shell::MenuBarData;

// The enabled action with the command in the popup or its submenus.
QAction* FindAction(QMenu* popup, UINT id) {
  // ChoosePopupMenuItem passes null when no popup is open, which counts as not found.
  if (popup == nullptr) return nullptr;
  for (QAction* action : popup->actions()) {
    if (action->menu() != nullptr) {
      // Submenus are searched in place, depth first. An item that opens a submenu is never itself
      // the result, even if its command matches.
      if (QAction* inside = FindAction(action->menu(), id)) return inside;
    } else if (!action->isSeparator() && shell::ActionCommand(action) == id) {
      return action;
    }
  }
  return nullptr;
}

// Where the bar's command lives: a plain button (popupIndex -1) or the
// button whose popup holds it. Null when absent.
const MenuBarButton* ButtonFor(const MenuBarData& data, int commandId,
                               const shell::MenuItemRecord** item) {
  *item = nullptr;
  for (const MenuBarButton& button : data.buttons) {
    // The command of a button that opens a popup is not compared; only the items in its popup
    // count.
    if (button.popupIndex < 0) {
      if (button.commandId == commandId) return &button;
      continue;
    }
    const shell::MenuItemRecord* found = shell::FindMenuCommand(
        GetSubMenu(data.menu, button.popupIndex), static_cast<UINT>(commandId));
    if (found != nullptr) {
      *item = found;
      return &button;
    }
  }
  return nullptr;
}

}  // namespace

namespace scripted {

// Chooses a command the way a tap would: a plain button is clicked, while an item in a popup is
// reached by opening the popup first. True means the button was clicked or the item triggered.
bool ChooseMenuCommand(HWND window, int commandId) {
  MenuBarData* data = shell::FindMenuBar(shell::MenuBarOf(window));
  if (data == nullptr) return false;
  const shell::MenuItemRecord* item = nullptr;
  const MenuBarButton* button = ButtonFor(*data, commandId, &item);
  if (button == nullptr || !button->widget->isEnabled()) return false;
  // ButtonFor leaves item null for a plain button, so the click alone carries the command.
  if (item == nullptr) {
    button->widget->click();
    shell::ProcessPendingWork();
    return true;
  }
  // The popup opens as a tap opens it, its owner bringing the items up to
  // date first: what it shows decides whether the item can be chosen.
  button->widget->click();
  if (ChoosePopupMenuItem(commandId)) return true;
  // The popup was opened just for this choice, so it is closed when the item is absent or
  // disabled, or it would stay open for the test's next step.
  DismissPopupMenu();
  return false;
}

// Reads the stored state without opening the popup, so the owner gets no chance to update its
// items first. The answer can differ from what ChooseMenuCommand finds once the popup is open.
bool IsMenuCommandEnabled(HWND window, int commandId) {
  MenuBarData* data = shell::FindMenuBar(shell::MenuBarOf(window));
  if (data == nullptr) return false;
  const shell::MenuItemRecord* item = nullptr;
  const MenuBarButton* button = ButtonFor(*data, commandId, &item);
  if (button == nullptr || !button->enabled) return false;
  return item == nullptr || !shell::IsItemGrayed(*item);
}

std::vector<std::u16string> MenuBarLabels(HWND window) {
  std::vector<std::u16string> labels;
  if (MenuBarData* data = shell::FindMenuBar(shell::MenuBarOf(window))) {
    for (const MenuBarButton& button : data->buttons) labels.push_back(shell::ToU16(button.label));
  }
  return labels;
}

// Lists the outer popup only: the title of a submenu is included, its items are not. With no popup
// open the list is empty.
std::vector<std::u16string> OpenPopupMenuItems() {
  std::vector<std::u16string> texts;
  if (QMenu* popup = shell::OpenPopup()) {
    for (QAction* action : popup->actions()) {
      if (!action->isSeparator()) texts.push_back(shell::ToU16(action->text()));
    }
  }
  return texts;
}

bool ChoosePopupMenuItem(int commandId) {
  QAction* action = FindAction(shell::OpenPopup(), static_cast<UINT>(commandId));
  if (action == nullptr || !action->isEnabled()) return false;
  // The action belongs to the open popup, so it is triggered before ClosePopup. The pending work
  // then lets the command's effects happen before the return.
  action->trigger();
  shell::ClosePopup();
  shell::ProcessPendingWork();
  return true;
}

void DismissPopupMenu() {
  shell::ClosePopup();
  shell::ProcessPendingWork();
}

}  // namespace scripted

namespace {

// The popup that shows a submenu of another one last.
QMenu* InnermostPopup() {
  // Follows the active item from menu to menu while its submenu is visible. With a popup showing
  // submenu A, and A showing B, the result is B; with no popup it is null.
  QMenu* menu = shell::OpenPopup();
  while (menu != nullptr) {
    QAction* active = menu->activeAction();
    QMenu* sub = active != nullptr ? active->menu() : nullptr;
    if (sub == nullptr || !sub->isVisible()) break;
    menu = sub;
  }
  return menu;
}

}  // namespace

namespace scripted {

bool OpenMenuBarPopup(HWND window, const std::u16string& label) {
  MenuBarData* data = shell::FindMenuBar(shell::MenuBarOf(window));
  if (data == nullptr) return false;
  for (const MenuBarButton& button : data->buttons) {
    // Plain buttons are passed over even when their label matches, since they have no popup to
    // open.
    if (shell::ToU16(button.label) != label || button.popupIndex < 0) continue;
    if (!button.widget->isEnabled()) return false;
    button.widget->click();
    shell::ProcessPendingWork();
    // The click alone is not taken as success; a popup must be open once the pending work has run.
    return shell::OpenPopup() != nullptr;
  }
  return false;
}

// Looks only in the innermost open menu, so nested submenus are opened one level per call,
// outermost first.
bool OpenPopupSubmenu(const std::u16string& itemText) {
  QMenu* menu = InnermostPopup();
  if (menu == nullptr) return false;
  for (QAction* action : menu->actions()) {
    if (action->menu() == nullptr || shell::ToU16(action->text()) != itemText) continue;
    if (!action->isEnabled()) return false;
    // A tap on the item: the menu opens the submenu a moment later.
    const QPoint point = menu->actionGeometry(action).center();
    // The events go to the menu itself at the centre of the item, since a QAction is not a widget
    // and cannot receive them.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(point), menu->mapToGlobal(QPointF(point)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(menu, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point),
                        menu->mapToGlobal(QPointF(point)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(menu, &release);
    QElapsedTimer waited;
    waited.start();
    // QMenu opens a submenu from a timer, so events are processed in slices of up to 20 ms until
    // it shows. The wait gives up after about 2000 ms, and the return value then is false.
    while (!action->menu()->isVisible() && waited.elapsed() < 2000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return action->menu()->isVisible();
  }
  return false;
}

}  // namespace scripted
