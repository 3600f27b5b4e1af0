#include "platform/shell/tree_view_control.h"

#include <QTimer>
#include <algorithm>
#include <cstring>

#include "platform/shell/tree_view_widget.h"

namespace shell {
namespace {

constexpr UINT kDescribedMask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;

std::u16string TextOf(const WCHAR* text) {
  return text ? std::u16string(text) : std::u16string();
}

// Marks an item busy for the duration of a scope.
class BusyScope {
 public:
  BusyScope(std::vector<HTREEITEM>& busy, HTREEITEM item) : busy_(busy), item_(item) {
    busy_.push_back(item_);
  }
  ~BusyScope() {
    const auto at = std::find(busy_.begin(), busy_.end(), item_);
    if (at != busy_.end()) busy_.erase(at);
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  std::vector<HTREEITEM>& busy_;
  HTREEITEM item_;
};

}  // namespace

TreeControl::TreeControl(HWND handle, DWORD style)
    : handle_(handle),
      style_(style),
      alive_(std::make_shared<bool>(true)),
      model_(std::make_unique<TreeModel>(items_)) {}

TreeControl::~TreeControl() {
  *alive_ = false;
  editBox_.reset();
  if (!widget_.isNull()) {
    widget_->Detach();
    widget_->setModel(nullptr);
  }
}

TreeViewWidget* TreeControl::Widget() const { return widget_.data(); }

QWidget* TreeControl::CreateWidget(QWidget* parent) {
  auto* widget = new TreeViewWidget(*this, parent);
  widget_ = widget;
  widget->setModel(model_.get());
  editBox_ = std::make_unique<LabelEditBox>(*widget, [this](bool cancelled) {
    OnEditEnded(cancelled);
  });
  return widget;
}

bool TreeControl::Notify(UINT code, void* record, LRESULT* result) {
  const std::shared_ptr<bool> alive = alive_;
  LRESULT answer = 0;
  WindowRecord* window = FindRecord(handle_);
  if (window != nullptr && !window->destroying) answer = NotifyParent(*window, code, record);
  if (result != nullptr) *result = answer;
  return *alive;
}

TVITEMW TreeControl::Describe(const TreeNode* node) const {
  TVITEMW item{};
  if (node == nullptr) return item;
  item.mask = kDescribedMask;
  item.hItem = TreeItems::HandleOf(node);
  item.state = node->otherState | (node->expanded ? TVIS_EXPANDED : 0) |
               (node == selected_ ? TVIS_SELECTED : 0);
  item.stateMask = item.state | TVIS_SELECTED | TVIS_EXPANDED;
  item.lParam = node->param;
  item.iImage = node->image;
  item.iSelectedImage = node->selectedImage;
  item.cChildren = items_.HasButton(node) ? 1 : 0;
  return item;
}

// Not hidden inside a collapsed item.
bool TreeControl::IsShown(const TreeNode* node) const {
  for (const TreeNode* up = items_.Parent(node); up != nullptr; up = items_.Parent(up)) {
    if (!up->expanded) return false;
  }
  return true;
}

bool TreeControl::Busy(HTREEITEM item) const {
  return std::find(busy_.begin(), busy_.end(), item) != busy_.end();
}

// ---- Insertion and item data ----------------------------------------------------------

HTREEITEM TreeControl::InsertItem(const TVINSERTSTRUCTW& insert) {
  TreeNode* parent = (insert.hParent == nullptr || insert.hParent == TVI_ROOT)
                         ? items_.Root()
                         : items_.Find(insert.hParent);
  if (parent == nullptr || items_.Full()) return nullptr;
  const TVITEMW& source = insert.item;
  std::u16string text = (source.mask & TVIF_TEXT) ? TextOf(source.pszText) : u"";
  const int row = items_.InsertionRow(parent, insert.hInsertAfter, text);
  // The item is complete before the view hears of it.
  TreeNode* node = model_->Insert(parent, row, [&](TreeNode& fresh) {
    fresh.text = std::move(text);
    if (source.mask & TVIF_IMAGE) fresh.image = source.iImage;
    if (source.mask & TVIF_SELECTEDIMAGE) fresh.selectedImage = source.iSelectedImage;
    if (source.mask & TVIF_PARAM) fresh.param = source.lParam;
    if (source.mask & TVIF_CHILDREN) fresh.childrenFlag = source.cChildren != 0;
    if (source.mask & TVIF_STATE) {
      fresh.otherState = source.state & source.stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED);
    }
  });
  return TreeItems::HandleOf(node);
}

BOOL TreeControl::GetItem(TVITEMW& item) const {
  const TreeNode* node = items_.Find(item.hItem);
  if (node == nullptr) return FALSE;
  if ((item.mask & TVIF_TEXT) && item.pszText != nullptr && item.cchTextMax > 0) {
    CopyToBuffer(node->text, item.pszText, item.cchTextMax);
  }
  const TVITEMW now = Describe(node);
  if (item.mask & TVIF_IMAGE) item.iImage = now.iImage;
  if (item.mask & TVIF_SELECTEDIMAGE) item.iSelectedImage = now.iSelectedImage;
  if (item.mask & TVIF_PARAM) item.lParam = now.lParam;
  if (item.mask & TVIF_CHILDREN) item.cChildren = now.cChildren;
  if (item.mask & TVIF_STATE) item.state = now.state;
  return TRUE;
}

BOOL TreeControl::SetItem(const TVITEMW& item) {
  TreeNode* node = items_.Find(item.hItem);
  if (node == nullptr) return FALSE;
  if (item.mask & TVIF_TEXT) node->text = TextOf(item.pszText);
  if (item.mask & TVIF_IMAGE) node->image = item.iImage;
  if (item.mask & TVIF_SELECTEDIMAGE) node->selectedImage = item.iSelectedImage;
  if (item.mask & TVIF_PARAM) node->param = item.lParam;
  if (item.mask & TVIF_STATE) {
    // Selection belongs to TVM_SELECTITEM; expansion set here is silent.
    const UINT others = item.stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED);
    node->otherState = (node->otherState & ~others) | (item.state & others);
    if (item.stateMask & TVIS_EXPANDED) {
      node->expanded = (item.state & TVIS_EXPANDED) != 0 && items_.ChildCount(node) > 0;
      ShowExpanded(node);
    }
  }
  if (item.mask & TVIF_CHILDREN) {
    const bool flag = item.cChildren != 0;
    if (flag != node->childrenFlag) {
      node->childrenFlag = flag;
      model_->ButtonChanged(node);
    }
  }
  model_->Changed(node);
  return TRUE;
}

