/*
 * Turns held presses, right clicks and dialog keys into messages for the window behind the widget.
 * A hold can arrive as a context menu event or as a finished gesture, and both go through
 * SendHoldToWindow, which looks up the record and sends WM_RBUTTONDOWN. Dialog keys become
 * WM_COMMAND, and other keys and events go on to QWidget.
 */
#include "platform/shell/class_window.h"

#include <QContextMenuEvent>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QTapAndHoldGesture>

#include "platform/dialogs.h"
#include "platform/shell/window_record.h"

namespace shell {

ClassWindow::ClassWindow(QWidget* parent) : QWidget(parent) {
  // A plain QWidget child paints no background of its own; without this the white set below would
  // not show.
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  grabGesture(Qt::TapAndHoldGesture);
}

void SendHoldToWindow(QWidget* widget, const QPoint& point) {
  WindowRecord* record = RecordOfWidget(widget);
  if (record == nullptr) return;
  // The widget may be a part of the window's own widget, so the point is moved into that widget's
  // coordinates first.
  const QPoint client = record->widget ? record->widget->mapFrom(widget, point) : point;
  // Negative coordinates are raised to 0, since a WORD would wrap them: -3 would arrive as 65533.
  SendMessageW(record->handle, WM_RBUTTONDOWN, 0,
               MAKELPARAM(static_cast<WORD>(qMax(0, client.x())),
                          static_cast<WORD>(qMax(0, client.y()))));
}

void ClassWindow::contextMenuEvent(QContextMenuEvent* event) {
  SendHoldToWindow(this, event->pos());
  // An accepted event does not go on to the parent widget, which could report the same press
  // again.
  event->accept();
}

void ClassWindow::keyPressEvent(QKeyEvent* event) {
  // In a dialog, Enter confirms and Escape cancels, as the dialog manager
  // does; keys its fields use never get here.
  WindowRecord* record = RecordOfWidget(this);
  if (record != nullptr && record->isDialog && record->widget == this) {
    int id = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) id = IDOK;
    if (event->key() == Qt::Key_Escape) id = IDCANCEL;
    if (id != 0) {
      event->accept();
      SendMessageW(record->handle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

bool ClassWindow::event(QEvent* event) {
  if (event->type() == QEvent::Gesture) {
    auto* gestures = static_cast<QGestureEvent*>(event);
    if (auto* hold = static_cast<QTapAndHoldGesture*>(gestures->gesture(Qt::TapAndHoldGesture))) {
      // A gesture is delivered in several states; acting on the finished one alone sends one
      // message for one hold.
      if (hold->state() == Qt::GestureFinished) {
        SendHoldToWindow(this, mapFromGlobal(hold->position().toPoint()));
      }
      gestures->accept(hold);
      return true;
    }
  }
  return QWidget::event(event);
}

}  // namespace shell
