// Internal to the shell: the record behind every HWND, the table of built-in
// control classes, and the helpers that controls use to notify their parent.
#pragma once

#include <QRect>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "platform/window_api.h"

class QWidget;

namespace shell {

struct WindowRecord;

// State of a control class kept per window (tree items, list rows, ...).
struct ControlData {
  virtual ~ControlData() = default;
};

// A built-in control class: its widget and its window procedure. The
// procedure handles the class's messages and passes the rest to
// DefWindowProcW.
struct ControlClass {
  const char16_t* name;
  // Builds the widget for a new window of this class inside parent, sets
  // record.data if it needs per-window state, and connects the widget's
  // signals to notifications. Null when the control cannot be made.
  QWidget* (*createWidget)(WindowRecord& record, QWidget* parent);
  WNDPROC proc;
};

struct WindowRecord {
  HWND handle = nullptr;
  std::u16string className;  // as registered or built in
  WNDPROC proc = nullptr;    // window procedure (dialogs: the dialog manager's)
  HWND parent = nullptr;     // parent (children) or owner (top-level windows)
  int id = 0;                // control id of a child window
  DWORD style = 0;
  DWORD exStyle = 0;
  std::u16string text;
  QRect rect;                // in the parent's client area; top-level: in the screen
  QWidget* widget = nullptr; // owned by Qt's parent chain
  std::unique_ptr<ControlData> data;
  HINSTANCE instance = nullptr;
  bool isDialog = false;
  bool destroying = false;

  const ControlClass* controlClass = nullptr;  // built-in classes only
  // Top-level windows placed below the navigation bar and above their own
  // menu bar; refitted when the screen turns.
  bool fillsScreen = false;
  HWND menuBar = nullptr;    // the soft-key bar this window owns
  bool titleOk = false;      // the navigation bar shows OK for this window
  int templateId = 0;        // dialogs: the template they were built from
};

// The handle table. Null for unknown and destroyed handles.
WindowRecord* FindRecord(HWND window);
// The record whose widget is w (or one of w's ancestors); null when none.
WindowRecord* RecordOfWidget(const QWidget* w);

// Built-in classes register themselves once, before the first window.
// Registering a name again replaces the earlier entry. ResetShell forgets
// every class registered here except EDIT, BUTTON, STATIC and the menu bar,
// so InitCommonControlsEx must register again after a reset.
void RegisterControlClass(const ControlClass& controlClass);

// Child windows (WS_CHILD) of parent, in creation order.
std::vector<WindowRecord*> ChildRecords(HWND parent);

// The device screen: the widget that top-level windows and popups belong
// to, and its size in logical pixels. Screen coordinates are the device
// screen widget's own coordinates.
QWidget* DeviceScreenWidget();
int ScreenWidth();
int ScreenHeight();
constexpr int kNavigationBarHeight = 26;
constexpr int kMenuBarHeight = 26;

// Sends WM_NOTIFY to the control's parent with hdr's hwndFrom, idFrom and
// code filled in; returns the parent's result.
LRESULT NotifyParent(WindowRecord& control, UINT code, void* record);
// Sends WM_COMMAND to the control's parent with (code << 16 | id, handle).
LRESULT CommandToParent(WindowRecord& control, UINT code);

// UTF-16 <-> QString without loss.
inline QString ToQString(const char16_t* text) {
  return text ? QString::fromUtf16(text) : QString();
}
inline QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }
inline std::u16string ToU16(const QString& text) { return text.toStdU16String(); }

// Copies text into a caller's buffer of capacity units (terminator
// included), cutting it when it does not fit; returns the units copied.
int CopyToBuffer(const std::u16string& text, WCHAR* buffer, int capacity);

}  // namespace shell
