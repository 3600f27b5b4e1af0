/*
 * Shows a shortened title and an optional OK button. Show keeps the full title in a property and
 * puts the elided text in the label; a resize reads the full title back and calls Show again, so
 * the text grows when room returns. A click on OK is sent, not posted, to the active window, so
 * its handler runs inside the click.
 */
#include "platform/shell/navigation_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "platform/dialogs.h"
#include "platform/shell/device_screen.h"
#include "platform/shell/screen_style.h"

namespace shell {

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent), title_(new QLabel(this)), ok_(new QPushButton(QStringLiteral("OK"), this)) {
  setObjectName(QStringLiteral("navigationBar"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 0, 3, 0);
  layout->setSpacing(6);
  title_->setFont(ChromeFont(true));
  title_->setStyleSheet(QStringLiteral("color: #ffffff; background: transparent;"));
  title_->setTextFormat(Qt::PlainText);
  // Lets the layout shrink the label below the width of its text, so a long title cannot push the
  // button out.
  title_->setMinimumWidth(1);
  ok_->setFont(ChromeFont(true));
  ok_->setFocusPolicy(Qt::NoFocus);
  ok_->setCursor(Qt::PointingHandCursor);
  ok_->setFixedHeight(kNavigationBarHeight - 6);
  ok_->setMinimumWidth(40);
  ok_->setStyleSheet(QStringLiteral(
      "QPushButton { color: #ffffff; background: #3a7bd5; border: none;"
      " border-radius: 10px; padding: 0 10px; }"
      "QPushButton:pressed { background: #2a5ea8; }"));
  ok_->hide();
  layout->addWidget(title_, 1);
  layout->addWidget(ok_, 0);
  QObject::connect(ok_, &QPushButton::clicked, [] {
    HWND active = ActiveWindow();
    if (active != nullptr) SendMessageW(active, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
}

void NavigationBar::Show(const QString& title, bool withOk) {
  // The title leaves 70 pixels free with the button and 16 without: a bar 240 wide gives it 170 or
  // 224. qMax keeps the width positive on a very narrow bar.
  title_->setText(title_->fontMetrics().elidedText(title, Qt::ElideRight,
                                                   qMax(1, width() - (withOk ? 70 : 16))));
  title_->setToolTip(title);
  setProperty("fullTitle", title);
  ok_->setVisible(withOk);
}

QString NavigationBar::Title() const { return property("fullTitle").toString(); }

// isHidden looks at the button's own state. isVisible would also be false while a parent is
// hidden, and a resize at that time would then drop the button.
bool NavigationBar::HasOk() const { return !ok_->isHidden(); }

void NavigationBar::PressOk() {
  if (HasOk()) ok_->click();
}

void NavigationBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kNavigationBarColor);
}

void NavigationBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Show(Title(), HasOk());
}

}  // namespace shell
