// "EDIT": a single-line field (QLineEdit, scrolling sideways) or, with
// ES_MULTILINE, a multi-line field (QPlainTextEdit) whose line breaks
// callers see as CR LF. A field holds at most its limit (EM_LIMITTEXT):
// what the user types or pastes past it is dropped as it arrives, so the
// field always shows all that a caller reads.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <memory>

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

// What a field may hold: its limit, or as much as the text the program
// set when that is longer (the user can then make it no longer).
struct EditData : ControlData {
  int limit = kDefaultEditLimit;
  int allowed = kDefaultEditLimit;
  bool settingText = false;  // WM_SETTEXT: nothing is dropped
  bool trimming = false;     // dropping what went past the limit
};

EditData* DataOf(WindowRecord& record) { return dynamic_cast<EditData*>(record.data.get()); }

// After every change: the field may keep what it holds now, and no more
// than its limit beyond that.
void SyncAllowed(WindowRecord& record, EditData& data) {
  data.allowed = std::max(data.limit, static_cast<int>(FieldText(record.widget).size()));
  if (auto* line = qobject_cast<QLineEdit*>(record.widget)) line->setMaxLength(data.allowed);
}

// A multi-line field has no length of its own: what was just typed or
// pasted (it ends at the cursor) is cut back to what the field may hold.
void DropPastAllowed(QPlainTextEdit* lines, const EditData& data) {
  int excess = static_cast<int>(ToCrLf(lines->toPlainText()).size()) - data.allowed;
  if (excess <= 0) return;
  const QTextDocument* document = lines->document();
  QTextCursor cursor = lines->textCursor();
  const int end = cursor.position();
  int start = end;
  while (excess > 0 && start > 0) {
    --start;
    excess -= document->characterAt(start) == QChar::ParagraphSeparator ? 2 : 1;
  }
  // Never half a surrogate pair.
  if (start > 0 && document->characterAt(start).isLowSurrogate()) --start;
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  lines->setTextCursor(cursor);
}

// A one-line field cuts what is typed or pasted at its maximum length, which
// may fall inside a surrogate pair: the half before the cursor goes too.
void DropHalfPair(QLineEdit* line) {
  QString text = line->text();
  const int at = line->cursorPosition();
  if (at == 0 || !text[at - 1].isHighSurrogate()) return;
  if (at < text.size() && text[at].isLowSurrogate()) return;
  text.remove(at - 1, 1);
  line->setText(text);
  line->setCursorPosition(at - 1);
}

// Every change: keep the field within its limit, then tell the parent.
void OnFieldChanged(HWND handle) {
  WindowRecord* field = FindRecord(handle);
  if (field == nullptr) return;
  EditData* data = DataOf(*field);
  if (data == nullptr || data->trimming) return;
  if (!data->settingText) {
    data->trimming = true;
    if (auto* lines = qobject_cast<QPlainTextEdit*>(field->widget)) DropPastAllowed(lines, *data);
    if (auto* line = qobject_cast<QLineEdit*>(field->widget)) DropHalfPair(line);
    data->trimming = false;
  }
  SyncAllowed(*field, *data);
  CommandToParent(*field, EN_CHANGE);
}

// Sets the field's text whole, however long.
void SetWholeText(WindowRecord& record, EditData& data, const QString& text) {
  data.settingText = true;
  if (auto* line = qobject_cast<QLineEdit*>(record.widget)) {
    line->setMaxLength(std::max(data.limit, static_cast<int>(text.size())));
  }
  SetFieldText(record.widget, text);
  data.settingText = false;
  SyncAllowed(record, data);
}

QWidget* CreateEdit(WindowRecord& record, QWidget* parent) {
  const bool readOnly = (record.style & ES_READONLY) != 0;
  auto data = std::make_unique<EditData>();
  EditData& limits = *data;
  record.data = std::move(data);
  const HWND handle = record.handle;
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
    record.widget = lines;
    SetWholeText(record, limits, ToQString(record.text));
    QObject::connect(lines, &QPlainTextEdit::textChanged, lines, [handle] { OnFieldChanged(handle); });
    return lines;
  }
  auto* line = new QLineEdit(parent);
  line->setStyleSheet(EditStyleSheet());
  line->setReadOnly(readOnly);
  line->setFrame(true);
  record.widget = line;
  SetWholeText(record, limits, ToQString(record.text));
  QObject::connect(line, &QLineEdit::textChanged, line, [handle] { OnFieldChanged(handle); });
  return line;
}

// start -1 clears the selection; end -1 (or past the text) means its end.
void SelectUnits(QWidget* widget, int start, int end) {
  if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    const int length = static_cast<int>(line->text().size());
    if (start < 0) {
      line->deselect();
      return;
    }
    start = std::min(start, length);
    end = end < 0 || end > length ? length : std::max(end, start);
    line->setSelection(start, end - start);
    return;
  }
  if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
    QTextCursor cursor = lines->textCursor();
    const int length = static_cast<int>(lines->document()->characterCount()) - 1;
    if (start < 0) {
      cursor.clearSelection();
    } else {
      start = std::min(start, length);
      end = end < 0 || end > length ? length : std::max(end, start);
      cursor.setPosition(start);
      cursor.setPosition(end, QTextCursor::KeepAnchor);
    }
    lines->setTextCursor(cursor);
  }
}

void SelectedUnits(QWidget* widget, int* start, int* end) {
  if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    if (line->hasSelectedText()) {
      *start = static_cast<int>(line->selectionStart());
      *end = static_cast<int>(line->selectionEnd());
    } else {
      *start = *end = static_cast<int>(line->cursorPosition());
    }
    return;
  }
  if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
    const QTextCursor cursor = lines->textCursor();
    *start = cursor.selectionStart();
    *end = cursor.selectionEnd();
  }
}

LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || record->widget == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  switch (message) {
    case WM_SETTEXT: {
      const QString text = ToQString(reinterpret_cast<const WCHAR*>(lParam));
      if (EditData* data = DataOf(*record)) {
        SetWholeText(*record, *data, text);
      } else {
        SetFieldText(record->widget, text);
      }
      record->text = ToU16(text);
      return TRUE;
    }
    case EM_LIMITTEXT: {
      EditData* data = DataOf(*record);
      if (data == nullptr) return 0;
      data->limit = wParam == 0 ? kLargestEditLimit
                                : static_cast<int>(std::min<WPARAM>(wParam, kLargestEditLimit));
      SyncAllowed(*record, *data);
      return 0;
    }
    case EM_GETLIMITTEXT: {
      const EditData* data = DataOf(*record);
      return data != nullptr ? data->limit : kDefaultEditLimit;
    }
    case WM_GETTEXT:
      return CopyToBuffer(ToU16(FieldText(record->widget)), reinterpret_cast<WCHAR*>(lParam),
                          static_cast<int>(qMin<WPARAM>(wParam, 0x7FFFFFFF)));
    case WM_GETTEXTLENGTH:
      return FieldText(record->widget).size();
    case EM_SETSEL:
      SelectUnits(record->widget, static_cast<int>(static_cast<INT_PTR>(wParam)),
                  static_cast<int>(lParam));
      return 0;
    case EM_GETSEL: {
      int start = 0;
      int end = 0;
      SelectedUnits(record->widget, &start, &end);
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
      return static_cast<LRESULT>((start & 0xFFFF) | ((end & 0xFFFF) << 16));
    }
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
