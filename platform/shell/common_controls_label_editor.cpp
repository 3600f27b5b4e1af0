#include "platform/shell/common_controls_label_editor.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <algorithm>

namespace shell {
namespace {

constexpr int kEditorMinWidth = 96;
constexpr int kEditorSlack = 32;  // room to type beyond the current text

}  // namespace

LabelEditBox::LabelEditBox(QAbstractItemView& view, EndHandler onEnd)
    : view_(&view), onEnd_(std::move(onEnd)) {}

LabelEditBox::~LabelEditBox() { Close(); }

void LabelEditBox::Open(const QRect& rect, const QString& text) {
  Close();
  if (view_.isNull()) return;
  QWidget* viewport = view_->viewport();
  auto* edit = new QLineEdit(viewport);
  edit->setText(text);
  edit->setFrame(true);
  const int wanted = edit->fontMetrics().horizontalAdvance(text) + kEditorSlack;
  const int room = std::max(kEditorMinWidth, viewport->width() - rect.left());
  edit->setGeometry(rect.left(), rect.top(), std::clamp(wanted, kEditorMinWidth, room),
                    rect.height());
  edit->selectAll();
  edit->installEventFilter(this);
  edit_ = edit;
  edit->show();
  edit->setFocus(Qt::OtherFocusReason);
}

void LabelEditBox::Close() {
  if (edit_.isNull()) return;
  QLineEdit* edit = edit_.data();
  edit_.clear();
  // Focus goes back to the view unless the user took it elsewhere.
  const bool hadFocus = edit->hasFocus();
  edit->removeEventFilter(this);
  edit->hide();
  // Closing may happen inside the edit's own event handling.
  edit->deleteLater();
  if (hadFocus && !view_.isNull() && view_->isVisible()) view_->setFocus(Qt::OtherFocusReason);
}

QString LabelEditBox::Text() const { return edit_.isNull() ? QString() : edit_->text(); }

bool LabelEditBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_.data()) return false;
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
      if (onEnd_) onEnd_(key == Qt::Key_Escape);
      return true;
    }
  } else if (event->type() == QEvent::FocusOut) {
    // A popup (the input panel, a menu) taking focus for a moment does not
    // end the edit.
    if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && onEnd_) {
      onEnd_(false);
    }
  }
  return false;
}

}  // namespace shell
