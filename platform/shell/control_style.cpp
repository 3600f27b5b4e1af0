/*
 * Supplies fixed Qt style sheets for edit fields, push buttons, group boxes and check boxes, with
 * state rules laid over each base rule.
 */
#include "platform/shell/control_style.h"

namespace shell {

// Focus changes only the border, while read-only changes only background and text, so a focused
// read-only field shows both.
QString EditStyleSheet() {
  return QStringLiteral(
      "QLineEdit, QPlainTextEdit { background: #ffffff; color: #1d2b3a;"
      " border: 1px solid #8d99a6; border-radius: 2px; padding: 0 2px;"
      " selection-background-color: #3a7bd5; }"
      "QLineEdit:focus, QPlainTextEdit:focus { border: 1px solid #3a7bd5; }"
      "QLineEdit:disabled, QPlainTextEdit:disabled, QLineEdit:read-only,"
      " QPlainTextEdit:read-only { background: #eef1f4; color: #5f6b78; }");
}

// The disabled rule comes last and sets only the border's colour: a disabled default button turns
// grey but keeps its 2px width.
QString PushButtonStyleSheet() {
  return QStringLiteral(
      "QPushButton { background: #f4f6f8; color: #1d2b3a; border: 1px solid #8d99a6;"
      " border-radius: 3px; padding: 0 6px; }"
      "QPushButton:default { border: 2px solid #3a7bd5; }"
      "QPushButton:pressed { background: #d9e1ea; }"
      "QPushButton:disabled { color: #a3acb6; border-color: #c8d0d8; }");
}

// The top margin leaves a strip for the title, which is placed from the margin's edge rather than
// inside the frame.
QString GroupBoxStyleSheet() {
  return QStringLiteral(
      "QGroupBox { border: 1px solid #b9c2cc; border-radius: 3px; margin-top: 0.55em; }"
      "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
      " left: 6px; padding: 0 3px; color: #1d2b3a; }");
}

QString CheckBoxStyleSheet() {
  return QStringLiteral("QCheckBox { color: #1d2b3a; spacing: 5px; }"
                        "QCheckBox:disabled { color: #a3acb6; }");
}

}  // namespace shell
