/*
 * Holds the one widget that stands for the device's screen, and decides the size, stacking and
 * visibility of the windows on it. A new size goes through ApplyScreenSize, which places the bars,
 * then the windows that fill the screen, and ends in UpdateScreenChrome. That function derives the
 * title, the visible menu bar and the raising order from the stack and the active window, so it
 * has to run again after either changes.
 */
#include "platform/shell/device_screen.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <vector>

#include "platform/shell/builtin_controls.h"
#include "platform/shell/modal_state.h"
#include "platform/shell/navigation_bar.h"
#include "platform/shell/screen_style.h"
#include "platform/shell/user_double.h"
#include "platform/shell/window_placement.h"
#include "platform/shell/window_table.h"
#include "platform/shell_api.h"

namespace shell {
namespace {

class DeviceScreen : public QWidget {
 public:
  DeviceScreen() {
    setObjectName(QStringLiteral("deviceScreen"));
    setMinimumSize(kMinScreenSide, kMinScreenSide);
    setMaximumSize(kMaxScreenSide, kMaxScreenSide);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), kEmptyScreenColor);
  }
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};

// Becomes null by itself when the widget is deleted, which the null checks below rely on.
QPointer<DeviceScreen> screen;
NavigationBar* navigationBar = nullptr;
int screenWidth = 0;
int screenHeight = 0;
// Set while ApplyScreenSize resizes the widget, so that the resize event is not taken for the user
// turning the device.
bool applyingSize = false;
// Holds handles, not records, so an entry can outlive its window; readers look each one up.
std::vector<HWND> stack;  // bottom first

bool IsClass(const WindowRecord& record, const char16_t* name) {
  return record.className == name;
}

void DeviceScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The user turned the device by resizing the window.
  if (!applyingSize && (width() != screenWidth || height() != screenHeight)) {
    ApplyScreenSize(width(), height());
  }
}

void DeviceScreen::closeEvent(QCloseEvent* event) {
  // Closing the screen is the user leaving the program: open modal windows
  // are cancelled and the program's windows are asked to close.
  CancelOpenModals();
  bool asked = false;
  for (WindowRecord* record : AllRecords()) {
    // Picks the program's main windows: no children, controls or dialogs, and none with a parent.
    if (!IsChildRecord(*record) && record->controlClass == nullptr && !record->isDialog &&
        record->parent == nullptr) {
      // Posted, not sent, so no window handles its close while this loop is still running.
      PostMessageW(record->handle, WM_CLOSE, 0, 0);
      asked = true;
    }
  }
  if (asked) {
    // The screen stays open so that the windows can handle WM_CLOSE. With none to ask, it closes
    // at once.
    event->ignore();
  } else {
    event->accept();
  }
}

}  // namespace

// Replaces any earlier screen. The navigation bar must exist before ApplyScreenSize, which uses it
// without a check once there is a screen.
void CreateDeviceScreen(int width, int height, bool visible) {
  DestroyDeviceScreen();
  screen = new DeviceScreen();
  screen->setWindowTitle(QStringLiteral("Hivepad"));
  navigationBar = new NavigationBar(screen);
  ApplyScreenSize(width, height);
  if (visible) screen->show();
}

void DestroyDeviceScreen() {
  delete screen.data();
  screen = nullptr;
  // A plain pointer, which unlike screen does not clear itself.
  navigationBar = nullptr;
  stack.clear();
}

bool HasDeviceScreen() { return !screen.isNull(); }

QWidget* DeviceScreenWidget() { return screen.data(); }
int ScreenWidth() { return screenWidth; }
int ScreenHeight() { return screenHeight; }

NavigationBar* TheNavigationBar() { return navigationBar; }

