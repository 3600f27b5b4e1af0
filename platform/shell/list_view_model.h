// The rows and columns of a report-mode list view, as a Qt table model.
// Every change goes through here so the view hears of it.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace shell {

struct ListColumn {
  int format = LVCFMT_LEFT;
  int width = 100;
  std::u16string title;
  int subItem = 0;
};

struct ListRow {
  std::uint64_t id = 0;                // stable while the row lives
  std::vector<std::u16string> texts;   // by sub-item
  int image = 0;
  LPARAM param = 0;
  UINT state = 0;                      // LVIS_SELECTED, LVIS_FOCUSED

  const std::u16string& Text(int subItem) const;
  void SetText(int subItem, std::u16string text);
};

class ListModel : public QAbstractTableModel {
 public:
  ListModel() = default;

  int rowCount(const QModelIndex& parent) const override;
  int columnCount(const QModelIndex& parent) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  const std::vector<ListRow>& Rows() const { return rows_; }
  ListRow& Row(int index) { return rows_[static_cast<std::size_t>(index)]; }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  bool HasRow(int index) const { return index >= 0 && index < RowCount(); }
  int IndexOfRow(std::uint64_t id) const;  // -1 when gone

  const std::vector<ListColumn>& Columns() const { return columns_; }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  bool HasColumn(int index) const { return index >= 0 && index < ColumnCount(); }
  ListColumn& Column(int index) { return columns_[static_cast<std::size_t>(index)]; }
  // The column that shows sub-item 0 (the row's name and icon), or -1.
  int NameColumn() const;

  int InsertRow(int index, ListRow row);  // gives the row its id
  void RemoveRow(int index);
  void RemoveAllRows();
  void RowChanged(int index);
  // The same rows in a new order, given by their ids.
  void Reorder(const std::vector<std::uint64_t>& order);

  void InsertColumn(int index, ListColumn column);
  void RemoveColumn(int index);
  void ColumnChanged(int index);

  void SetImageList(HIMAGELIST list);
  HIMAGELIST ImageList() const { return imageList_; }

 private:
  std::vector<ListRow> rows_;
  std::vector<ListColumn> columns_;
  HIMAGELIST imageList_ = nullptr;
  std::uint64_t nextRowId_ = 1;
};

}  // namespace shell
