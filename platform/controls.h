// Common controls: the tree view, the report-mode list view and image lists.
//
// Notifications reach the parent as WM_NOTIFY (wParam the control id, lParam
// the record) sent synchronously, exactly as a tap sends them.
#pragma once

#include "platform/win_types.h"
#include "platform/window_api.h"

inline const WCHAR* const WC_TREEVIEWW = u"SysTreeView32";
inline const WCHAR* const WC_LISTVIEWW = u"SysListView32";

struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
constexpr DWORD ICC_LISTVIEW_CLASSES = 0x0001;
constexpr DWORD ICC_TREEVIEW_CLASSES = 0x0002;
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// Every notification begins with this header.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};

// Notification codes common to the controls (our numbering).
constexpr UINT NM_CLICK = 0xFFFFFFFEu;
constexpr UINT NM_DBLCLK = 0xFFFFFFFDu;
constexpr UINT NM_RCLICK = 0xFFFFFFFBu;
constexpr UINT NM_SETFOCUS = 0xFFFFFFF9u;

// ---- Image lists -----------------------------------------------------------
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLORDDB = 0x00FE;
HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow);
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_Destroy(HIMAGELIST list);
HBITMAP LoadBitmapW(HINSTANCE instance, const WCHAR* name);
inline const WCHAR* MAKEINTRESOURCEW(int id) {
  return reinterpret_cast<const WCHAR*>(static_cast<std::uintptr_t>(static_cast<WORD>(id)));
}

// ---- Tree view ---------------------------------------------------------------
constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_EDITLABELS = 0x0008;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;

inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(~std::uintptr_t{0xFFFF});
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(~std::uintptr_t{0xFFFE});
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(~std::uintptr_t{0xFFFD});
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(~std::uintptr_t{0xFFFC});

constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;

constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_EXPANDED = 0x0020;

struct TVITEMW {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  WCHAR* pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
};

struct TVINSERTSTRUCTW {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  TVITEMW item;
};

// Messages (wParam, lParam; result).
//
// Items are found by handle on every call: a deleted item's handle, or one
// of another tree, fails like any unknown handle.
// TVM_EXPAND on an item already in the asked state, or on one with nothing
// to expand (no children and children flag 0), sends nothing and returns
// FALSE. An item is expanded only while it has children: an expansion that
// inserted none leaves it collapsed, and deleting the last child collapses
// it. Collapsing an item that holds the selection first selects the item.
// TVM_SELECTITEM expands collapsed items above the new selection (with the
// usual notifications), so that it shows.
// TVM_SETITEMW with TVIF_STATE changes TVIS_EXPANDED silently and ignores
// TVIS_SELECTED (the selection changes through TVM_SELECTITEM only).
// TVM_EDITLABELW returns the tree's own handle while the edit runs (the
// edit box has no handle of its own); asked while an edit is ending, the new
// edit starts once that end is over. TVM_ENDEDITLABELNOW while the end is
// being notified does nothing and returns FALSE.
constexpr UINT TV_FIRST = 0x1100;
constexpr UINT TVM_INSERTITEMW = TV_FIRST + 50;    // 0, TVINSERTSTRUCTW*; new item or null
constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;      // 0, item or TVI_ROOT; TRUE/FALSE
constexpr UINT TVM_EXPAND = TV_FIRST + 2;          // TVE_*, item; TRUE/FALSE
constexpr UINT TVM_GETITEMRECT = TV_FIRST + 4;     // TRUE for text only, RECT* (item in left); TRUE/FALSE
constexpr UINT TVM_GETCOUNT = TV_FIRST + 5;        // 0, 0; number of items
constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;    // TVSIL_*, HIMAGELIST; previous list
constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;    // TVGN_*, item; item or null
constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;     // TVGN_CARET, item (null: none); TRUE/FALSE
constexpr UINT TVM_GETITEMW = TV_FIRST + 62;       // 0, TVITEMW*; TRUE/FALSE
constexpr UINT TVM_SETITEMW = TV_FIRST + 63;       // 0, TVITEMW*; TRUE/FALSE
constexpr UINT TVM_EDITLABELW = TV_FIRST + 65;     // 0, item; non-null while editing, or null
constexpr UINT TVM_ENDEDITLABELNOW = TV_FIRST + 22;  // cancel, 0; TRUE/FALSE

constexpr WPARAM TVE_COLLAPSE = 0x0001;
constexpr WPARAM TVE_EXPAND = 0x0002;
constexpr WPARAM TVE_TOGGLE = 0x0003;

constexpr WPARAM TVSIL_NORMAL = 0;

constexpr WPARAM TVGN_ROOT = 0x0000;
constexpr WPARAM TVGN_NEXT = 0x0001;
constexpr WPARAM TVGN_PREVIOUS = 0x0002;
constexpr WPARAM TVGN_PARENT = 0x0003;
constexpr WPARAM TVGN_CHILD = 0x0004;
// The item at the top of the tree's window: TVM_GETNEXTITEM gives it (null
// when nothing shows), TVM_SELECTITEM scrolls the item there without
// selecting it.
constexpr WPARAM TVGN_FIRSTVISIBLE = 0x0005;
constexpr WPARAM TVGN_CARET = 0x0009;