HTREEITEM TreeControl::NextItem(WPARAM relation, HTREEITEM item) const {
  if (relation == TVGN_ROOT) return TreeItems::HandleOf(items_.FirstChild(items_.Root()));
  if (relation == TVGN_CARET) return TreeItems::HandleOf(selected_);
  const TreeNode* node = items_.Find(item);
  if (node == nullptr) return nullptr;
  switch (relation) {
    case TVGN_NEXT: return TreeItems::HandleOf(items_.Next(node));
    case TVGN_PREVIOUS: return TreeItems::HandleOf(items_.Previous(node));
    case TVGN_PARENT: return TreeItems::HandleOf(items_.Parent(node));
    case TVGN_CHILD: return TreeItems::HandleOf(items_.FirstChild(node));
    default: return nullptr;
  }
}

BOOL TreeControl::GetItemRect(bool textOnly, RECT& rect) const {
  HTREEITEM item = nullptr;
  static_assert(sizeof(RECT) >= sizeof(HTREEITEM));
  std::memcpy(&item, &rect, sizeof item);
  const TreeNode* node = items_.Find(item);
  if (node == nullptr || widget_.isNull() || !IsShown(node)) return FALSE;
  const QModelIndex index = model_->IndexOf(node);
  QRect area = widget_->ItemRect(index);
  if (!textOnly) {
    area.setLeft(0);
    area.setRight(widget_->viewport()->width() - 1);
  }
  area.translate(widget_->viewport()->pos());
  rect = RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
  return TRUE;
}

