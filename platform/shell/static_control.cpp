// "STATIC": a text label (word-wrapped, prefix characters processed unless
// SS_NOPREFIX) or, with SS_BITMAP, a picture.
#include <QLabel>

#include "platform/dialogs.h"
#include "platform/shell/builtin_controls.h"
#include "platform/shell/control_text.h"
#include "platform/shell/dialog_units.h"
#include "platform/shell/gdi_objects.h"
#include "platform/shell/static_bitmap.h"

namespace shell {
namespace {

// Used both at creation and for WM_SETTEXT, so a changed text follows SS_NOPREFIX just as the
// first one did.
QString LabelText(const WindowRecord& record, const QString& text) {
  return (record.style & SS_NOPREFIX) != 0 ? text : WithoutPrefixes(text);
}

QWidget* CreateStatic(WindowRecord& record, QWidget* parent) {
  auto* label = new QLabel(parent);
  // Otherwise QLabel guesses the format, and a text that looks like markup would be shown as rich
  // text.
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(QStringLiteral("QLabel { color: #1d2b3a; background: transparent; }"));
  // The type is a value within the mask, not a set of flags, so it is compared as a whole. A type
  // not named below becomes a left-aligned text label.
  const DWORD type = record.style & SS_TYPEMASK;
  if (type == SS_BITMAP) {
    // The label stays empty here, whatever text the record has; ShowStaticBitmap fills it later.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
  }
  Qt::Alignment horizontal = Qt::AlignLeft;
  if (type == SS_CENTER) horizontal = Qt::AlignHCenter;
  if (type == SS_RIGHT) horizontal = Qt::AlignRight;
  label->setAlignment(horizontal | Qt::AlignTop);
  label->setWordWrap(true);
  label->setText(LabelText(record, ToQString(record.text)));
  return label;
}

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindRecord(window);
  if (message == WM_SETTEXT && record != nullptr) {
    if (auto* label = qobject_cast<QLabel*>(record->widget)) {
      // Setting a text on a QLabel replaces its pixmap, so a bitmap control keeps its picture by
      // skipping this. The default procedure gets the message in either case.
      if ((record->style & SS_TYPEMASK) != SS_BITMAP) {
        label->setText(LabelText(*record, ToQString(reinterpret_cast<const WCHAR*>(lParam))));
      }
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool ShowStaticBitmap(HWND window, HBITMAP bitmap) {
  WindowRecord* record = FindRecord(window);
  // The cast gives null for a window whose widget is no QLabel, which the check below treats like
  // a missing window.
  auto* label = record != nullptr ? qobject_cast<QLabel*>(record->widget) : nullptr;
  const Picture* picture = FindBitmapPicture(bitmap);
  if (label == nullptr || picture == nullptr || picture->normal.isNull()) return false;
  // Drawn at its own size, twice that where dialogs are twice as large; the
  // icon picks the drawing for the screen's density.
  const QSize size = picture->normal.size() * DialogScale();
  const qreal ratio = label->devicePixelRatioF();
  // The size is in logical pixels and the ratio adds the density: a 16 by 16 picture at a dialog
  // scale of 2 takes up 32 by 32, drawn with 48 by 48 device pixels at a ratio of 1.5.
  label->setPixmap(IconFromPicture(*picture).pixmap(size, ratio));
  return true;
}

const ControlClass& StaticControlClass() {
  // Made on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const ControlClass staticClass{kStaticClassName, CreateStatic, StaticProc};
  return staticClass;
}

}  // namespace shell
