#include "platform/shell/list_view_model.h"

#include <unordered_map>

#include "platform/shell/image_list.h"
#include "platform/shell/window_record.h"

namespace shell {

const std::u16string& ListRow::Text(int subItem) const {
  static const std::u16string empty;
  if (subItem < 0 || static_cast<std::size_t>(subItem) >= texts.size()) return empty;
  return texts[static_cast<std::size_t>(subItem)];
}

void ListRow::SetText(int subItem, std::u16string text) {
  if (subItem < 0) return;
  if (static_cast<std::size_t>(subItem) >= texts.size()) {
    texts.resize(static_cast<std::size_t>(subItem) + 1);
  }
  texts[static_cast<std::size_t>(subItem)] = std::move(text);
}

int ListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : RowCount();
}

int ListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount();
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !HasRow(index.row()) || !HasColumn(index.column())) return {};
  const ListRow& row = rows_[static_cast<std::size_t>(index.row())];
  const ListColumn& column = columns_[static_cast<std::size_t>(index.column())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return ToQString(row.Text(column.subItem));
    case Qt::DecorationRole:
      if (column.subItem == 0) {
        if (const QIcon* icon = ImageListIcon(imageList_, row.image)) return *icon;
      }
      return {};
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(
          Qt::Alignment((column.format & LVCFMT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft) |
          Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || !HasColumn(section)) return {};
  const ListColumn& column = columns_[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole) return ToQString(column.title);
  if (role == Qt::TextAlignmentRole) {
    return QVariant::fromValue(
        Qt::Alignment((column.format & LVCFMT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft) |
        Qt::AlignVCenter);
  }
  return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

int ListModel::IndexOfRow(std::uint64_t id) const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

int ListModel::NameColumn() const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].subItem == 0) return static_cast<int>(i);
  }
  return -1;
}

int ListModel::InsertRow(int index, ListRow row) {
  row.id = nextRowId_++;
  beginInsertRows({}, index, index);
  rows_.insert(rows_.begin() + index, std::move(row));
  endInsertRows();
  return index;
}

void ListModel::RemoveRow(int index) {
  beginRemoveRows({}, index, index);
  rows_.erase(rows_.begin() + index);
  endRemoveRows();
}

void ListModel::RemoveAllRows() {
  if (rows_.empty()) return;
  // Removing rows, not resetting: a reset would forget the column widths.
  beginRemoveRows({}, 0, RowCount() - 1);
  rows_.clear();
  endRemoveRows();
}

void ListModel::RowChanged(int index) {
  if (!HasRow(index) || columns_.empty()) return;
  emit dataChanged(this->index(index, 0), this->index(index, ColumnCount() - 1));
}

void ListModel::Reorder(const std::vector<std::uint64_t>& order) {
  if (order.size() != rows_.size()) return;
  std::unordered_map<std::uint64_t, int> oldIndex;
  for (std::size_t i = 0; i < rows_.size(); ++i) oldIndex[rows_[i].id] = static_cast<int>(i);
  std::vector<ListRow> sorted;
  sorted.reserve(rows_.size());
  std::vector<int> newIndexOfOld(rows_.size(), 0);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const auto found = oldIndex.find(order[i]);
    if (found == oldIndex.end()) return;  // not the same rows: leave them be
    newIndexOfOld[static_cast<std::size_t>(found->second)] = static_cast<int>(i);
    sorted.push_back(rows_[static_cast<std::size_t>(found->second)]);
  }
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  rows_ = std::move(sorted);
  // Persistent indexes (the view's current item) follow their rows.
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& index : before) {
    after.push_back(this->index(newIndexOfOld[static_cast<std::size_t>(index.row())],
                                index.column()));
  }
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListModel::InsertColumn(int index, ListColumn column) {
  beginInsertColumns({}, index, index);
  columns_.insert(columns_.begin() + index, std::move(column));
  endInsertColumns();
}

void ListModel::RemoveColumn(int index) {
  beginRemoveColumns({}, index, index);
  columns_.erase(columns_.begin() + index);
  endRemoveColumns();
}

void ListModel::ColumnChanged(int index) {
  emit headerDataChanged(Qt::Horizontal, index, index);
  if (!rows_.empty()) emit dataChanged(this->index(0, index), this->index(RowCount() - 1, index));
}

void ListModel::SetImageList(HIMAGELIST list) {
  imageList_ = list;
  const int nameColumn = NameColumn();
  if (!rows_.empty() && nameColumn >= 0) {
    emit dataChanged(index(0, nameColumn), index(RowCount() - 1, nameColumn));
  }
}

}  // namespace shell