HIMAGELIST TreeControl::SetImageList(HIMAGELIST list) {
  HIMAGELIST previous = imageList_;
  imageList_ = list;
  model_->SetImageList(list);
  return previous;
}

// ---- Selection --------------------------------------------------------------------------

BOOL TreeControl::SelectItem(HTREEITEM item) {
  if (item == nullptr) return SelectNode(nullptr, TVC_UNKNOWN) ? TRUE : FALSE;
  TreeNode* node = items_.Find(item);
  if (node == nullptr) return FALSE;
  return SelectNode(node, TVC_UNKNOWN) ? TRUE : FALSE;
}

bool TreeControl::SelectNode(TreeNode* node, UINT cause) {
  if (node == selected_) return true;
  if (node != nullptr) {
    const HTREEITEM item = TreeItems::HandleOf(node);
    if (!Reveal(node)) return false;
    node = items_.Find(item);
    if (node == nullptr) return false;
    if (node == selected_) return true;
  }
  return SelectAndNotify(node, cause);
}

// Expands the collapsed items above node, as selecting it must show it.
bool TreeControl::Reveal(TreeNode* node) {
  std::vector<HTREEITEM> closed;
  for (TreeNode* up = items_.Parent(node); up != nullptr; up = items_.Parent(up)) {
    if (!up->expanded) closed.push_back(TreeItems::HandleOf(up));
  }
  const std::shared_ptr<bool> alive = alive_;
  for (auto at = closed.rbegin(); at != closed.rend(); ++at) {
    if (TreeNode* up = items_.Find(*at)) Open(up, TVC_UNKNOWN);
    if (!*alive) return false;
  }
  return true;
}

bool TreeControl::SelectAndNotify(TreeNode* node, UINT cause) {
  NMTREEVIEWW record{};
  record.action = cause;
  record.itemOld = Describe(selected_);
  selected_ = node;
  model_->SetSelected(node);
  ShowSelection();
  record.itemNew = Describe(node);
  Notify(TVN_SELCHANGEDW, &record);
  return true;
}

void TreeControl::ShowSelection() {
  if (widget_.isNull()) return;
  QItemSelectionModel* selection = widget_->selectionModel();
  if (selection == nullptr) return;
  const QModelIndex index = model_->IndexOf(selected_);
  if (!index.isValid()) {
    selection->clear();
    return;
  }
  selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  widget_->scrollTo(index);
}

// ---- Expansion -------------------------------------------------------------------------

BOOL TreeControl::Expand(HTREEITEM item, WPARAM action) {
  TreeNode* node = items_.Find(item);
  return ExpandNode(node, action, TVC_UNKNOWN) ? TRUE : FALSE;
}

bool TreeControl::ExpandNode(TreeNode* node, WPARAM action, UINT cause) {
  if (node == nullptr) return false;
  action &= TVE_TOGGLE;
  if (action == TVE_TOGGLE) action = node->expanded ? TVE_COLLAPSE : TVE_EXPAND;
  if (action == TVE_EXPAND) return Open(node, cause);
  if (action == TVE_COLLAPSE) return Close(node, cause);
  return false;
}

// Already expanded, or nothing to expand: no notification, FALSE.
bool TreeControl::Open(TreeNode* node, UINT /*cause*/) {
  const HTREEITEM item = TreeItems::HandleOf(node);
  if (node->expanded || !items_.HasButton(node) || Busy(item)) return false;
  BusyScope busy(busy_, item);
  NMTREEVIEWW record{};
  record.action = TVE_EXPAND;
  record.itemNew = Describe(node);
  LRESULT refused = 0;
  if (!Notify(TVN_ITEMEXPANDINGW, &record, &refused) || refused != 0) return false;
  node = items_.Find(item);
  if (node == nullptr) return false;
  // An item without children stays collapsed: there is nothing to show.
  node->expanded = items_.ChildCount(node) > 0;
  ShowExpanded(node);
  record.itemNew = Describe(node);
  Notify(TVN_ITEMEXPANDEDW, &record);
  return true;
}

