// The tree view control: items, selection, expansion and label editing,
// with the notifications they send to the parent. Messages and the user's
// taps both end up here, so they behave alike.
//
// Every notification may re-enter the control (insert, delete, select,
// expand or destroy it); after each one the control finds its items again
// by handle and gives up when the control itself is gone.
#pragma once

#include <QPointer>
#include <memory>
#include <vector>

#include "platform/shell/common_controls_label_editor.h"
#include "platform/shell/tree_view_items.h"
#include "platform/shell/tree_view_model.h"
#include "platform/shell/window_record.h"

namespace shell {

class TreeViewWidget;

class TreeControl : public ControlData {
 public:
  TreeControl(HWND handle, DWORD style);
  ~TreeControl() override;

  QWidget* CreateWidget(QWidget* parent);
  TreeViewWidget* Widget() const;
  TreeItems& Items() { return items_; }
  TreeModel& Model() { return *model_; }
  DWORD Style() const { return style_; }
  HWND Handle() const { return handle_; }

  // ---- Messages ----
  HTREEITEM InsertItem(const TVINSERTSTRUCTW& insert);
  BOOL DeleteItem(HTREEITEM item);
  BOOL Expand(HTREEITEM item, WPARAM action);
  BOOL SelectItem(HTREEITEM item);  // null clears the selection
  HTREEITEM NextItem(WPARAM relation, HTREEITEM item) const;
  // Scrolls the tree so that the item is the first one shown; FALSE for an
  // unknown item or one inside a collapsed item.
  BOOL ScrollToTop(HTREEITEM item);
  BOOL GetItem(TVITEMW& item) const;
  BOOL SetItem(const TVITEMW& item);
  BOOL GetItemRect(bool textOnly, RECT& rect) const;
  HIMAGELIST SetImageList(HIMAGELIST list);
  HWND EditLabel(HTREEITEM item);
  BOOL EndEditLabelNow(bool cancel);

  // ---- The user's actions (the widget and the scripted user) ----
  // cause: TVC_BYMOUSE or TVC_BYKEYBOARD, reported with selection changes.
  bool ExpandNode(TreeNode* node, WPARAM action, UINT cause);
  bool SelectNode(TreeNode* node, UINT cause);
  void EditNode(TreeNode* node);
  TreeNode* Selected() const { return selected_; }
  bool IsEditing() const { return editing_ != nullptr; }
  HTREEITEM EditedItem() const { return editing_; }
  LabelEditBox& EditBox() { return *editBox_; }

 private:
  // False when the control was destroyed while the parent handled it.
  bool Notify(UINT code, void* record, LRESULT* result = nullptr);
  TVITEMW Describe(const TreeNode* node) const;
  bool Open(TreeNode* node, UINT cause);
  bool Close(TreeNode* node, UINT cause);
  bool Reveal(TreeNode* node);
  bool SelectAndNotify(TreeNode* node, UINT cause);
  bool DeleteNode(TreeNode* node);
  bool DeleteAll();
  void OnEditEnded(bool cancelled);
  bool FinishEdit(bool cancelled);
  void DropEditWithin(const TreeNode* node);
  void ShowSelection();
  void ShowExpanded(const TreeNode* node);
  bool Busy(HTREEITEM item) const;
  bool IsShown(const TreeNode* node) const;

  HWND handle_;
  DWORD style_;
  std::shared_ptr<bool> alive_;
  TreeItems items_;
  std::unique_ptr<TreeModel> model_;
  QPointer<TreeViewWidget> widget_;
  std::unique_ptr<LabelEditBox> editBox_;
  TreeNode* selected_ = nullptr;
  HTREEITEM editing_ = nullptr;
  bool ending_ = false;
  HTREEITEM restartAfterEnd_ = nullptr;
  // Items whose expansion or collapse is being notified: asking again for
  // the same item meanwhile does nothing.
  std::vector<HTREEITEM> busy_;
  HIMAGELIST imageList_ = nullptr;
};

// The tree control behind a window handle; null for any other window.
TreeControl* FindTreeControl(HWND window);

// The built-in class "SysTreeView32".
const ControlClass& TreeViewClass();

}  // namespace shell
