// The scripted user's keyboard: key presses go where a person's would, to
// the widget with the keyboard's focus, through the application's filters.
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "platform/shell/device_screen.h"
#include "platform/shell/virtual_keys.h"
#include "platform/shell/window_record.h"
#include "platform/testing.h"

namespace {

QWidget* WidgetOf(HWND window) {
  const shell::WindowRecord* record = shell::FindRecord(window);
  return record != nullptr ? record->widget : nullptr;
}

}  // namespace

namespace scripted {

void FocusWindow(HWND window) {
  if (QWidget* widget = WidgetOf(window)) widget->setFocus(Qt::OtherFocusReason);
  ProcessEvents();
}

void PressKeyIn(HWND window, WORD virtualKey, BYTE modifiers) {
  QWidget* outer = WidgetOf(window);
  const int key = shell::ToolkitKeyOf(virtualKey);
  if (outer == nullptr || key == 0) return;
  // The key goes where the keyboard's focus is, as a person's would, even
  // when that is outside the window; with nothing focused, to the screen
  // itself (the window only when there is no screen).
  QWidget* screen = shell::DeviceScreenWidget();
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr || (screen != nullptr && target->window() != screen)) {
    target = screen != nullptr ? screen->focusWidget() : nullptr;
  }
  if (target == nullptr) target = screen != nullptr ? screen : outer;
  Qt::KeyboardModifiers held;
  if (modifiers & FCONTROL) held |= Qt::ControlModifier;
  if (modifiers & FSHIFT) held |= Qt::ShiftModifier;
  if (modifiers & FALT) held |= Qt::AltModifier;
  const QString text = (key >= Qt::Key_A && key <= Qt::Key_Z && held == Qt::NoModifier)
                           ? QString(QChar(key)).toLower()
                           : QString();
  QPointer<QWidget> guard(target);
  QKeyEvent press(QEvent::KeyPress, key, held, text);
  QApplication::sendEvent(target, &press);
  if (!guard.isNull()) {
    QKeyEvent release(QEvent::KeyRelease, key, held, text);
    QApplication::sendEvent(target, &release);
  }
  ProcessEvents();
}

}  // namespace scripted