// Notifications (our numbering).
constexpr UINT TVN_FIRST = 0xFFFFFE70u;
constexpr UINT TVN_SELCHANGEDW = TVN_FIRST - 51;
constexpr UINT TVN_ITEMEXPANDINGW = TVN_FIRST - 54;
constexpr UINT TVN_ITEMEXPANDEDW = TVN_FIRST - 55;
constexpr UINT TVN_BEGINLABELEDITW = TVN_FIRST - 59;
constexpr UINT TVN_ENDLABELEDITW = TVN_FIRST - 60;

// Selection and expansion notifications. action: TVE_* for expansion,
// TVC_* for selection.
constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;
struct NMTREEVIEWW {
  NMHDR hdr;
  UINT action;
  TVITEMW itemOld;
  TVITEMW itemNew;
  POINT ptDrag;
};

// End of an in-place label edit: item.pszText is the new text, or null when
// the edit was cancelled. A nonzero result keeps the new text.
struct NMTVDISPINFOW {
  NMHDR hdr;
  TVITEMW item;
};

// ---- List view ---------------------------------------------------------------
constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_EDITLABELS = 0x0200;

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;

constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;

struct LVITEMW {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  WCHAR* pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};

constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr UINT LVCF_IMAGE = 0x0010;
constexpr UINT LVCF_ORDER = 0x0020;
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;

struct LVCOLUMNW {
  UINT mask;
  int fmt;
  int cx;
  WCHAR* pszText;
  int cchTextMax;
  int iSubItem;
  int iImage;
  int iOrder;
};

// Comparison for LVM_SORTITEMS: the two items' parameters and the sort
// parameter; negative, 0 or positive.
using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

constexpr WPARAM LVSIL_NORMAL = 0;
constexpr WPARAM LVSIL_SMALL = 1;

// Messages (wParam, lParam; result). Changes made by messages send no
// notifications; the user's taps, header taps, double taps and edits do.
// LVM_SORTITEMS is stable. LVM_EDITLABELW returns the list's own handle
// while the edit runs, and with index -1 cancels the edit in progress.
constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;     // LVSIL_*, HIMAGELIST; previous
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;     // 0, 0; count
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;       // index, 0; TRUE/FALSE
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;   // 0, 0; TRUE
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;     // start, LVNI_*; index or -1
constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;     // index, RECT* (LVIR_* in left); TRUE/FALSE
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;   // index, 0; TRUE/FALSE
constexpr UINT LVM_UPDATE = LVM_FIRST + 42;          // index, 0; TRUE/FALSE
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;    // column, 0; TRUE/FALSE
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;  // column, 0; width
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;    // index, mask; state & mask
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;    // index (-1 all), LVITEMW*; TRUE/FALSE
constexpr UINT LVM_SORTITEMS = LVM_FIRST + 48;       // sort parameter, PFNLVCOMPARE; TRUE
constexpr UINT LVM_GETITEMW = LVM_FIRST + 75;        // 0, LVITEMW*; TRUE/FALSE
constexpr UINT LVM_SETITEMW = LVM_FIRST + 76;        // 0, LVITEMW*; TRUE/FALSE
constexpr UINT LVM_INSERTITEMW = LVM_FIRST + 77;     // 0, LVITEMW*; index or -1
constexpr UINT LVM_GETITEMTEXTW = LVM_FIRST + 115;   // index, LVITEMW*; length
constexpr UINT LVM_SETITEMTEXTW = LVM_FIRST + 116;   // index, LVITEMW*; TRUE/FALSE
constexpr UINT LVM_EDITLABELW = LVM_FIRST + 118;     // index, 0; non-null while editing, or null
constexpr UINT LVM_INSERTCOLUMNW = LVM_FIRST + 97;   // index, LVCOLUMNW*; index or -1
constexpr UINT LVM_GETCOLUMNW = LVM_FIRST + 95;      // index, LVCOLUMNW*; TRUE/FALSE
constexpr UINT LVM_GETCOLUMNCOUNT = LVM_FIRST + 150; // 0, 0; count (our own)

// What LVM_GETITEMRECT measures: the whole row, or the name's text.
constexpr LONG LVIR_BOUNDS = 0;
constexpr LONG LVIR_LABEL = 2;

constexpr LPARAM LVNI_ALL = 0x0000;
constexpr LPARAM LVNI_SELECTED = 0x0002;

// Notifications (our numbering).
constexpr UINT LVN_FIRST = 0xFFFFFF9Cu;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
constexpr UINT LVN_BEGINLABELEDITW = LVN_FIRST - 75;
constexpr UINT LVN_ENDLABELEDITW = LVN_FIRST - 76;

// Column clicks (iSubItem the column), double taps (iItem the row, -1 when
// outside every row) and item changes.
struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};

// End of an in-place label edit: item.iItem the row, item.pszText the new
// text or null when cancelled. A nonzero result keeps the new text.
struct NMLVDISPINFOW {
  NMHDR hdr;
  LVITEMW item;
};
