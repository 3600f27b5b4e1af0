// The report-mode list view control: columns, rows, selection, sorting and
// label editing, with the notifications they send to the parent. Messages
// change the list silently; the user's taps, double taps, header taps and
// edits notify, and both end up here.
//
// Every notification may re-enter the control; rows are found again by
// their ids afterwards, and nothing more is done once the control is gone.
#pragma once

#include <QPoint>
#include <QPointer>
#include <memory>
#include <vector>

#include "platform/shell/common_controls_label_editor.h"
#include "platform/shell/list_view_model.h"
#include "platform/shell/window_record.h"

namespace shell {

class ListViewWidget;

// The row states the list keeps.
constexpr UINT kListRowStates = LVIS_SELECTED | LVIS_FOCUSED;

class ListControl : public ControlData {
 public:
  ListControl(HWND handle, DWORD style);
  ~ListControl() override;

  QWidget* CreateWidget(QWidget* parent);
  ListViewWidget* Widget() const;
  ListModel& Model() { return *model_; }
  DWORD Style() const { return style_; }
  HWND Handle() const { return handle_; }
  bool MultipleSelection() const { return (style_ & LVS_SINGLESEL) == 0; }

  // ---- Messages ----
  int InsertColumn(int index, const LVCOLUMNW& column);
  BOOL DeleteColumn(int index);
  int ColumnWidth(int index) const;
  BOOL GetColumn(int index, LVCOLUMNW& column) const;
  int InsertItem(const LVITEMW& item);
  BOOL SetItem(const LVITEMW& item);
  BOOL SetItemText(int index, const LVITEMW& item);
  int GetItemText(int index, LVITEMW& item) const;
  BOOL GetItem(LVITEMW& item) const;
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  UINT ItemState(int index, UINT mask) const;
  BOOL SetItemState(int index, const LVITEMW& item);
  int NextItem(int start, LPARAM flags) const;
  BOOL ItemRect(int index, RECT& rect) const;
  BOOL EnsureVisible(int index);
  BOOL Update(int index);
  BOOL SortItems(LPARAM sortParameter, PFNLVCOMPARE compare);
  HIMAGELIST SetImageList(WPARAM which, HIMAGELIST list);
  HWND EditLabel(int index);

  // ---- The user's actions (the widget and the scripted user) ----
  enum class TapKind { Only, Toggle, Range };
  // row -1: outside every row. column -1: outside every column.
  void Tap(int row, int column, QPoint point, TapKind kind);
  void DoubleTap(int row, int column, QPoint point);
  void MoveFocusTo(int row);  // the keyboard: selects only that row
  void ColumnClicked(int column);
  // The user dragged a column's edge.
  void ColumnResized(int column, int width);
  void FocusGained();
  void ContextAt(int row, QPoint pointInControl);
  void EditRow(int row);
  int FocusedRow() const;
  bool IsEditing() const { return editing_ != 0; }
  std::uint64_t EditedRowId() const { return editing_; }
  LabelEditBox& EditBox() { return *editBox_; }

 private:
  struct StateChange {
    std::uint64_t id;
    UINT oldState;
    UINT newState;
  };
  bool Notify(UINT code, void* record, LRESULT* result = nullptr);
  NMLISTVIEW ActionRecord(int row, int column, QPoint point) const;
  // Gives every row the state wanted(row index); the parent hears of each change.
  template <typename Wanted>
  bool ChangeStatesByUser(Wanted wanted);
  void SetStateSilently(int index, UINT mask, UINT state);
  void ShowSelection();
  void ApplyColumnWidths();
  int SubItemOfColumn(int column) const;
  void OnEditEnded(bool cancelled);
  bool FinishEdit(bool cancelled);
  void DropEditOf(std::uint64_t id);

  HWND handle_;
  DWORD style_;
  std::shared_ptr<bool> alive_;
  std::unique_ptr<ListModel> model_;
  QPointer<ListViewWidget> widget_;
  std::unique_ptr<LabelEditBox> editBox_;
  HIMAGELIST smallImages_ = nullptr;
  HIMAGELIST normalImages_ = nullptr;
  std::uint64_t anchor_ = 0;  // where a range selection starts
  std::uint64_t editing_ = 0;
  bool ending_ = false;
  std::uint64_t restartAfterEnd_ = 0;
  bool sorting_ = false;
  bool focusFromEditor_ = false;
  bool changingColumns_ = false;
};

// The list control behind a window handle; null for any other window.
ListControl* FindListControl(HWND window);

// The built-in class "SysListView32".
const ControlClass& ListViewClass();

}  // namespace shell