// Already collapsed: no notification, FALSE.
bool TreeControl::Close(TreeNode* node, UINT cause) {
  const std::shared_ptr<bool> alive = alive_;
  const HTREEITEM item = TreeItems::HandleOf(node);
  if (!node->expanded || Busy(item)) return false;
  BusyScope busy(busy_, item);
  NMTREEVIEWW record{};
  record.action = TVE_COLLAPSE;
  record.itemNew = Describe(node);
  LRESULT refused = 0;
  if (!Notify(TVN_ITEMEXPANDINGW, &record, &refused) || refused != 0) return false;
  node = items_.Find(item);
  if (node == nullptr) return false;
  if (selected_ != nullptr && items_.IsAncestor(node, selected_)) {
    // The selection must not hide inside a collapsed item.
    SelectAndNotify(node, cause);
    if (!*alive) return false;
    node = items_.Find(item);
    if (node == nullptr) return false;
  }
  node->expanded = false;
  ShowExpanded(node);
  record.itemNew = Describe(node);
  Notify(TVN_ITEMEXPANDEDW, &record);
  return true;
}

void TreeControl::ShowExpanded(const TreeNode* node) {
  if (widget_.isNull()) return;
  const QModelIndex index = model_->IndexOf(node);
  if (index.isValid() && widget_->isExpanded(index) != node->expanded) {
    widget_->setExpanded(index, node->expanded);
  }
}

// ---- Deletion ---------------------------------------------------------------------------

BOOL TreeControl::DeleteItem(HTREEITEM item) {
  if (item == TVI_ROOT) return DeleteAll() ? TRUE : FALSE;
  TreeNode* node = items_.Find(item);
  return DeleteNode(node) ? TRUE : FALSE;
}

bool TreeControl::DeleteNode(TreeNode* node) {
  if (node == nullptr) return false;
  DropEditWithin(node);
  const bool selectionGoes =
      selected_ != nullptr && (selected_ == node || items_.IsAncestor(node, selected_));
  NMTREEVIEWW record{};
  TreeNode* successor = nullptr;
  if (selectionGoes) {
    record.itemOld = Describe(selected_);
    successor = items_.Next(node);
    if (successor == nullptr) successor = items_.Previous(node);
    if (successor == nullptr) successor = items_.Parent(node);
    selected_ = nullptr;
  }
  TreeNode* parent = node->parent;
  model_->Remove(node);
  if (!items_.IsRoot(parent) && items_.ChildCount(parent) == 0) {
    // An item without children cannot stay expanded.
    parent->expanded = false;
    ShowExpanded(parent);
    if (!parent->childrenFlag) model_->ButtonChanged(parent);
  }
  if (selectionGoes) {
    // The parent hears of the new selection once the item is gone.
    selected_ = successor;
    model_->SetSelected(successor);
    ShowSelection();
    record.action = TVC_UNKNOWN;
    record.itemNew = Describe(successor);
    Notify(TVN_SELCHANGEDW, &record);
  }
  return true;
}

bool TreeControl::DeleteAll() {
  DropEditWithin(items_.Root());
  NMTREEVIEWW record{};
  const bool hadSelection = selected_ != nullptr;
  record.itemOld = Describe(selected_);
  selected_ = nullptr;
  model_->RemoveAll();
  ShowSelection();
  if (hadSelection) {
    record.action = TVC_UNKNOWN;
    Notify(TVN_SELCHANGEDW, &record);
  }
  return true;
}

// ---- Label editing ----------------------------------------------------------------------

