/*
 * Draws the contents of a message box: a dimmed layer with a centred frame holding title, icon,
 * text and buttons. Fill builds the child widgets once and has to run before ShownLines, which
 * reads the text widget. Arrange then works out the sizes, and does so again on each show and
 * resize. Taps, keys and Press all end in a button's click, which passes that button's id to the
 * callback given to Fill.
 */
#include "platform/shell/message_box_widget.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/dialogs.h"
#include "platform/shell/screen_style.h"

namespace shell {
namespace {

// A zero-width space: where a line may break without a blank.
constexpr QChar kBreakOpportunity(0x200B);

// Paths wrap after their backslashes instead of inside a key's name.
QString WithBreaksAfterBackslashes(const QString& text) {
  QString shown = text;
  shown.replace(QStringLiteral("\\"), QStringLiteral("\\") + kBreakOpportunity);
  return shown;
}

constexpr int kIconSize = 32;
constexpr int kScreenMargin = 16;
constexpr int kMinBoxWidth = 150;
constexpr int kMaxBoxWidth = 320;
constexpr int kButtonHeight = 26;

// Paints the icon without image files. An exclamation gets a triangle; every other kind gets a
// circle with a sign, and a kind not singled out below is shown as information.
class IconWidget : public QWidget {
 public:
  IconWidget(QWidget* parent, unsigned kind) : QWidget(parent), kind_(kind) {
    setFixedSize(kIconSize, kIconSize);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel in from each edge, a 30 by 30 area, so the smoothed outline is not cut off at the
    // widget's border.
    const QRectF area(1, 1, kIconSize - 2, kIconSize - 2);
    QFont mark = SansFont(20, true);
    painter.setFont(mark);
    if (kind_ == MB_ICONEXCLAMATION) {
      QPainterPath triangle;
      triangle.moveTo(area.center().x(), area.top() + 1);
      triangle.lineTo(area.right(), area.bottom() - 1);
      triangle.lineTo(area.left(), area.bottom() - 1);
      triangle.closeSubpath();
      painter.fillPath(triangle, QColor(0xf2, 0xb0, 0x1e));
      painter.setPen(QColor(0x1d, 0x2b, 0x3a));
      // Lowering only the top edge by 6 moves the centre down by 3, into the wider part of the
      // triangle.
      painter.drawText(area.adjusted(0, 6, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
      return;
    }
    // The information look is the default; a question changes only the sign and keeps this colour.
    QColor fill = kAccentColor;
    QString sign = QStringLiteral("i");
    if (kind_ == MB_ICONERROR) {
      fill = QColor(0xd6, 0x45, 0x41);
      sign = QStringLiteral("\u00D7");
    } else if (kind_ == MB_ICONQUESTION) {
      sign = QStringLiteral("?");
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(area);
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignCenter, sign);
  }

 private:
  unsigned kind_;
};

}  // namespace

MessageBoxWidget::MessageBoxWidget(QWidget* parent) : QWidget(parent) {
  // The layer itself takes the keyboard. The text and the buttons refuse focus, so Enter and
  // Escape arrive in keyPressEvent.
  setFocusPolicy(Qt::StrongFocus);
}

void MessageBoxWidget::Fill(const QString& caption, const QString& text, unsigned icon,
                            const std::vector<MessageBoxButton>& buttons, int escapeId,
                            std::function<void(int)> answer) {
  // 0 means that Escape has no button to press.
  escapeId_ = escapeId;
  frame_ = new QFrame(this);
  text_ = new QTextEdit(frame_);
  frame_->setObjectName(QStringLiteral("messageBox"));
  frame_->setStyleSheet(QStringLiteral(
      "#messageBox { background: #ffffff; border: 1px solid #8d99a6; border-radius: 6px; }"));
  auto* shadow = new QGraphicsDropShadowEffect(frame_);
  shadow->setBlurRadius(18);
  shadow->setOffset(0, 3);
  shadow->setColor(QColor(0, 0, 0, 110));
  frame_->setGraphicsEffect(shadow);

  auto* column = new QVBoxLayout(frame_);
  column->setContentsMargins(12, 9, 12, 10);
  column->setSpacing(8);
  auto* title = new QLabel(caption, frame_);
  // The caption comes from the caller, and a label would otherwise guess whether it is rich text
  // and might swallow parts that look like tags.
  title->setTextFormat(Qt::PlainText);
  title->setFont(SansFont(13, true));
  title->setStyleSheet(QStringLiteral("color: #1d2b3a;"));
  title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  column->addWidget(title);
  auto* line = new QFrame(frame_);
  line->setFixedHeight(1);
  line->setStyleSheet(QStringLiteral("background: #d5dbe1;"));
  column->addWidget(line);

  auto* body = new QHBoxLayout();
  body->setSpacing(10);
  // Without an icon, icon_ stays unset and Arrange gives its room to the text.
  if (icon != 0) {
    icon_ = new IconWidget(frame_, icon);
    body->addWidget(icon_, 0, Qt::AlignTop);
  }
  text_->setReadOnly(true);
  text_->setFrameShape(QFrame::NoFrame);
  text_->setFocusPolicy(Qt::NoFocus);
  text_->setFont(SansFont(12));
  text_->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: #1d2b3a; }"));
  // Long paths have no blanks: they wrap after a backslash, or anywhere
  // rather than widen the box.
  text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text_->document()->setDocumentMargin(2);
  // The document now holds extra invisible characters, which ShownLines has to take out again.
  // setPlainText also keeps markup in the message from being interpreted.
  text_->setPlainText(WithBreaksAfterBackslashes(text));
  body->addWidget(text_, 1);
  column->addLayout(body);

  auto* row = new QHBoxLayout();
  row->setSpacing(8);
  // This stretch and the one after the buttons share the spare width, which centres the row.
  row->addStretch(1);
  for (const MessageBoxButton& button : buttons) {
    auto* push = new QPushButton(button.label, frame_);
    push->setFont(SansFont(12));
    push->setFixedHeight(kButtonHeight);
    push->setMinimumWidth(64);
    push->setFocusPolicy(Qt::NoFocus);
    push->setStyleSheet(QStringLiteral(
        "QPushButton { background: #f4f6f8; color: #1d2b3a; border: 1px solid #8d99a6;"
        " border-radius: 4px; padding: 0 10px; }"
        "QPushButton:pressed { background: #d9e1ea; }"));
    const int id = button.id;
    // Each button keeps its own copy of the callback and its id, so neither depends on Fill's
    // arguments after it returns. With push as the context, the connection ends with the button.
    QObject::connect(push, &QPushButton::clicked, push, [answer, id] { answer(id); });
    row->addWidget(push);
    // Kept in display order, because Enter presses the front entry.
    buttons_.emplace_back(id, push);
  }
  if (!buttons_.empty()) {
    // The first button is the default: Enter presses it.
    buttons_.front().second->setStyleSheet(QStringLiteral(
        "QPushButton { background: #3a7bd5; color: #ffffff; border: 1px solid #2a5ea8;"
        " border-radius: 4px; padding: 0 10px; }"
        "QPushButton:pressed { background: #2a5ea8; }"));
  }
  row->addStretch(1);
  column->addLayout(row);
  Arrange();
}

QStringList MessageBoxWidget::ShownLines() const {
  QStringList lines;
  // A block is one paragraph of the message, and its layout holds the lines it was wrapped into.
  // The result therefore follows the width last set by Arrange, and includes lines that are
  // scrolled out of view.
  for (QTextBlock block = text_->document()->begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    if (layout == nullptr) continue;
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      QString shown = block.text().mid(line.textStart(), line.textLength());
      lines << shown.remove(kBreakOpportunity);
    }
  }
  return lines;
}

bool MessageBoxWidget::Press(int id) {
  for (auto& [buttonId, button] : buttons_) {
    if (buttonId == id) {
      // Uses click() so that the connected callback runs just as for a tap.
      button->click();
      return true;
    }
  }
  return false;
}

void MessageBoxWidget::Arrange() {
  // A resize can come before Fill, when there is nothing to arrange yet.
  if (frame_ == nullptr) return;
  // Polishing applies the style sheets and fonts first; measuring before that could use the wrong
  // font.
  frame_->ensurePolished();
  text_->ensurePolished();
  // A layer 240 wide gives 240 - 32 = 208. One of 480 gives 448, cut to 320, and one of 160 gives
  // 128, raised to 150.
  const int boxWidth = std::clamp(width() - 2 * kScreenMargin, kMinBoxWidth, kMaxBoxWidth);
  QMargins margins = frame_->layout()->contentsMargins();
  // In a box of 208 the side margins of 12 leave 184 for the text, or 142 beside an icon with its
  // gap of 10.
  const int textWidth = boxWidth - margins.left() - margins.right() -
                        (icon_ != nullptr ? kIconSize + 10 : 0);
  QTextDocument* document = text_->document();
  document->setDefaultFont(text_->font());
  // The width has to be set before the height is read, since it decides how many lines the text
  // wraps into.
  document->setTextWidth(std::max(20, textWidth - 4));
  // Rounds to the nearest pixel and adds 2: a height of 40.6 becomes 43.
  const int wanted = static_cast<int>(document->size().height() + 0.5) + 2;
  // Very long texts scroll inside the box, which stays on the screen.
  const int room = std::max(kIconSize, height() - 2 * kScreenMargin - 110);
  // As high as the text needs, up to room, but never lower than the icon beside it.
  text_->setFixedSize(std::max(20, textWidth),
                      std::max(icon_ != nullptr ? kIconSize : 0, std::min(wanted, room)));
  text_->setVerticalScrollBarPolicy(wanted > room ? Qt::ScrollBarAsNeeded
                                                  : Qt::ScrollBarAlwaysOff);
  // The layout has to take in the new text size before sizeHint is asked, or the frame would get
  // its height from the old one.
  frame_->layout()->activate();
  frame_->setFixedSize(boxWidth, frame_->layout()->sizeHint().height());
  // Centred, but never above the top edge: a frame taller than the layer starts at 0, so its title
  // stays visible.
  frame_->move((width() - frame_->width()) / 2, std::max(0, (height() - frame_->height()) / 2));
}

void MessageBoxWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The fill is partly transparent, so the screen beneath shows through darkened.
  painter.fillRect(rect(), QColor(0x10, 0x18, 0x20, 120));
}

void MessageBoxWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Arrange();  // fonts and styles are final now
}

void MessageBoxWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Arrange();
}

void MessageBoxWidget::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !buttons_.empty()) {
    buttons_.front().second->click();
  } else if (event->key() == Qt::Key_Escape && escapeId_ != 0) {
    Press(escapeId_);
  } else {
    QWidget::keyPressEvent(event);
  }
}

void MessageBoxWidget::mousePressEvent(QMouseEvent* event) {
  // Taps beside the box reach nothing beneath it.
  event->accept();
}

}  // namespace shell
