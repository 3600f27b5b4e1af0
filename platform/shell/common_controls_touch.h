// Touch gestures shared by the tree and list views: tap-and-hold, and the
// context request it (or a right-click) sends to the control's parent.
#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <functional>

#include "platform/win_types.h"

namespace shell {

// Fires after the finger has rested on one spot for the hold time.
class TapAndHoldDetector : public QObject {
 public:
  static constexpr int kHoldMilliseconds = 600;

  explicit TapAndHoldDetector(std::function<void(QPoint)> onHold, QObject* parent = nullptr);
  void Press(QPoint point);
  // Moving further than a drag starts cancels the hold.
  void Move(QPoint point);
  void Release();
  bool Fired() const { return fired_; }

 private:
  std::function<void(QPoint)> onHold_;
  QTimer timer_;
  QPoint start_;
  bool fired_ = false;
};

// Sends WM_RBUTTONDOWN to the control's parent with the point (in the
// control's own coordinates) turned into the parent's client coordinates.
void SendContextRequest(HWND control, QPoint pointInControl);

}  // namespace shell
