/*
 * Takes a window from creation to destruction. CreateWindowExW resolves the class and the default
 * sizes, MakeWindow builds the record and a hidden widget, and FinishCreation sends the first
 * messages and shows the result. DestroyWindow undoes this for the window and everything it owns
 * or contains, and DefWindowProcW calls it on WM_CLOSE. A handler may destroy the window during
 * any message, so code that sends one keeps the handle and looks the record up again afterwards.
 */
#include <QWidget>

#include "platform/services/single_instance.h"
#include "platform/shell/builtin_controls.h"
#include "platform/shell/class_window.h"
#include "platform/shell/device_screen.h"
#include "platform/shell/virtual_keys.h"
#include "platform/shell/window_classes.h"
#include "platform/shell/window_creation.h"
#include "platform/shell/window_placement.h"
#include "platform/shell/window_table.h"

namespace shell {

WindowRecord* MakeWindow(const WindowRequest& request) {
  if (!HasDeviceScreen()) return nullptr;
  const bool child = (request.style & WS_CHILD) != 0;
  WindowRecord* parent = FindRecord(request.parent);
  // A child must have a live parent. A top-level window may have no owner, but an owner that is
  // named must exist.
  if ((child || request.parent != nullptr) && parent == nullptr) return nullptr;
  // A top-level widget belongs to the device screen even when the window has an owner; ownership
  // is kept in the record alone.
  QWidget* parentWidget = child ? parent->widget : DeviceScreenWidget();
  if (parentWidget == nullptr) return nullptr;

  // The record comes before the widget because createWidget reads it and may store its per-window
  // data there. If no widget results, the record is retired again.
  WindowRecord& record = AddRecord();
  record.className = request.className;
  record.proc = request.proc;
  record.parent = request.parent;
  record.id = child ? request.id : 0;
  record.style = request.style;
  record.exStyle = request.exStyle;
  record.text = request.text;
  record.rect = request.rect.normalized();
  record.rect.setSize(request.rect.size().expandedTo(QSize(0, 0)));
  record.instance = request.instance;
  record.isDialog = request.isDialog;
  record.fillsScreen = request.fillsScreen;
  record.controlClass = request.controlClass;

  QWidget* widget = request.controlClass != nullptr
                        ? request.controlClass->createWidget(record, parentWidget)
                        : new ClassWindow(parentWidget);
  if (widget == nullptr) {
    RetireRecord(record.handle);
    return nullptr;
  }
  record.widget = widget;
  // From here on RecordOfWidget can lead from the widget back to this record.
  TagWidget(widget, record.handle);
  widget->hide();
  widget->setGeometry(record.rect);
  widget->setEnabled((record.style & WS_DISABLED) == 0);
  if (!child) PutOnTop(record.handle);
  return &record;
}

bool FinishCreation(HWND window, void* createParam) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr) return true;
  // Copies: the handler may change or destroy the window.
  const std::u16string text = record->text;
  const std::u16string className = record->className;
  CREATESTRUCTW create{};
  create.lpCreateParams = createParam;
  create.hInstance = record->instance;
  create.hMenu = reinterpret_cast<HMENU>(static_cast<std::intptr_t>(record->id));
  create.hwndParent = record->parent;
  create.cy = record->rect.height();
  create.cx = record->rect.width();
  create.y = record->rect.y();
  create.x = record->rect.x();
  create.style = static_cast<LONG>(record->style);
  create.lpszName = text.c_str();
  create.lpszClass = className.c_str();
  create.dwExStyle = record->exStyle;
  // The strings in the structure point to the local copies above, so they are valid only while
  // WM_CREATE is being handled.
  if (SendMessageW(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(window);
    return false;
  }
  // WM_CREATE may have destroyed or resized the window. The new lookup notices the first, and
  // WM_SIZE then reports the size as it is now.
  record = FindRecord(window);
  if (record == nullptr) return true;
  SendMessageW(window, WM_SIZE, 0,
               MAKELPARAM(static_cast<WORD>(record->rect.width()),
                          static_cast<WORD>(record->rect.height())));
  record = FindRecord(window);
  if (record == nullptr) return true;
  // Shown only after both messages, so the window has had the chance to make and arrange its
  // children first.
  ApplyVisibility(*record);
  if (!IsChildRecord(*record)) UpdateScreenChrome();
  return true;
}

}  // namespace shell

