/*
 * Brings the shell up and takes it down. ShellStartup makes a QApplication if there is none,
 * settles the screen size and creates the device screen; ShellShutdown removes the windows first
 * and the application last. The size settled at startup is stored apart, so a later SetScreenSize
 * does not change what StartupScreenSize returns.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/services/single_instance.h"
#include "platform/shell/device_input.h"
#include "platform/shell/device_screen.h"
#include "platform/shell/message_queue.h"
#include "platform/shell/screen_style.h"
#include "platform/shell/shell_reset.h"
#include "platform/shell/window_table.h"
#include "platform/shell_api.h"

namespace shell {
namespace {

// Set only when ShellStartup made the application. If the process already had one, this stays null
// and the reset in ShellShutdown leaves that one alive.
std::unique_ptr<QApplication> application;
int startupWidth = kDefaultScreenWidth;
int startupHeight = kDefaultScreenHeight;

// An empty variable counts as not set. No connection is tried here.
bool HasDisplay() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0;
  };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// The default screen, made smaller to fit a small desktop with the
// window's frame around it.
void FitDefaultToDesktop(int* width, int* height) {
  if (QGuiApplication::platformName() == QStringLiteral("offscreen")) return;
  const QScreen* desktop = QGuiApplication::primaryScreen();
  if (desktop == nullptr) return;
  // Keeps 40 by 80 pixels for the frame. If the default were 480 by 640 and the desktop had 1024
  // by 600 free, the room would be 984 by 520 and the result 390 by 520. The minimum side is
  // applied afterwards and may change the proportions.
  const QSize room = desktop->availableGeometry().size() - QSize(40, 80);
  if (room.width() >= *width && room.height() >= *height) return;
  const QSize fitted = QSize(*width, *height).scaled(room, Qt::KeepAspectRatio);
  *width = std::max(fitted.width(), kMinScreenSide);
  *height = std::max(fitted.height(), kMinScreenSide);
}

}  // namespace

void DestroyAllWindows() {
  for (;;) {
    // The records are listed anew each round, because destroying a window can change the table.
    // The last top-level record found is the one destroyed.
    HWND topLevel = nullptr;
    for (WindowRecord* record : AllRecords()) {
      if (!IsChildRecord(*record)) topLevel = record->handle;
    }
    if (topLevel == nullptr) break;
    DestroyWindow(topLevel);
  }
}

void StartupScreenSize(int* width, int* height) {
  *width = startupWidth;
  *height = startupHeight;
}

}  // namespace shell

bool ShellStartup(int& argc, char** argv, const ShellOptions& options) {
  using namespace shell;
  if (QApplication::instance() == nullptr) {
    // Without a display Qt would abort; a clear failure is better.
    if (!HasDisplay()) return false;
    // Must come before the QApplication is made: Qt takes this policy only while no application
    // object exists.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // Qt keeps the reference to argc and the argv pointer, so both must outlive the application.
    application = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hivepad"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setFont(SansFont(12));
    InstallDeviceInputRules();
  }
  // Both sides must be positive: 300 by 0 counts as no size given, and the default is used.
  const bool sized = options.screenWidth > 0 && options.screenHeight > 0;
  startupWidth = sized ? options.screenWidth : kDefaultScreenWidth;
  startupHeight = sized ? options.screenHeight : kDefaultScreenHeight;
  if (!sized) FitDefaultToDesktop(&startupWidth, &startupHeight);
  CreateDeviceScreen(startupWidth, startupHeight, options.visible);
  return true;
}

void ShellShutdown() {
  using namespace shell;
  if (QApplication::instance() == nullptr) return;
  SetTerminationHandler(nullptr);
  // Destroying windows can run handlers that post messages, so the queue is cleared afterwards.
  // Retired widgets go while the application still exists, since DeleteRetiredWidgets does nothing
  // without it.
  DestroyAllWindows();
  StopAllInstanceServers();
  DestroyDeviceScreen();
  ClearMessageQueue();
  DeleteRetiredWidgets();
  application.reset();
}

bool ParseScreenSize(const std::string& text, int* width, int* height) {
  // Digits, an x, digits: each side within what the screen can take.
  const std::size_t cross = text.find_first_of("xX");
  if (cross == std::string::npos || cross == 0 || cross + 1 >= text.size()) return false;
  const auto side = [](const std::string& digits, int* value) {
    // Five digits give at most 99999, so the sum below cannot overflow an int. A second x fails
    // the digit check.
    if (digits.empty() || digits.size() > 5) return false;
    int number = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      number = number * 10 + (c - '0');
    }
    if (number < shell::kMinScreenSide || number > shell::kMaxScreenSide) return false;
    *value = number;
    return true;
  };
  int w = 0;
  int h = 0;
  if (!side(text.substr(0, cross), &w) || !side(text.substr(cross + 1), &h)) return false;
  // Written only when both sides have passed, so a failed parse leaves the caller's values as they
  // were. Either pointer may be null.
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  return true;
}

void SetScreenSize(int width, int height) { shell::ApplyScreenSize(width, height); }
