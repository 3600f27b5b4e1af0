// The scripted user's hands on dialogs and message boxes: the same widgets
// and signals a tap uses.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/dialogs.h"
#include "platform/shell/control_text.h"
#include "platform/shell/device_screen.h"
#include "platform/shell/input_panel.h"
#include "platform/shell/menu_bar.h"
#include "platform/shell/message_box_state.h"
#include "platform/shell/navigation_bar.h"
#include "platform/shell/window_record.h"
#include "platform/testing.h"

namespace {

// A dialog and control id lead through GetDlgItem and the window record to the Qt widget, and
// typing and clicking act on that widget so its own signals go out. Disabled widgets are left
// alone by way of Usable. Text and check marks are read back with window messages, as a program
// would read them. Menu bar buttons are found by command id in the bar's data, and facts about the
// dialog itself come from its record.
QWidget* ControlWidget(HWND dialog, int id) {
  const shell::WindowRecord* record = shell::FindRecord(GetDlgItem(dialog, id));
  return record != nullptr ? record->widget : nullptr;
}

// A user can only touch what is enabled.
bool Usable(const QWidget* widget) { return widget != nullptr && widget->isEnabled(); }

}  // namespace

namespace scripted {

std::u16string ControlText(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) return std::u16string();
  const LRESULT length = SendMessageW(item, WM_GETTEXTLENGTH, 0, 0);
  // The extra place holds the terminating null that GetWindowTextW writes. A length of 5 gives a
  // buffer of 6, and resizing to the 5 copied characters drops the null again. A negative length
  // is raised to 0 before the cast, which would turn it into a huge size.
  std::u16string text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, u'\0');
  const int copied = GetWindowTextW(item, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

void TypeText(HWND dialog, int id, const std::u16string& text) {
  QWidget* widget = ControlWidget(dialog, id);
  if (!Usable(widget)) return;
  // Only one-line and multi-line edit boxes take text; other widgets are ignored. In both,
  // inserting over the full selection replaces the old text.
  if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    if (line->isReadOnly()) return;
    line->setFocus();
    line->selectAll();
    line->insert(shell::ToQString(text));
  } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
    if (lines->isReadOnly()) return;
    lines->setFocus();
    lines->selectAll();
    // The multi-line box gets its text through FromCrLf, because Qt's editor does not use CR LF
    // pairs for its line breaks.
    lines->insertPlainText(shell::FromCrLf(shell::ToQString(text)));
  }
}

void SetChecked(HWND dialog, int id, bool checked) {
  auto* box = qobject_cast<QCheckBox*>(ControlWidget(dialog, id));
  // click() is used so that the clicked signal goes out, which setChecked() would not send. It
  // toggles, so a box already in the wanted state must not be clicked.
  if (Usable(box) && box->isChecked() != checked) box->click();
}

bool IsChecked(HWND dialog, int id) {
  return SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The window and its widget must both be enabled; an id with no control gives false.
bool IsControlEnabled(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr && IsWindowEnabled(item) && Usable(ControlWidget(dialog, id));
}

void PressMenuBarButton(HWND window, int commandId) {
  const HWND bar = shell::MenuBarOf(window);
  shell::MenuBarData* data = shell::FindMenuBar(bar);
  if (data == nullptr) return;
  for (std::size_t i = 0; i < data->buttons.size(); ++i) {
    if (data->buttons[i].commandId == commandId) {
      if (data->buttons[i].widget->isEnabled()) data->buttons[i].widget->click();
      // The search ends at the first match, even a disabled one. Going on after a click would walk
      // a list that the click's handlers may have changed.
      return;
    }
  }
}

void PressDone(HWND dialog) {
  constexpr int kDoneCommand = 40034;
  shell::MenuBarData* data = shell::FindMenuBar(shell::MenuBarOf(dialog));
  if (data == nullptr || data->buttons.empty()) return;
  for (const shell::MenuBarButton& button : data->buttons) {
    if (button.commandId == kDoneCommand) {
      PressMenuBarButton(dialog, kDoneCommand);
      return;
    }
  }
  // With no button carrying kDoneCommand, the first button on the bar is pressed.
  PressMenuBarButton(dialog, data->buttons.front().commandId);
}

void PressTitleOk(HWND dialog) {
  // Only the window in front shows its OK.
  shell::NavigationBar* bar = shell::TheNavigationBar();
  if (bar != nullptr && shell::ActiveWindow() == dialog) bar->PressOk();
}

void PressButton(HWND dialog, int id) {
  auto* button = qobject_cast<QAbstractButton*>(ControlWidget(dialog, id));
  if (Usable(button)) button->click();
}

void AnswerMessageBox(HWND box, int buttonId) { shell::PressMessageBoxButton(box, buttonId); }

std::vector<std::u16string> MessageBoxLines(HWND box) { return shell::MessageBoxShownLines(box); }

bool IsDialogFullScreen(HWND dialog) {
  const shell::WindowRecord* record = shell::FindRecord(dialog);
  return record != nullptr && record->rect == shell::FullScreenRect(*record);
}

bool IsInputPanelDown() { return shell::IsInputPanelPutAway(); }

// Reads the flag in the dialog's record, so the answer does not depend on which window is in
// front.
bool HasTitleOkButton(HWND dialog) {
  const shell::WindowRecord* record = shell::FindRecord(dialog);
  return record != nullptr && record->titleOk;
}

// 0 stands for an unknown window and for a window that is not a dialog.
int DialogTemplateId(HWND dialog) {
  const shell::WindowRecord* record = shell::FindRecord(dialog);
  return record != nullptr && record->isDialog ? record->templateId : 0;
}

}  // namespace scripted
