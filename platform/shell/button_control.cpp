// "BUTTON": push buttons, check boxes and group boxes by style. A tap sends
// WM_COMMAND BN_CLICKED to the parent.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include "platform/dialogs.h"
#include "platform/shell/builtin_controls.h"
#include "platform/shell/control_style.h"

namespace shell {
namespace {

// BS_CHECKBOX: a tap only notifies; the parent sets the state.
class ManualCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  // QCheckBox would flip its state here on a tap. With an empty body the box stays as it was until
  // BM_SETCHECK changes it, while clicked is still emitted and reaches the parent.
  void nextCheckState() override {}
};

// The type bits hold a number, not separate flags, so they must be masked out and compared as a
// whole.
DWORD ButtonType(const WindowRecord& record) { return record.style & BS_TYPEMASK; }

// Takes the handle and looks the record up at the time of the tap, so a click that comes after the
// record is gone sends nothing.
void NotifyClick(HWND handle) {
  if (WindowRecord* button = FindRecord(handle)) CommandToParent(*button, BN_CLICKED);
}

QWidget* CreateButton(WindowRecord& record, QWidget* parent) {
  const QString text = ToQString(record.text);
  const HWND handle = record.handle;
  switch (ButtonType(record)) {
    case BS_GROUPBOX: {
      auto* group = new QGroupBox(text, parent);
      group->setStyleSheet(GroupBoxStyleSheet());
      group->setFocusPolicy(Qt::NoFocus);
      // Below its siblings: the controls placed in its frame show inside it.
      group->lower();
      return group;
    }
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: {
      QCheckBox* box = ButtonType(record) == BS_CHECKBOX ? new ManualCheckBox(text, parent)
                                                         : new QCheckBox(text, parent);
      box->setStyleSheet(CheckBoxStyleSheet());
      // Connected to clicked, not toggled: setChecked from BM_SETCHECK then sends no BN_CLICKED
      // back to the parent.
      QObject::connect(box, &QCheckBox::clicked, box, [handle] { NotifyClick(handle); });
      return box;
    }
    default: {
      auto* button = new QPushButton(text, parent);
      button->setStyleSheet(PushButtonStyleSheet());
      // In a QDialog, an auto-default button takes the default role when it gets focus. With that
      // off, the role follows BS_DEFPUSHBUTTON alone.
      button->setAutoDefault(false);
      button->setDefault(ButtonType(record) == BS_DEFPUSHBUTTON);
      QObject::connect(button, &QPushButton::clicked, button, [handle] { NotifyClick(handle); });
      return button;
    }
  }
}

// The casts choose what applies to the widget at hand. A missing widget, a push button or a group
// box reads as unchecked and ignores BM_SETCHECK.
LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindRecord(window);
  QWidget* widget = record != nullptr ? record->widget : nullptr;
  switch (message) {
    case BM_GETCHECK:
      if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        return box->isChecked() ? BST_CHECKED : BST_UNCHECKED;
      }
      return BST_UNCHECKED;
    case BM_SETCHECK:
      // Any value but BST_CHECKED clears the box, BST_INDETERMINATE included.
      if (auto* box = qobject_cast<QCheckBox*>(widget)) box->setChecked(wParam == BST_CHECKED);
      return 0;
    case WM_SETTEXT: {
      const QString text = ToQString(reinterpret_cast<const WCHAR*>(lParam));
      // QGroupBox is not a QAbstractButton, so at most one of the two casts succeeds. The message
      // then goes on to DefWindowProcW as well.
      if (auto* group = qobject_cast<QGroupBox*>(widget)) group->setTitle(text);
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(text);
      return DefWindowProcW(window, message, wParam, lParam);
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

const ControlClass& ButtonControlClass() {
  static const ControlClass buttonClass{kButtonClassName, CreateButton, ButtonProc};
  return buttonClass;
}

}  // namespace shell
