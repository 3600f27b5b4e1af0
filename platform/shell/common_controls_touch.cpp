/*
 * Recognises a long press with a single-shot timer and passes context requests on to a control's
 * parent. Press starts the timer, Move and Release can stop it, and if it runs out the callback
 * gets the point where the press began.
 */
#include "platform/shell/common_controls_touch.h"

#include <QApplication>
#include <algorithm>

#include "platform/shell/window_record.h"

namespace shell {

TapAndHoldDetector::TapAndHoldDetector(std::function<void(QPoint)> onHold, QObject* parent)
    : QObject(parent), onHold_(std::move(onHold)) {
  timer_.setSingleShot(true);
  timer_.setInterval(kHoldMilliseconds);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] {
    fired_ = true;
    if (onHold_) onHold_(start_);
  });
}

void TapAndHoldDetector::Press(QPoint point) {
  start_ = point;
  // Cleared only by the next press, so Fired still tells after the release whether that press was
  // a hold.
  fired_ = false;
  timer_.start();
}

void TapAndHoldDetector::Move(QPoint point) {
  if (timer_.isActive() &&
      (point - start_).manhattanLength() > QApplication::startDragDistance()) {
    timer_.stop();
  }
}

void TapAndHoldDetector::Release() { timer_.stop(); }

void SendContextRequest(HWND control, QPoint pointInControl) {
  WindowRecord* record = FindRecord(control);
  if (record == nullptr || record->parent == nullptr) return;
  const QPoint inParent = record->rect.topLeft() + pointInControl;
  // Kept within 0 to 32767, so that a receiver reading the WORD as a signed short never sees a
  // negative coordinate.
  const WORD x = static_cast<WORD>(std::clamp(inParent.x(), 0, 0x7FFF));
  const WORD y = static_cast<WORD>(std::clamp(inParent.y(), 0, 0x7FFF));
  SendMessageW(record->parent, WM_RBUTTONDOWN, 0, MAKELPARAM(x, y));
}

}  // namespace shell
