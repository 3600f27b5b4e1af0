// The Qt item model over a tree view's items. Every structural change goes
// through here so the view hears of it.
#pragma once

#include <QAbstractItemModel>

#include "platform/shell/tree_view_items.h"

namespace shell {

class TreeModel : public QAbstractItemModel {
 public:
  explicit TreeModel(TreeItems& items);

  QModelIndex index(int row, int column, const QModelIndex& parent) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent) const override;
  int columnCount(const QModelIndex& parent) const override;
  bool hasChildren(const QModelIndex& parent) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  QModelIndex IndexOf(const TreeNode* node) const;  // invalid for the root
  TreeNode* NodeOf(const QModelIndex& index) const;  // the root for an invalid index

  // Inserts a child at row; fill completes it before the view hears of it.
  template <typename Fill>
  TreeNode* Insert(TreeNode* parent, int row, Fill&& fill) {
    beginInsertRows(IndexOf(parent), row, row);
    TreeNode* node = items_.Insert(parent, row);
    fill(*node);
    endInsertRows();
    return node;
  }
  void Remove(TreeNode* node);
  void RemoveAll();
  void Changed(const TreeNode* node);
  // The children flag may add or take away the expand button.
  void ButtonChanged(const TreeNode* node);

  void SetImageList(HIMAGELIST list);
  HIMAGELIST ImageList() const { return imageList_; }
  // The selected item shows its selected image.
  void SetSelected(const TreeNode* node);

 private:
  TreeItems& items_;
  HIMAGELIST imageList_ = nullptr;
  const TreeNode* selected_ = nullptr;
};

}  // namespace shell
