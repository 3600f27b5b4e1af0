// The columns of a report-mode list view: titles, formats, widths and order.
#include <QHeaderView>
#include <algorithm>

#include "platform/shell/list_view_control.h"
#include "platform/shell/list_view_widget.h"

namespace shell {
namespace {

std::u16string TextOf(const WCHAR* text) {
  return text ? std::u16string(text) : std::u16string();
}

// Resets a flag when the scope ends.
class FlagScope {
 public:
  // The flag is cleared at the end, not put back to its earlier value, so scopes over the same
  // flag must not nest: the inner one would clear it too soon. InsertColumn closes its first scope
  // before ApplyColumnWidths opens another.
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// ---- Columns ----------------------------------------------------------------------------

int ListControl::InsertColumn(int index, const LVCOLUMNW& source) {
  // With 3 columns, an index of 10 becomes 3 and appends, and -1 becomes 0.
  const int at = std::clamp(index, 0, model_->ColumnCount());
  ListColumn column;
  if (source.mask & LVCF_FMT) column.format = source.fmt;
  if (source.mask & LVCF_WIDTH) column.width = std::max(0, source.cx);
  if (source.mask & LVCF_TEXT) column.title = TextOf(source.pszText);
  // A column that names no sub-item takes its insertion position as the number.
  column.subItem = (source.mask & LVCF_SUBITEM) ? std::max(0, source.iSubItem) : at;
  {
    // While this is set ColumnResized ignores its calls, so size changes caused by the insertion
    // are not stored as the user's widths.
    FlagScope changing(changingColumns_);
    model_->InsertColumn(at, std::move(column));
  }
  ApplyColumnWidths();
  if ((source.mask & LVCF_ORDER) && !widget_.isNull()) {
    QHeaderView* header = widget_->header();
    const int order = std::clamp(source.iOrder, 0, model_->ColumnCount() - 1);
    FlagScope changing(changingColumns_);
    // moveSection works with visual positions while at is a logical index, hence the conversion.
    // The move changes where the column is shown, not its index in the model.
    header->moveSection(header->visualIndex(at), order);
  }
  return at;
}

BOOL ListControl::DeleteColumn(int index) {
  if (!model_->HasColumn(index)) return FALSE;
  {
    FlagScope changing(changingColumns_);
    model_->RemoveColumn(index);
  }
  ApplyColumnWidths();
  return TRUE;
}

int ListControl::ColumnWidth(int index) const {
  return model_->HasColumn(index) ? model_->Columns()[static_cast<std::size_t>(index)].width : 0;
}

BOOL ListControl::GetColumn(int index, LVCOLUMNW& column) const {
  if (!model_->HasColumn(index)) return FALSE;
  const ListColumn& source = model_->Columns()[static_cast<std::size_t>(index)];
  if (column.mask & LVCF_FMT) column.fmt = source.format;
  if (column.mask & LVCF_WIDTH) column.cx = source.width;
  if (column.mask & LVCF_TEXT) CopyToBuffer(source.title, column.pszText, column.cchTextMax);
  if (column.mask & LVCF_SUBITEM) column.iSubItem = source.subItem;
  if (column.mask & LVCF_ORDER) {
    // Without a widget there is no header to ask, so the index stands in for the order.
    column.iOrder = widget_.isNull() ? index : widget_->header()->visualIndex(index);
  }
  return TRUE;
}

void ListControl::ApplyColumnWidths() {
  if (widget_.isNull()) return;
  FlagScope changing(changingColumns_);
  QHeaderView* header = widget_->header();
  for (int i = 0; i < model_->ColumnCount(); ++i) {
    // The model's widths are pushed to the header here; ColumnResized carries the user's changes
    // the other way.
    header->resizeSection(i, model_->Columns()[static_cast<std::size_t>(i)].width);
  }
}

void ListControl::ColumnResized(int column, int width) {
  if (changingColumns_ || !model_->HasColumn(column)) return;
  model_->Column(column).width = width;
}

}  // namespace shell