// Sizes outside the limits are clamped, not refused. The size is stored before the check for a
// screen, so ScreenWidth and ScreenHeight answer even without one.
void ApplyScreenSize(int width, int height) {
  width = std::clamp(width, kMinScreenSide, kMaxScreenSide);
  height = std::clamp(height, kMinScreenSide, kMaxScreenSide);
  screenWidth = width;
  screenHeight = height;
  if (screen == nullptr) return;
  if (screen->width() != width || screen->height() != height) {
    applyingSize = true;
    screen->resize(width, height);
    applyingSize = false;
  }
  navigationBar->setGeometry(0, 0, width, kNavigationBarHeight);
  // Bars first, so that windows sized after them see where the bars are.
  for (WindowRecord* record : AllRecords()) {
    if (IsClass(*record, kMenuBarClassName)) {
      PlaceWindow(*record, QRect(0, height - kMenuBarHeight, width, kMenuBarHeight));
    }
  }
  for (WindowRecord* record : AllRecords()) {
    if (IsChildRecord(*record)) continue;
    // A message box covers the whole screen, bars included; other windows are resized only if they
    // fill the screen, and the rest keep their place.
    if (IsClass(*record, kMessageBoxClassName)) {
      PlaceWindow(*record, QRect(0, 0, width, height));
    } else if (record->fillsScreen) {
      PlaceWindow(*record, FullScreenRect(*record));
    }
  }
  UpdateScreenChrome();
}

// Removing first keeps a handle in the stack at most once, so this also moves a window up from
// below.
void PutOnTop(HWND window) {
  RemoveFromStack(window);
  stack.push_back(window);
}

void RemoveFromStack(HWND window) {
  stack.erase(std::remove(stack.begin(), stack.end(), window), stack.end());
}

// Walks from the top down to the first visible window. Menu bars and message boxes are passed
// over, so the window under a message box stays active and keeps its title and menu bar. Null when
// none is left.
HWND ActiveWindow() {
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    WindowRecord* record = FindRecord(*it);
    if (record == nullptr || (record->style & WS_VISIBLE) == 0) continue;
    if (IsClass(*record, kMenuBarClassName) || IsClass(*record, kMessageBoxClassName)) continue;
    return record->handle;
  }
  return nullptr;
}

// The area below the navigation bar and, if the window's menu bar exists, above that bar. On a
// screen 480 high with both bars 26 high, 428 would remain. The height never goes below 0.
QRect FullScreenRect(const WindowRecord& record) {
  int bottom = screenHeight;
  if (FindRecord(record.menuBar) != nullptr) bottom -= kMenuBarHeight;
  return QRect(0, kNavigationBarHeight, screenWidth,
               std::max(0, bottom - kNavigationBarHeight));
}

void UpdateScreenChrome() {
  // Drops handles whose windows are gone; the loops below use the records without checking for
  // null.
  stack.erase(std::remove_if(stack.begin(), stack.end(),
                             [](HWND window) { return FindRecord(window) == nullptr; }),
              stack.end());
  if (screen == nullptr) return;
  const WindowRecord* active = FindRecord(ActiveWindow());
  const QString title = active ? ToQString(active->text) : QString();
  navigationBar->Show(title, active != nullptr && active->titleOk);
  screen->setWindowTitle(title.isEmpty() ? QStringLiteral("Hivepad") : title);

  // Each raise puts a widget above its siblings, so the order of calls is the final order: windows
  // from the bottom up, the active menu bar, the navigation bar, then message boxes over
  // everything.
  for (HWND window : stack) {
    WindowRecord* record = FindRecord(window);
    if (record->widget == nullptr || IsClass(*record, kMenuBarClassName) ||
        IsClass(*record, kMessageBoxClassName)) {
      continue;
    }
    record->widget->raise();
  }
  for (WindowRecord* record : AllRecords()) {
    if (!IsClass(*record, kMenuBarClassName) || record->widget == nullptr) continue;
    // Only the active window's own bar shows.
    const bool shown = active != nullptr && record->handle == active->menuBar &&
                       (record->style & WS_VISIBLE) != 0;
    // Bars of other windows are hidden here even if their style says visible; the style itself is
    // left alone.
    record->widget->setVisible(shown);
    if (shown) record->widget->raise();
  }
  navigationBar->raise();
  for (HWND window : stack) {
    WindowRecord* record = FindRecord(window);
    if (record->widget != nullptr && IsClass(*record, kMessageBoxClassName)) {
      record->widget->raise();
    }
  }
}

// Does nothing without a screen, and the scripted user is then not told either.
void BringScreenToFront() {
  if (screen == nullptr) return;
  if (UserDouble* user = TheUserDouble()) user->NoteBroughtToFront();
  // Raising alone does not restore a minimized window.
  if (screen->isMinimized()) screen->showNormal();
  screen->raise();
  screen->activateWindow();
}

}  // namespace shell
