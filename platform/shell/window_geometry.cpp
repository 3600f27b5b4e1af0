/*
 * Keeps a window's record, its Qt widget and the WM_SIZE message in step when the window is moved,
 * resized or shown. MoveWindow and SetWindowPos both go through PlaceWindow, and ShowWindow
 * changes the WS_VISIBLE bit before ApplyVisibility carries it to the widget. Position, size and
 * visibility queries read the record and not the widget. A child's rectangle is relative to its
 * parent, so screen positions are summed up the parent chain.
 */
#include <QWidget>
#include <algorithm>

#include "platform/shell/device_screen.h"
#include "platform/shell/window_placement.h"
#include "platform/shell/window_table.h"

namespace shell {
namespace {

// Clamping keeps a large value from wrapping in the cast: 70000 becomes 65535, where the cast
// alone would give 4464.
WORD SizeWord(int value) { return static_cast<WORD>(std::clamp(value, 0, 0xFFFF)); }

// The window's top-left corner in screen coordinates.
QPoint ScreenOrigin(const WindowRecord& record) {
  QPoint origin = record.rect.topLeft();
  const WindowRecord* current = &record;
  // The walk ends at the first top-level window, whose rectangle is already in screen coordinates,
  // so an owner's position is not added. A child at (10, 20) in a top-level window at (0, 26)
  // gives (10, 46).
  while (IsChildRecord(*current)) {
    current = FindRecord(current->parent);
    if (current == nullptr) break;
    origin += current->rect.topLeft();
  }
  return origin;
}

}  // namespace

void PlaceWindow(WindowRecord& record, const QRect& rect) {
  const QRect placed(rect.topLeft(), rect.size().expandedTo(QSize(0, 0)));
  const bool resized = placed.size() != record.rect.size();
  // Stored before WM_SIZE goes out, so a handler that calls GetClientRect gets the new size.
  record.rect = placed;
  if (record.widget != nullptr) record.widget->setGeometry(placed);
  if (resized) {
    SendMessageW(record.handle, WM_SIZE, 0,
                 MAKELPARAM(SizeWord(placed.width()), SizeWord(placed.height())));
  }
}

void ApplyVisibility(WindowRecord& record) {
  if (record.widget == nullptr) return;
  record.widget->setVisible((record.style & WS_VISIBLE) != 0);
}

}  // namespace shell

BOOL ShowWindow(HWND window, int showCommand) {
  using namespace shell;
  WindowRecord* record = FindRecord(window);
  if (record == nullptr) return FALSE;
  const BOOL wasVisible = (record->style & WS_VISIBLE) != 0 ? TRUE : FALSE;
  // Every command other than SW_HIDE just shows the window; the result tells the state before the
  // call.
  if (showCommand == SW_HIDE) {
    record->style &= ~WS_VISIBLE;
  } else {
    record->style |= WS_VISIBLE;
  }
  ApplyVisibility(*record);
  if (!IsChildRecord(*record)) UpdateScreenChrome();
  return wasVisible;
}

// The window and each parent up to its top-level window must have WS_VISIBLE. A shown child in a
// hidden parent is therefore not visible, while a hidden owner makes no difference.
BOOL IsWindowVisible(HWND window) {
  const shell::WindowRecord* record = shell::FindRecord(window);
  while (record != nullptr) {
    if ((record->style & WS_VISIBLE) == 0) return FALSE;
    if (!shell::IsChildRecord(*record)) return TRUE;
    record = shell::FindRecord(record->parent);
  }
  return FALSE;
}

BOOL UpdateWindow(HWND window) {
  shell::WindowRecord* record = shell::FindRecord(window);
  if (record == nullptr) return FALSE;
  // Painted now, not when the event loop next runs: a long operation
  // calls this now and then to keep the screen drawn.
  if (record->widget != nullptr && record->widget->isVisible()) record->widget->repaint();
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  shell::WindowRecord* record = shell::FindRecord(window);
  if (record == nullptr) return FALSE;
  shell::PlaceWindow(*record, QRect(x, y, std::max(0, width), std::max(0, height)));
  if (repaint && record->widget != nullptr) record->widget->update();
  return TRUE;
}

// The insert-after handle is ignored: the window either keeps its place in the stack or goes to
// the top.
BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) {
  shell::WindowRecord* record = shell::FindRecord(window);
  if (record == nullptr) return FALSE;
  QRect rect = record->rect;
  if ((flags & SWP_NOMOVE) == 0) rect.moveTo(x, y);
  if ((flags & SWP_NOSIZE) == 0) rect.setSize(QSize(std::max(0, width), std::max(0, height)));
  shell::PlaceWindow(*record, rect);
  // Without SWP_NOZORDER a top-level window comes to the top.
  if ((flags & SWP_NOZORDER) == 0 && !shell::IsChildRecord(*record)) {
    shell::PutOnTop(window);
    shell::UpdateScreenChrome();
  }
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  const shell::WindowRecord* record = shell::FindRecord(window);
  if (record == nullptr || rect == nullptr) return FALSE;
  *rect = RECT{0, 0, record->rect.width(), record->rect.height()};
  return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  const shell::WindowRecord* record = shell::FindRecord(window);
  if (record == nullptr || rect == nullptr) return FALSE;
  // The right and bottom edges are exclusive, so they are built from width and height;
  // QRect::right() would be one less.
  const QPoint origin = shell::ScreenOrigin(*record);
  *rect = RECT{origin.x(), origin.y(), origin.x() + record->rect.width(),
               origin.y() + record->rect.height()};
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  const shell::WindowRecord* record = shell::FindRecord(window);
  if (record == nullptr || point == nullptr) return FALSE;
  const QPoint origin = shell::ScreenOrigin(*record);
  point->x += origin.x();
  point->y += origin.y();
  return TRUE;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return shell::ScreenWidth();
    case SM_CYSCREEN: return shell::ScreenHeight();
    default: return 0;
  }
}

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}
