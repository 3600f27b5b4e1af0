// The Qt view of a report-mode list view control. Taps, double taps,
// header taps, holds and keys become the control's own operations, so the
// user's actions notify as the control says; Qt's own selection handling is
// bypassed.
#pragma once

#include <QTimer>
#include <QTreeView>
#include <cstdint>

#include "platform/shell/common_controls_touch.h"
#include "platform/win_types.h"

namespace shell {

class ListControl;

class ListViewWidget : public QTreeView {
 public:
  ListViewWidget(ListControl& control, QWidget* parent);
  void Detach();

  // In viewport coordinates: where the name's text starts in its cell, and
  // a point that lies outside every row.
  QRect LabelRect(const QModelIndex& index) const;
  QPoint PointOutsideRows() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The sideways scroll bar only when the columns are wider than the list
  // itself: not for the few pixels that its frame and vertical scroll bar
  // take from columns that fill it exactly.
  void FitHorizontalScrollBar();
  int RowAt(QPoint point) const;
  void ContextAt(QPoint point);
  void StartDelayedEdit();

  ListControl* control_;
  DWORD style_;
  TapAndHoldDetector hold_;
  QTimer editDelay_;
  std::uint64_t editCandidate_ = 0;
};

}  // namespace shell
