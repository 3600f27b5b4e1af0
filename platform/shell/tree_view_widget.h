// The Qt view of a tree view control. It turns taps, holds, double taps and
// keys into the control's own operations, so the user's actions send the
// same notifications as the messages do; Qt's own selection and expansion
// handling is bypassed.
#pragma once

#include <QTimer>
#include <QTreeView>

#include "platform/shell/common_controls_touch.h"
#include "platform/win_types.h"

namespace shell {

class TreeControl;

class TreeViewWidget : public QTreeView {
 public:
  TreeViewWidget(TreeControl& control, QWidget* parent);
  // The control is going away: ignore input from now on.
  void Detach();

  // In viewport coordinates: the expand button's cell, the icon and text,
  // and where the label's text starts.
  QRect ButtonRect(const QModelIndex& index) const;
  QRect ItemRect(const QModelIndex& index) const;
  QRect LabelRect(const QModelIndex& index) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

 private:
  void ContextAt(QPoint point);
  void StartDelayedEdit();
  bool OnButton(const QModelIndex& index, QPoint point) const;

  TreeControl* control_;
  DWORD style_;
  TapAndHoldDetector hold_;
  QTimer editDelay_;
  HTREEITEM editCandidate_ = nullptr;
};

}  // namespace shell
