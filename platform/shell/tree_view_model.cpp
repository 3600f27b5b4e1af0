/*
 * Presents the items held by TreeItems to Qt as a one-column tree. An index carries its TreeNode
 * pointer, so NodeOf and IndexOf translate between the two, with the root standing for the invalid
 * index. Removals and resets wrap the change to the items in Qt's begin and end calls, so the view
 * never reads a half-changed tree. The selected node is kept here only to choose which image it
 * shows.
 */
#include "platform/shell/tree_view_model.h"

#include "platform/shell/image_list.h"
#include "platform/shell/window_record.h"

namespace shell {

TreeModel::TreeModel(TreeItems& items) : items_(items) {}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0) return {};
  TreeNode* child = items_.ChildAt(NodeOf(parent), row);
  return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex TreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  return IndexOf(items_.Parent(NodeOf(child)));
}

int TreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  return items_.ChildCount(NodeOf(parent));
}

int TreeModel::columnCount(const QModelIndex&) const { return 1; }

bool TreeModel::hasChildren(const QModelIndex& parent) const {
  if (parent.column() > 0) return false;
  const TreeNode* node = NodeOf(parent);
  // An item can have a button before it has children, so HasButton answers for it; the root is
  // judged by its real child count.
  return items_.IsRoot(node) ? items_.ChildCount(node) > 0 : items_.HasButton(node);
}

QVariant TreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const TreeNode* node = NodeOf(index);
  if (role == Qt::DisplayRole || role == Qt::EditRole) return ToQString(node->text);
  if (role == Qt::DecorationRole) {
    // With image 2 and selectedImage 5, the node shows icon 5 while selected and icon 2 otherwise.
    // If the list yields no icon, the empty QVariant below is returned.
    const int image = node == selected_ ? node->selectedImage : node->image;
    if (const QIcon* icon = ImageListIcon(imageList_, image)) return *icon;
  }
  return {};
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QModelIndex TreeModel::IndexOf(const TreeNode* node) const {
  if (node == nullptr || items_.IsRoot(node)) return {};
  return createIndex(items_.RowOf(node), 0, const_cast<TreeNode*>(node));
}

TreeNode* TreeModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TreeNode*>(index.internalPointer())
                         : const_cast<TreeNode*>(items_.Root());
}

void TreeModel::Remove(TreeNode* node) {
  // Clears the pointer before the node goes, also when the selection lies deeper in the removed
  // subtree.
  if (node == selected_ || items_.IsAncestor(node, selected_)) selected_ = nullptr;
  // The row and the parent index must be read while the node is still in the tree.
  const int row = items_.RowOf(node);
  beginRemoveRows(IndexOf(node->parent), row, row);
  items_.Remove(node);
  endRemoveRows();
}

void TreeModel::RemoveAll() {
  beginResetModel();
  selected_ = nullptr;
  items_.Clear();
  endResetModel();
}

void TreeModel::Changed(const TreeNode* node) {
  const QModelIndex at = IndexOf(node);
  if (at.isValid()) emit dataChanged(at, at);
}

void TreeModel::ButtonChanged(const TreeNode* node) {
  // The view caches whether an item has children; a layout change makes it
  // ask again.
  emit layoutAboutToBeChanged();
  emit layoutChanged();
  Changed(node);
}

void TreeModel::SetImageList(HIMAGELIST list) {
  imageList_ = list;
  if (items_.ChildCount(items_.Root()) > 0) {
    emit layoutAboutToBeChanged();
    emit layoutChanged();
  }
}

void TreeModel::SetSelected(const TreeNode* node) {
  const TreeNode* old = selected_;
  // Stored before the signals, so both items are redrawn with the new choice of image.
  selected_ = node;
  if (old != nullptr) Changed(old);
  if (node != nullptr) Changed(node);
}

}  // namespace shell
