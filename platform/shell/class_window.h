// Internal to the shell: the widget of a window of a class the application
// registered (and of dialogs): paints the class background and turns the
// user's input into the window's messages.
#pragma once

#include <QWidget>

namespace shell {

class ClassWindow : public QWidget {
 public:
  explicit ClassWindow(QWidget* parent);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
};

// Sends WM_RBUTTONDOWN for a press held at point (client coordinates of
// the window behind widget).
void SendHoldToWindow(QWidget* widget, const QPoint& point);

}  // namespace shell