HWND TreeControl::EditLabel(HTREEITEM item) {
  TreeNode* node = items_.Find(item);
  if (node == nullptr) return nullptr;
  if (ending_) {
    // Asked from inside the end of the current edit: start once it is over.
    restartAfterEnd_ = item;
    return handle_;
  }
  EditNode(node);
  return editing_ == item ? handle_ : nullptr;
}

void TreeControl::EditNode(TreeNode* node) {
  // A hidden item has no label to edit in place.
  if (node == nullptr || widget_.isNull() || ending_ || !IsShown(node)) return;
  const HTREEITEM item = TreeItems::HandleOf(node);
  if (editing_ == item) return;
  if (editing_ != nullptr && !FinishEdit(false)) return;
  node = items_.Find(item);
  if (node == nullptr || editing_ != nullptr) return;

  NMTVDISPINFOW record{};
  record.item = Describe(node);
  std::u16string text = node->text;
  record.item.mask |= TVIF_TEXT;
  record.item.pszText = text.data();
  record.item.cchTextMax = static_cast<int>(text.size()) + 1;
  LRESULT refused = 0;
  if (!Notify(TVN_BEGINLABELEDITW, &record, &refused) || refused != 0) return;
  node = items_.Find(item);
  if (node == nullptr || editing_ != nullptr || ending_ || widget_.isNull() || !IsShown(node)) {
    return;
  }

  const QModelIndex index = model_->IndexOf(node);
  widget_->scrollTo(index);
  editing_ = item;
  editBox_->Open(widget_->LabelRect(index), ToQString(node->text));
}

BOOL TreeControl::EndEditLabelNow(bool cancel) {
  // While the end is being notified the outcome is the parent's answer.
  if (editing_ == nullptr || ending_) return FALSE;
  return FinishEdit(cancel) ? TRUE : FALSE;
}

void TreeControl::OnEditEnded(bool cancelled) {
  if (editing_ != nullptr && !ending_) FinishEdit(cancelled);
}

// Sends the end of the edit; false when the control is gone.
bool TreeControl::FinishEdit(bool cancelled) {
  const HTREEITEM item = editing_;
  ending_ = true;
  std::u16string text = ToU16(editBox_->Text());
  editBox_->Close();
  NMTVDISPINFOW record{};
  if (TreeNode* node = items_.Find(item)) record.item = Describe(node);
  record.item.hItem = item;
  record.item.mask |= TVIF_TEXT;
  record.item.pszText = cancelled ? nullptr : text.data();
  record.item.cchTextMax = cancelled ? 0 : static_cast<int>(text.size()) + 1;
  LRESULT keep = 0;
  if (!Notify(TVN_ENDLABELEDITW, &record, &keep)) return false;
  if (!cancelled && keep != 0) {
    if (TreeNode* node = items_.Find(item)) {
      node->text = text;
      model_->Changed(node);
    }
  }
  ending_ = false;
  editing_ = nullptr;
  if (restartAfterEnd_ != nullptr && !widget_.isNull()) {
    const HTREEITEM again = restartAfterEnd_;
    restartAfterEnd_ = nullptr;
    const std::shared_ptr<bool> alive = alive_;
    QTimer::singleShot(0, widget_.data(), [this, alive, again] {
      if (*alive) EditNode(items_.Find(again));
    });
  }
  return true;
}

// The item being edited is going away: the edit ends without a word.
void TreeControl::DropEditWithin(const TreeNode* node) {
  if (editing_ == nullptr || ending_) return;
  const TreeNode* edited = items_.Find(editing_);
  if (edited == nullptr || edited == node || items_.IsRoot(node) ||
      items_.IsAncestor(node, edited)) {
    editing_ = nullptr;
    editBox_->Close();
  }
}

TreeControl* FindTreeControl(HWND window) {
  WindowRecord* record = FindRecord(window);
  return record ? dynamic_cast<TreeControl*>(record->data.get()) : nullptr;
}

}  // namespace shell