HWND CreateWindowExW(DWORD exStyle, const WCHAR* className, const WCHAR* windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menuOrId,
                     HINSTANCE instance, void* param) {
  using namespace shell;
  if (className == nullptr || !HasDeviceScreen()) return nullptr;
  // An application class hides a built-in control class of the same name.
  const ApplicationClass* applicationClass = FindApplicationClass(className);
  const ControlClass* controlClass =
      applicationClass == nullptr ? FindControlClass(className) : nullptr;
  if (applicationClass == nullptr && controlClass == nullptr) return nullptr;

  const bool child = (style & WS_CHILD) != 0;
  // Decided before the defaults below replace the CW_USEDEFAULT values it tests for.
  const bool fillsScreen = !child && x == CW_USEDEFAULT && width == CW_USEDEFAULT;
  // A default x also replaces y, and a default width also replaces height, whatever the caller
  // passed for them. With both defaults on a 240x320 screen, a top-level window gets x 0, y 26,
  // width 240 and height 294.
  if (x == CW_USEDEFAULT) {
    x = 0;
    y = child ? 0 : kNavigationBarHeight;
  }
  if (y == CW_USEDEFAULT) y = 0;
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : ScreenWidth() - x;
    height = child ? 0 : ScreenHeight() - y;
  }
  if (height == CW_USEDEFAULT) height = 0;

  WindowRequest request;
  request.exStyle = exStyle;
  request.className = applicationClass != nullptr ? applicationClass->name : controlClass->name;
  request.text = windowName != nullptr ? windowName : u"";
  request.style = style;
  request.rect = QRect(x, y, qMax(0, width), qMax(0, height));
  request.parent = parent;
  // For a child, hMenu carries its control id.
  request.id = child ? static_cast<int>(reinterpret_cast<std::intptr_t>(menuOrId)) : 0;
  request.instance = instance;
  request.proc = applicationClass != nullptr ? applicationClass->proc : controlClass->proc;
  request.controlClass = controlClass;
  request.fillsScreen = fillsScreen;

  WindowRecord* record = MakeWindow(request);
  if (record == nullptr) return nullptr;
  // Copied now because the record may be gone once FinishCreation returns.
  const HWND window = record->handle;
  const bool serves = applicationClass != nullptr && !child;
  if (!FinishCreation(window, param)) return nullptr;
  // A second start of the program looks for this window by its class.
  if (serves && FindRecord(window) != nullptr) StartInstanceServer(request.className, window);
  return window;
}

BOOL DestroyWindow(HWND window) {
  using namespace shell;
  WindowRecord* record = FindRecord(window);
  if (record == nullptr) return FALSE;
  // A handler that destroys the same window again ends here, so WM_DESTROY is sent once and the
  // recursion stops.
  if (record->destroying) return TRUE;
  record->destroying = true;
  HandlingScope scope;  // keeps the records readable until every handler returned

  // The window hears of its end while its children, owned windows and widget still exist, so the
  // handler can still read from them.
  SendMessageW(window, WM_DESTROY, 0, 0);
  // The list holds record pointers, and a handler may destroy a later entry before its turn. The
  // scope keeps that entry readable, and DestroyWindow then finds no live record for its handle
  // and does nothing.
  for (WindowRecord* owned : OwnedRecords(window)) DestroyWindow(owned->handle);
  for (WindowRecord* child : ChildRecords(window)) DestroyWindow(child->handle);

  if (record->widget != nullptr) {
    // Later: the widget may be the one whose signal led here.
    record->widget->blockSignals(true);
    record->widget->hide();
    record->widget->deleteLater();
  }
  StopInstanceServer(window);
  ForgetAccelerators(window);
  RemoveFromStack(window);
  // The handle stops resolving here, after the steps that clean up by handle.
  RetireRecord(window);
  UpdateScreenChrome();
  return TRUE;
}

BOOL IsWindow(HWND window) {
  return shell::FindRecord(window) != nullptr || shell::IsInstanceStandIn(window);
}

// Unhandled messages give 0, which FinishCreation takes as consent to WM_CREATE. WM_SETTEXT
// changes the record's text alone; a control that displays its text has to update its widget in
// its own procedure.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace shell;
  WindowRecord* record = FindRecord(window);
  if (record == nullptr) return 0;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const WCHAR*>(lParam);
      record->text = text != nullptr ? text : u"";
      if (!IsChildRecord(*record)) UpdateScreenChrome();
      return TRUE;
    }
    case WM_GETTEXT:
      // The capacity is capped at the largest int, since a bigger WPARAM could turn negative in
      // the cast.
      return CopyToBuffer(record->text, reinterpret_cast<WCHAR*>(lParam),
                          static_cast<int>(qMin<WPARAM>(wParam, 0x7FFFFFFF)));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(record->text.size());
    default:
      return 0;
  }
}
