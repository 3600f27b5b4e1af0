/*
 * Keeps the tree control's state and carries out requests on its items, joining the item store,
 * the Qt model and the widget. Requests name items by handle; the handle is looked up first, and
 * one that finds nothing ends the request with FALSE or null. Changes are written to the nodes and
 * then announced through the model, while new items are inserted through the model itself. Item
 * data can be read and set without a widget, but requests about positions on screen fail until
 * CreateWidget has run or once the widget is gone.
 */
#include "platform/shell/tree_view_control.h"

#include <algorithm>
#include <cstring>

#include "platform/shell/tree_view_widget.h"

namespace shell {
namespace {

// Describe also fills in the images and the button flag, but the mask names only these fields.
constexpr UINT kDescribedMask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;

std::u16string TextOf(const WCHAR* text) {
  return text ? std::u16string(text) : std::u16string();
}

}  // namespace

// The model is built on items_, which is declared before it and so is constructed earlier and
// destroyed later.
TreeControl::TreeControl(HWND handle, DWORD style)
    : handle_(handle),
      style_(style),
      alive_(std::make_shared<bool>(true)),
      model_(std::make_unique<TreeModel>(items_)) {}

TreeControl::~TreeControl() {
  *alive_ = false;
  // The edit box was built on the widget, so it goes while the rest of the control is still whole.
  editBox_.reset();
  // The QPointer is null if Qt has already deleted the widget. A widget that outlives the control
  // must let go of it and of the model, which dies with the control.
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

// The local copy of alive_ keeps the flag readable after the parent has destroyed the control; no
// member may be touched after NotifyParent. With the window missing or being destroyed nothing is
// sent, the answer is 0 and the result still tells only whether the control lives.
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
  // Expansion and selection are not kept in otherState, so they are added here from the expanded
  // flag and selected_.
  item.state = node->otherState | (node->expanded ? TVIS_EXPANDED : 0) |
               (node == selected_ ? TVIS_SELECTED : 0);
  // Both bits are in the mask even when clear, so a collapsed, unselected item is reported as such
  // rather than left unsaid.
  item.stateMask = item.state | TVIS_SELECTED | TVIS_EXPANDED;
  item.lParam = node->param;
  item.iImage = node->image;
  item.iSelectedImage = node->selectedImage;
  item.cChildren = items_.HasButton(node) ? 1 : 0;
  return item;
}

// Not hidden inside a collapsed item.
bool TreeControl::IsShown(const TreeNode* node) const {
  // Only ancestors count, not the item's own flag; a top-level item has none and is shown.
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
  // An unknown parent handle refuses the item instead of placing it at the top level.
  if (parent == nullptr || items_.Full()) return nullptr;
  const TVITEMW& source = insert.item;
  std::u16string text = (source.mask & TVIF_TEXT) ? TextOf(source.pszText) : u"";
  // A sorted insertion compares the text, so the row must be found before the text is moved into
  // the node.
  const int row = items_.InsertionRow(parent, insert.hInsertAfter, text);
  // The item is complete before the view hears of it.
  TreeNode* node = model_->Insert(parent, row, [&](TreeNode& fresh) {
    fresh.text = std::move(text);
    if (source.mask & TVIF_IMAGE) fresh.image = source.iImage;
    if (source.mask & TVIF_SELECTEDIMAGE) fresh.selectedImage = source.iSelectedImage;
    if (source.mask & TVIF_PARAM) fresh.param = source.lParam;
    if (source.mask & TVIF_CHILDREN) fresh.childrenFlag = source.cChildren != 0;
    if (source.mask & TVIF_STATE) {
      // A new item has no children to expand, and selection lives in selected_, so neither bit is
      // stored.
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
    // Only the bits named in the mask change: stored bits 0110 with mask 0010 and state 0000
    // become 0100.
    node->otherState = (node->otherState & ~others) | (item.state & others);
    if (item.stateMask & TVIS_EXPANDED) {
      // Keeps the rule that an item without children is never expanded, even if it shows a button.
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
  // The first three relations do not look at item, so it may be null for them.
  if (relation == TVGN_ROOT) return TreeItems::HandleOf(items_.FirstChild(items_.Root()));
  if (relation == TVGN_CARET) return TreeItems::HandleOf(selected_);
  if (relation == TVGN_FIRSTVISIBLE) {
    if (widget_.isNull()) return nullptr;
    const QModelIndex top = widget_->indexAt(QPoint(1, 1));
    return top.isValid() ? TreeItems::HandleOf(model_->NodeOf(top)) : nullptr;
  }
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

BOOL TreeControl::ScrollToTop(HTREEITEM item) {
  const TreeNode* node = items_.Find(item);
  if (node == nullptr || widget_.isNull() || !IsShown(node)) return FALSE;
  widget_->scrollTo(model_->IndexOf(node), QAbstractItemView::PositionAtTop);
  return TRUE;
}

BOOL TreeControl::GetItemRect(bool textOnly, RECT& rect) const {
  HTREEITEM item = nullptr;
  static_assert(sizeof(RECT) >= sizeof(HTREEITEM));
  // The caller passes the item's handle in the first bytes of the rectangle that receives the
  // answer. It has to be read before rect is overwritten, and memcpy does so without breaking the
  // aliasing rules.
  std::memcpy(&item, &rect, sizeof item);
  const TreeNode* node = items_.Find(item);
  if (node == nullptr || widget_.isNull() || !IsShown(node)) return FALSE;
  const QModelIndex index = model_->IndexOf(node);
  QRect area = widget_->ItemRect(index);
  if (!textOnly) {
    area.setLeft(0);
    area.setRight(widget_->viewport()->width() - 1);
  }
  // Moves the area from the viewport's coordinates to those of the widget around it.
  area.translate(widget_->viewport()->pos());
  // QRect's right and bottom are inclusive and RECT's exclusive: a full row in a viewport 200 wide
  // runs from 0 to 199 and gives a right of 200, before the viewport's offset.
  rect = RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
  return TRUE;
}

HIMAGELIST TreeControl::SetImageList(HIMAGELIST list) {
  HIMAGELIST previous = imageList_;
  imageList_ = list;
  model_->SetImageList(list);
  return previous;
}

TreeControl* FindTreeControl(HWND window) {
  WindowRecord* record = FindRecord(window);
  // Null also when the window has no control data or data of another control.
  return record ? dynamic_cast<TreeControl*>(record->data.get()) : nullptr;
}

}  // namespace shell
