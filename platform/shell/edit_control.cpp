// "EDIT": a single-line field (QLineEdit, scrolling sideways) or, with
// ES_MULTILINE, a multi-line field (QPlainTextEdit) whose line breaks
// callers see as CR LF.
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/dialogs.h"
#include "platform/shell/builtin_controls.h"
#include "platform/shell/control_style.h"
#include "platform/shell/control_text.h"

namespace shell {
namespace {

QString FieldText(const QWidget* widget) {
  if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return line->text();
  if (const auto* lines = qobject_cast<const QPlainTextEdit*>(widget)) {
    return ToCrLf(lines->toPlainText());
  }
  return QString();
}

void SetFieldText(QWidget* widget, const QString& text) {
  if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    // One line: breaks in the text cannot be shown, blanks stand for them.
    QString single = FromCrLf(text);
    single.replace(QChar('\n'), QChar(' '));
    line->setText(single);
    line->setCursorPosition(0);
  } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
    lines->setPlainText(FromCrLf(text));
  }
}

QWidget* CreateEdit(WindowRecord& record, QWidget* parent) {
  const bool readOnly = (record.style & ES_READONLY) != 0;
  if ((record.style & ES_MULTILINE) != 0) {
    auto* lines = new QPlainTextEdit(parent);
    lines->setStyleSheet(EditStyleSheet());
    // ES_AUTOHSCROLL keeps each line whole and scrolls sideways.
    lines->setLineWrapMode((record.style & ES_AUTOHSCROLL) != 0 ? QPlainTextEdit::NoWrap
                                                                : QPlainTextEdit::WidgetWidth);
    lines->setVerticalScrollBarPolicy((record.style & WS_VSCROLL) != 0 ? Qt::ScrollBarAlwaysOn
                                                                       : Qt::ScrollBarAsNeeded);
    lines->setHorizontalScrollBarPolicy((record.style & WS_HSCROLL) != 0 ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAsNeeded);
    lines->setReadOnly(readOnly);
    lines->setTabChangesFocus(true);
    lines->setPlainText(FromCrLf(ToQString(record.text)));
    const HWND handle = record.handle;
    QObject::connect(lines, &QPlainTextEdit::textChanged, lines, [handle] {
      if (WindowRecord* field = FindRecord(handle)) CommandToParent(*field, EN_CHANGE);
    });
    return lines;
  }
  auto* line = new QLineEdit(parent);
  line->setStyleSheet(EditStyleSheet());
  line->setReadOnly(readOnly);
  line->setFrame(true);
  SetFieldText(line, ToQString(record.text));
  const HWND handle = record.handle;
  QObject::connect(line, &QLineEdit::textChanged, line, [handle] {
    if (WindowRecord* field = FindRecord(handle)) CommandToParent(*field, EN_CHANGE);
  });
  return line;
}

LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || record->widget == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  switch (message) {
    case WM_SETTEXT: {
      const QString text = ToQString(reinterpret_cast<const WCHAR*>(lParam));
      SetFieldText(record->widget, text);
      record->text = ToU16(text);
      return TRUE;
    }
    case WM_GETTEXT:
      return CopyToBuffer(ToU16(FieldText(record->widget)), reinterpret_cast<WCHAR*>(lParam),
                          static_cast<int>(qMin<WPARAM>(wParam, 0x7FFFFFFF)));
    case WM_GETTEXTLENGTH:
      return FieldText(record->widget).size();
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

const ControlClass& EditControlClass() {
  static const ControlClass editClass{kEditClassName, CreateEdit, EditProc};
  return editClass;
}

}  // namespace shell
