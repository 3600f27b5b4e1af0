// Internal to the shell: the bar at the top of the device screen with the
// active window's title and, for dialogs that ask for it, an OK button.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace shell {

class NavigationBar : public QWidget {
 public:
  explicit NavigationBar(QWidget* parent);

  void Show(const QString& title, bool withOk);
  QString Title() const;
  bool HasOk() const;
  // The OK button as a tap would press it.
  void PressOk();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* title_;
  QPushButton* ok_;
};

}  // namespace shell
