/*
 * Gives the tree and list view tests a visible parent window whose procedure turns incoming
 * notifications into flat Notice values and keeps them in arrival order. The procedure is static,
 * so the logs and the optional handler it uses are static as well, and SetUp and TearDown reset
 * them around each test. SetUp must have created the parent before MakeTree or MakeList can place
 * a control in it. Tests then act on the control and read the log through Of, Codes or the vector
 * itself.
 */
#include "tests/shell/common_controls_fixture.h"

namespace controls_test {

std::vector<Notice> ControlsTest::notices;
std::vector<LPARAM> ControlsTest::contextRequests;
std::function<LRESULT(const NMHDR&)> ControlsTest::onNotify;

namespace {

const WCHAR* const kParentClass = u"ControlsTestParent";

// A null pointer and an empty string both give an empty result, so present is the only way to tell
// them apart. In an end-of-edit notification null means that the edit was cancelled.
std::u16string TextOrEmpty(const WCHAR* text, bool* present) {
  *present = text != nullptr;
  return text ? std::u16string(text) : std::u16string();
}

// The notification code alone selects the record type that the header is cast to. Fields a case
// leaves out keep their defaults, so an item of 0 in a tree notice does not mean row 0.
Notice Copy(const NMHDR& header) {
  Notice notice;
  notice.code = header.code;
  notice.from = header.hwndFrom;
  notice.id = header.idFrom;
  switch (header.code) {
    case TVN_SELCHANGEDW:
    case TVN_ITEMEXPANDINGW:
    case TVN_ITEMEXPANDEDW: {
      const auto& record = reinterpret_cast<const NMTREEVIEWW&>(header);
      notice.action = record.action;
      notice.oldItem = record.itemOld.hItem;
      notice.newItem = record.itemNew.hItem;
      notice.oldParam = record.itemOld.lParam;
      notice.newParam = record.itemNew.lParam;
      notice.newState = record.itemNew.state;
      break;
    }
    case TVN_BEGINLABELEDITW:
    case TVN_ENDLABELEDITW: {
      const auto& record = reinterpret_cast<const NMTVDISPINFOW&>(header);
      notice.newItem = record.item.hItem;
      notice.text = TextOrEmpty(record.item.pszText, &notice.hasText);
      notice.editParam = record.item.lParam;
      break;
    }
    case LVN_BEGINLABELEDITW:
    case LVN_ENDLABELEDITW: {
      const auto& record = reinterpret_cast<const NMLVDISPINFOW&>(header);
      notice.item = record.item.iItem;
      notice.text = TextOrEmpty(record.item.pszText, &notice.hasText);
      notice.editParam = record.item.lParam;
      break;
    }
    case LVN_ITEMCHANGED:
    case LVN_COLUMNCLICK:
    case NM_CLICK:
    case NM_DBLCLK: {
      const auto& record = reinterpret_cast<const NMLISTVIEW&>(header);
      notice.item = record.iItem;
      notice.subItem = record.iSubItem;
      notice.rowNewState = record.uNewState;
      notice.rowOldState = record.uOldState;
      notice.editParam = record.lParam;
      break;
    }
    default:
      break;
  }
  return notice;
}

}  // namespace

LRESULT ControlsTest::ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && lParam != 0) {
    const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
    // Recorded before the handler runs, so notifications that the handler itself provokes come
    // later in the log than the one it is answering.
    notices.push_back(Copy(header));
    return onNotify ? onNotify(header) : 0;
  }
  if (message == WM_RBUTTONDOWN) {
    contextRequests.push_back(lParam);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void ControlsTest::SetUp() {
  notices.clear();
  contextRequests.clear();
  onNotify = nullptr;
  const INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX),
                                  ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
  ASSERT_TRUE(InitCommonControlsEx(&init));
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &ControlsTest::ParentProc;
  windowClass.lpszClassName = kParentClass;
  RegisterClassW(&windowClass);  // the shell forgets it at every reset
  parent_ = CreateWindowExW(0, kParentClass, u"Controls", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(parent_, nullptr);
}

void ControlsTest::TearDown() {
  // Dropped before the base class tears down: a handler may hold references to locals of the
  // finished test body, and windows being destroyed can still notify.
  onNotify = nullptr;
  ShellTest::TearDown();
  // Cleared last, so that anything recorded during the base teardown goes too.
  notices.clear();
  contextRequests.clear();
}

HWND ControlsTest::MakeTree(DWORD extraStyle, int width, int height) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | TVS_HASBUTTONS |
                      TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | extraStyle;
  HWND tree = CreateWindowExW(0, WC_TREEVIEWW, u"", style, 10, 20, width, height, parent_,
                              reinterpret_cast<HMENU>(std::intptr_t{2}), nullptr, nullptr);
  scripted::ProcessEvents();
  return tree;
}

HWND ControlsTest::MakeList(DWORD extraStyle, int width, int height) {
  const DWORD style =
      WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LVS_REPORT | LVS_EDITLABELS | extraStyle;
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", style, 10, 20, width, height, parent_,
                              reinterpret_cast<HMENU>(std::intptr_t{1}), nullptr, nullptr);
  scripted::ProcessEvents();
  return list;
}

// Returns copies, which stay valid when later notifications make the log grow.
std::vector<Notice> ControlsTest::Of(UINT code) const {
  std::vector<Notice> found;
  for (const Notice& notice : notices) {
    if (notice.code == code) found.push_back(notice);
  }
  return found;
}

std::vector<UINT> ControlsTest::Codes() const {
  std::vector<UINT> codes;
  for (const Notice& notice : notices) codes.push_back(notice.code);
  return codes;
}

}  // namespace controls_test
