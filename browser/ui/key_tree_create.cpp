/*
 * Creates the tree control with its images and inserts single items into it. CreateKeyTree has to
 * run first, since InsertKeyItem finds the control by its id and other code uses the handle kept
 * in AppState.KeyTree.
 */
#include "browser/ui/key_tree.h"
#include "common/engine/text.h"
#include "common/ui/app_state.h"
#include "common/ui/control_ids.h"
#include "resources/resource_ids.h"

HWND CreateKeyTree(HWND window, const RECT* rect) {
  // The tree class exists only once it is registered.
  const INITCOMMONCONTROLSEX classes = {8, ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&classes);

  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | TVS_HASBUTTONS |
                      TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS;
  // The right and bottom of rect are passed as width and height, not as edges.
  HWND tree = CreateWindowExW(0, WC_TREEVIEWW, u"", style, rect->left, rect->top, rect->right,
                              rect->bottom, window,
                              reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(kKeyTreeId)),
                              AppState.Instance, nullptr);
  if (!IsWindow(tree)) return nullptr;

  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR, 4, 0);
  if (images != nullptr) {
    HBITMAP bitmap = LoadBitmapW(AppState.Instance, MAKEINTRESOURCEW(IDB_ITEM_IMAGES));
    ImageList_Add(images, bitmap, nullptr);
    // The image list holds its own copy of the picture, so the bitmap can go at once.
    DeleteObject(bitmap);
    SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
  }

  AppState.KeyTree = tree;
  return tree;
}

HTREEITEM InsertKeyItem(HWND window, HTREEITEM parent, const WCHAR* text, LPARAM param,
                        int hasChildren) {
  TVINSERTSTRUCTW insert = {};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_SORT;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_CHILDREN;
  insert.item.pszText = const_cast<WCHAR*>(text);
  insert.item.cchTextMax = TextLength(text);
  insert.item.iImage = kImageFolder;
  insert.item.iSelectedImage = kImageFolder;  // not in the mask: the default stays
  // This flag alone gives the item its expand button; the children are inserted later, when the
  // item expands.
  insert.item.cChildren = hasChildren != 0 ? 1 : 0;
  insert.item.lParam = param;
  return reinterpret_cast<HTREEITEM>(SendMessageW(GetDlgItem(window, kKeyTreeId),
                                                  TVM_INSERTITEMW, 0,
                                                  reinterpret_cast<LPARAM>(&insert)));
}
