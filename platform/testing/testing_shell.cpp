// The scripted user's view of windows and of the screen.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "platform/services/file_chooser.h"
#include "platform/shell/builtin_controls.h"
#include "platform/shell/cursor_state.h"
#include "platform/shell/device_screen.h"
#include "platform/shell/input_panel.h"
#include "platform/shell/menu_table.h"
#include "platform/shell/message_queue.h"
#include "platform/shell/modal_state.h"
#include "platform/shell/navigation_bar.h"
#include "platform/shell/popup_menu.h"
#include "platform/shell/shell_reset.h"
#include "platform/shell/window_classes.h"
#include "platform/shell/window_table.h"
#include "platform/testing.h"
#include "platform/testing/test_user.h"

namespace scripted {

// Runs the shell's pending and idle work, puts the shell back to its starting state between tests,
// and reports what is on the screen. Facts about one window come from its record. SaveScreenshot
// and ShownWindows look at the whole screen: they run the pending work first so that they see the
// settled state, then add popups, which are separate top-level windows and have to be mapped into
// the screen's coordinates.
void ProcessEvents() { shell::ProcessPendingWork(); }

void GoIdle() { shell::RunIdleWork(); }

void ResetShell() {
  using namespace shell;
  // Open modals and the popup go first, while the windows they may refer to still exist.
  CancelOpenModals();
  ClosePopup();
  DestroyAllWindows();
  DestroyAllMenus();
  ResetInputPanel();
  // Emptied after the windows are destroyed, so that messages posted during their destruction do
  // not reach the next test.
  ClearMessageQueue();
  ResetScriptedUser();
  ForgetLastChosenFolder();
  // Classes are dropped only once no window made from them is left.
  ForgetRegisteredClasses();
  SetCursor(nullptr);
  int width = 0;
  int height = 0;
  // A test may have changed the screen size, so the size used at startup is applied again.
  StartupScreenSize(&width, &height);
  ApplyScreenSize(width, height);
  // Comes last to take in the widgets retired by the steps above.
  DeleteRetiredWidgets();
}

std::u16string NavigationBarTitle() {
  shell::NavigationBar* bar = shell::TheNavigationBar();
  return bar != nullptr ? shell::ToU16(bar->Title()) : std::u16string();
}

bool NavigationBarHasOk() {
  shell::NavigationBar* bar = shell::TheNavigationBar();
  return bar != nullptr && bar->HasOk();
}

bool IsWaitCursorShown() { return shell::IsWaitCursorOn(); }

bool SaveScreenshot(const std::string& path) {
  QWidget* screen = shell::DeviceScreenWidget();
  if (screen == nullptr) return false;
  shell::ProcessPendingWork();
  QPixmap picture = screen->grab();
  // An open popup menu is a window of its own; it belongs in the picture.
  if (QMenu* popup = shell::OpenPopup()) {
    QPainter painter(&picture);
    // The popup's corner goes from global to screen coordinates. With the screen at (100, 50) and
    // the popup at (130, 90), it is drawn at (30, 40).
    painter.drawPixmap(screen->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
  }
  return picture.save(QString::fromStdString(path), "PNG");
}

std::vector<HWND> ChildWindows(HWND window) {
  std::vector<HWND> children;
  for (shell::WindowRecord* child : shell::ChildRecords(window)) children.push_back(child->handle);
  return children;
}

std::u16string WindowClassName(HWND window) {
  const shell::WindowRecord* record = shell::FindRecord(window);
  return record != nullptr ? record->className : std::u16string();
}

RECT WindowRectInParent(HWND window) {
  const shell::WindowRecord* record = shell::FindRecord(window);
  if (record == nullptr) return RECT{0, 0, 0, 0};
  const QRect& r = record->rect;
  // RECT's right and bottom lie one past the last pixel, while QRect::right() is the last pixel
  // itself. A left of 10 and width of 20 give 30 here, where right() would say 29.
  return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace scripted

namespace scripted {

void TapAndHold(HWND window, int x, int y) {
  const shell::WindowRecord* record = shell::FindRecord(window);
  if (record == nullptr || record->widget == nullptr) return;
  const QPoint point(x, y);
  // childAt finds the innermost visible child under the point, or null where there is only the
  // window itself, which then takes the event.
  QWidget* target = record->widget->childAt(point);
  if (target == nullptr) target = record->widget;
  // The event needs the target's own coordinates. For a child at (10, 20), the window's point (15,
  // 50) becomes (5, 30).
  const QPoint local = target->mapFrom(record->widget, point);
  // The same event a right click or a held tap brings; controls that do
  // not want it pass it on to their parent.
  QContextMenuEvent event(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
  QApplication::sendEvent(target, &event);
  shell::ProcessPendingWork();
}

}  // namespace scripted

namespace scripted {

std::vector<ShownWindow> ShownWindows() {
  std::vector<ShownWindow> shown;
  QWidget* screen = shell::DeviceScreenWidget();
  if (screen == nullptr) return shown;
  shell::ProcessPendingWork();
  const auto add = [&shown](const std::u16string& what, const QRect& r) {
    shown.push_back(ShownWindow{what, RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}});
  };
  for (shell::WindowRecord* record : shell::AllRecords()) {
    // Child windows are part of their parent's picture, so only visible windows that are not
    // children are listed.
    if (shell::IsChildRecord(*record) || record->widget == nullptr || !record->widget->isVisible()) {
      continue;
    }
    add(record->className, QRect(record->widget->mapTo(screen, QPoint(0, 0)), record->widget->size()));
    if (record->className == shell::kMessageBoxClassName) {
      // A message box adds two entries: its window, then the box drawn inside it, which has its
      // own rectangle.
      if (auto* box = record->widget->findChild<QWidget*>(QStringLiteral("messageBox"))) {
        add(u"message box", QRect(box->mapTo(screen, QPoint(0, 0)), box->size()));
      }
    }
  }
  // Popups are windows of their own, placed in global coordinates.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == screen || !top->isVisible()) continue;
    const QPoint corner = screen->mapFromGlobal(top->mapToGlobal(QPoint(0, 0)));
    std::u16string what = shell::ToU16(top->metaObject()->className());
    if (auto* menu = qobject_cast<QMenu*>(top)) {
      // A menu whose parent widget is another menu is a submenu. Other top-level widgets keep
      // their Qt class name.
      what = qobject_cast<QMenu*>(menu->parentWidget()) != nullptr ? u"submenu" : u"popup menu";
    }
    add(what, QRect(corner, top->size()));
  }
  return shown;
}

}  // namespace scripted
