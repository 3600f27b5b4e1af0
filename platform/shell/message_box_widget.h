// Internal to the shell: the look of a message box: a small frame centred
// on the dimmed device screen, with its caption, icon, text and buttons.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

namespace shell {

struct MessageBoxButton {
  int id;
  QString label;
};

class MessageBoxWidget : public QWidget {
 public:
  explicit MessageBoxWidget(QWidget* parent);

  // Builds the box: icon is the MB_ICON* kind (0: none); escapeId the
  // button that Escape presses (0: none); answer receives the pressed id.
  void Fill(const QString& caption, const QString& text, unsigned icon,
            const std::vector<MessageBoxButton>& buttons, int escapeId,
            std::function<void(int)> answer);

  // Presses the button with the id; false when the box has none.
  bool Press(int id);

  // The text as it is laid out, one entry per line on the screen.
  QStringList ShownLines() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Arrange();

  QFrame* frame_ = nullptr;
  QTextEdit* text_ = nullptr;
  QWidget* icon_ = nullptr;
  std::vector<std::pair<int, QPushButton*>> buttons_;
  int escapeId_ = 0;
};

}  // namespace shell
