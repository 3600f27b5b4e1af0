/*
 * Gives an item view its colours, scrolling and row height in one call. ApplyControlLook installs
 * a delegate that asks TouchRowHeight for the least height whenever a row is measured, so a later
 * font change counts in new measurements.
 */
#include "platform/shell/common_controls_look.h"

#include <QAbstractItemView>
#include <QPalette>
#include <QStyledItemDelegate>
#include <algorithm>

namespace shell {
namespace {

constexpr int kRowPadding = 10;
constexpr int kMinRowHeight = 22;

class TouchRowDelegate : public QStyledItemDelegate {
 public:
  explicit TouchRowDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), view_(view) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Only raises the height: a row whose content needs more than the touch height keeps its own
    // size.
    size.setHeight(std::max(size.height(), TouchRowHeight(*view_)));
    return size;
  }

 private:
  QAbstractItemView* view_;
};

}  // namespace

int TouchRowHeight(const QAbstractItemView& view) {
  // A font 15 high gives 25; one 10 high gives 20, which is raised to 22.
  return std::max(kMinRowHeight, view.fontMetrics().height() + kRowPadding);
}

void ApplyControlLook(QAbstractItemView& view) {
  QPalette palette = view.palette();
  const QColor selection(0x1E, 0x6A, 0xD6);
  // Active and inactive groups are set apart because Qt picks the group by whether the window is
  // active.
  palette.setColor(QPalette::Active, QPalette::Highlight, selection);
  palette.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
  // Without focus the selection stays plain to see, only quieter.
  palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xC9, 0xDC, 0xF7));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(0x10, 0x20, 0x40));
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, QColor(0x1A, 0x1A, 0x1A));
  view.setPalette(palette);
  // setItemDelegate takes no ownership; the view deletes the delegate as its parent.
  view.setItemDelegate(new TouchRowDelegate(&view));
  view.setIconSize(QSize(16, 16));
  // The view opens no editor by itself on a click or key.
  view.setEditTriggers(QAbstractItemView::NoEditTriggers);
  view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  view.setTextElideMode(Qt::ElideRight);
}

}  // namespace shell
