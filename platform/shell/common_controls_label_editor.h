// The line edit of an in-place label edit, laid over an item of a view.
// It only reports how the user ended it; the control decides what follows.
#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>

class QAbstractItemView;

namespace shell {

class LabelEditBox : public QObject {
 public:
  // cancelled: Escape; otherwise Enter or the focus moving away.
  using EndHandler = std::function<void(bool cancelled)>;

  LabelEditBox(QAbstractItemView& view, EndHandler onEnd);
  ~LabelEditBox() override;
  LabelEditBox(const LabelEditBox&) = delete;
  LabelEditBox& operator=(const LabelEditBox&) = delete;

  // rect in the view's viewport coordinates.
  void Open(const QRect& rect, const QString& text);
  void Close();
  bool IsOpen() const { return !edit_.isNull(); }
  QString Text() const;
  QLineEdit* LineEdit() const { return edit_.data(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QAbstractItemView> view_;
  QPointer<QLineEdit> edit_;
  EndHandler onEnd_;
};

}  // namespace shell
