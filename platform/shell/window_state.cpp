/*
 * Looks up windows by control id or parent and handles focus, the enabled state and the window
 * text. Enabled state lives in the record's style and is copied to the widget, whereas focus is
 * asked of Qt and mapped back to a handle. Text travels as messages, so a window procedure can
 * supply or store it in its own way.
 */
#include <QApplication>
#include <QWidget>

#include "platform/shell/device_screen.h"
#include "platform/shell/window_table.h"

HWND GetDlgItem(HWND parent, int id) {
  // Children sharing an id: the one made last wins, as a later control
  // covers an earlier one.
  HWND found = nullptr;
  for (shell::WindowRecord* child : shell::ChildRecords(parent)) {
    if (child->id == id) found = child->handle;
  }
  return found;
}

int GetDlgCtrlID(HWND window) {
  const shell::WindowRecord* record = shell::FindRecord(window);
  return record != nullptr && shell::IsChildRecord(*record) ? record->id : 0;
}

// For a top-level window this is its owner, not a containing window.
HWND GetParent(HWND window) {
  const shell::WindowRecord* record = shell::FindRecord(window);
  return record != nullptr ? record->parent : nullptr;
}

HWND GetFocus() {
  QWidget* screen = shell::DeviceScreenWidget();
  if (screen == nullptr) return nullptr;
  QWidget* focused = QApplication::focusWidget();
  // When the focus is outside the device screen or nowhere, the widget that the screen itself
  // remembers as focused is used instead.
  if (focused == nullptr || focused->window() != screen) focused = screen->focusWidget();
  // The focused widget may be an inner part of a control; the search through its ancestors finds
  // the control's window.
  const shell::WindowRecord* record = shell::RecordOfWidget(focused);
  return record != nullptr ? record->handle : nullptr;
}

HWND SetFocus(HWND window) {
  const HWND previous = GetFocus();
  shell::WindowRecord* record = shell::FindRecord(window);
  if (record == nullptr || record->widget == nullptr) return nullptr;
  QWidget* target = record->widget->focusProxy() ? record->widget->focusProxy() : record->widget;
  // The policy stays changed, so from then on the user can also reach this widget with Tab or a
  // click.
  if (target->focusPolicy() == Qt::NoFocus) target->setFocusPolicy(Qt::StrongFocus);
  target->setFocus(Qt::OtherFocusReason);
  return previous;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  shell::WindowRecord* record = shell::FindRecord(window);
  if (record == nullptr) return FALSE;
  const BOOL wasDisabled = (record->style & WS_DISABLED) != 0 ? TRUE : FALSE;
  if (enable) {
    record->style &= ~WS_DISABLED;
  } else {
    record->style |= WS_DISABLED;
  }
  if (record->widget != nullptr) record->widget->setEnabled(enable != FALSE);
  return wasDisabled;
}

// Looks at the window's own style only; a disabled parent does not count.
BOOL IsWindowEnabled(HWND window) {
  const shell::WindowRecord* record = shell::FindRecord(window);
  return record != nullptr && (record->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL SetWindowTextW(HWND window, const WCHAR* text) {
  if (shell::FindRecord(window) == nullptr) return FALSE;
  return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int GetWindowTextW(HWND window, WCHAR* text, int capacity) {
  if (text == nullptr || capacity <= 0) return 0;
  // Leaves an empty string for an unknown window or a procedure that writes nothing.
  text[0] = 0;
  if (shell::FindRecord(window) == nullptr) return 0;
  return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(capacity),
                                       reinterpret_cast<LPARAM>(text)));
}
