// The report-mode list view as the application drives it (messages, which
// notify nothing) and as a user does (taps, double taps, header taps,
// typing), with the notifications each sends.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/resource_module.h"
#include "platform/shell/window_record.h"
#include "platform/testing.h"
#include "tests/shell/common_controls_fixture.h"

namespace {

using controls_test::ControlsTest;
using controls_test::Notice;

// Rows of the application's kind: the list item's parameter points to them.
struct Entry {
  // Compared when the sort field is 0. Rows store a bare pointer to their Entry, so the entries
  // must stay in place as long as the rows are sorted by them.
  std::u16string name;
  // Compared for a sort field other than 0.
  std::u16string type;
};

// Comparison callback for LVM_SORTITEMS. The first two arguments are the rows' item parameters,
// not their indexes, so each row must have been added with a pointer to an Entry. The third is the
// value the sender passed as wParam. Equal fields give 0, which leaves the order of such rows to
// the list's sort.
int CompareByField(LPARAM first, LPARAM second, LPARAM field) {
  const auto* a = reinterpret_cast<const Entry*>(first);
  const auto* b = reinterpret_cast<const Entry*>(second);
  const std::u16string& x = field == 0 ? a->name : a->type;
  const std::u16string& y = field == 0 ? b->name : b->type;
  return x < y ? -1 : (y < x ? 1 : 0);
}

// Drives one report-mode list through window messages, as the application would, while the
// scripted functions act as the user. Notifications sent to the parent collect in the fixture's
// notices, and Of picks those with one code. Tests that count notifications clear notices first
// when earlier steps may have added some.
class ListViewTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    list_ = MakeList();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a null
    // list.
    ASSERT_NE(list_, nullptr);
    AddColumns(list_, 120);
    // The first window of a test program is activated late and the list
    // then reports its focus; start every case from a quiet list.
    scripted::ProcessEvents();
    notices.clear();
  }

  // Adds the three columns every test relies on. It takes the list as an argument so that it can
  // also fill lists other than list_, and works again after the columns were deleted.
  static void AddColumns(HWND list, int width) {
    const char16_t* titles[] = {u"Name", u"Data", u"Type"};
    for (int i = 0; i < 3; ++i) {
      // pszText is not const, so the title is copied. The copy only has to live until SendMessageW
      // returns.
      std::u16string title = titles[i];
      LVCOLUMNW column{};
      column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | LVCF_ORDER;
      column.fmt = LVCFMT_LEFT;
      column.cx = width;
      column.pszText = title.data();
      // Column i shows cell i of a row and stands at position i.
      column.iSubItem = i;
      column.iOrder = i;
      SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
  }

  // Inserts a row with its name, image and parameter, then fills the two other cells. These go
  // through different messages on purpose, LVM_SETITEMW for column 1 and LVM_SETITEMTEXTW for
  // column 2, so that both ways of setting text are in use. Returns the index the row really got.
  int AddRow(int index, const std::u16string& name, const std::u16string& data,
             const std::u16string& type, LPARAM param = 0, int image = 2) {
    std::u16string text = name;
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = index;
    item.pszText = text.data();
    item.iImage = image;
    item.lParam = param;
    // The list may place the row elsewhere than asked: index 99 in a list of two rows gives 2. The
    // cells must therefore be set on the returned index.
    const int at = static_cast<int>(SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    SetCell(at, 1, data, LVM_SETITEMW);
    SetCell(at, 2, type, LVM_SETITEMTEXTW);
    return at;
  }

  // Serves both text messages. LVM_SETITEMW takes the row from iItem and LVM_SETITEMTEXTW takes it
  // from wParam, so both are filled in.
  void SetCell(int row, int subItem, const std::u16string& text, UINT message) {
    std::u16string copy = text;
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = subItem;
    item.pszText = copy.data();
    SendMessageW(list_, message, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }

  // Reads one cell through the message interface, up to 255 units. The buffer starts zeroed, so a
  // message that writes nothing gives an empty string.
  std::u16string Cell(int row, int subItem) {
    WCHAR buffer[256] = {};
    LVITEMW item{};
    item.iSubItem = subItem;
    item.pszText = buffer;
    item.cchTextMax = 256;
    SendMessageW(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return buffer;
  }

  // Gives LVIS_SELECTED or 0, since the mask in lParam leaves out other state bits such as the
  // focus. Tests can therefore combine several rows with | and compare with 0. A row that does not
  // exist also gives 0.
  UINT Selected(int row) {
    return static_cast<UINT>(SendMessageW(list_, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED));
  }

  // stateMask limits the change to the selection bit. Row -1 applies it to every row.
  void SetSelected(int row, bool selected) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    item.state = selected ? LVIS_SELECTED : 0;
    SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }

  // The first column from top to bottom, which makes the row order easy to compare after
  // inserting, deleting and sorting.
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    const int count = static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) names.push_back(Cell(i, 0));
    return names;
  }

  // The list the helpers above act on. A test may point it at another list to reuse them.
  HWND list_ = nullptr;
};

// ---- Columns --------------------------------------------------------------------------------

TEST_F(ListViewTest, ColumnsShowTheirTitlesAndWidths) {
  EXPECT_EQ(SendMessageW(list_, LVM_GETCOLUMNCOUNT, 0, 0), 3);
  // The same facts are read twice, through messages and through the scripted view, so that the two
  // cannot drift apart unnoticed.
  EXPECT_EQ(scripted::ListColumnCount(list_), 3);
  const char16_t* titles[] = {u"Name", u"Data", u"Type"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(scripted::ListColumnTitle(list_, i), titles[i]);
    EXPECT_EQ(scripted::ListColumnWidth(list_, i), 120);
    EXPECT_EQ(SendMessageW(list_, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0), 120);
  }
  // Filled with marks and left without a terminator, so the list has to write one itself. Of the
  // three units one is for the terminator, which leaves "Ty" of "Type".
  WCHAR buffer[3] = {u'#', u'#', u'#'};
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.pszText = buffer;
  column.cchTextMax = 3;
  ASSERT_TRUE(SendMessageW(list_, LVM_GETCOLUMNW, 2, reinterpret_cast<LPARAM>(&column)));
  EXPECT_EQ(std::u16string(buffer), u"Ty");
  EXPECT_EQ(column.cx, 120);
  EXPECT_EQ(column.iSubItem, 2);
  EXPECT_FALSE(SendMessageW(list_, LVM_GETCOLUMNW, 3, reinterpret_cast<LPARAM>(&column)));
}

TEST_F(ListViewTest, ColumnsRebuiltWithNewWidthsKeepTheRows) {
  AddRow(0, u"alpha", u"1", u"REG_DWORD");
  // What the main window does on every resize.
  for (int i = 2; i >= 0; --i) ASSERT_TRUE(SendMessageW(list_, LVM_DELETECOLUMN, static_cast<WPARAM>(i), 0));
  // The columns were deleted from the last to the first, so that removing one did not shift the
  // indexes still to be used.
  EXPECT_EQ(scripted::ListColumnCount(list_), 0);
  AddColumns(list_, 80);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(scripted::ListColumnWidth(list_, i), 80);
  // The texts belong to the rows, not to the columns, so they are back as soon as columns exist
  // again, even though column 0 was gone too.
  EXPECT_EQ(scripted::ListCellText(list_, 0, 0), u"alpha");
  EXPECT_EQ(scripted::ListCellText(list_, 0, 1), u"1");
  EXPECT_EQ(scripted::ListCellText(list_, 0, 2), u"REG_DWORD");
  EXPECT_FALSE(SendMessageW(list_, LVM_DELETECOLUMN, 7, 0));
}

// Columns that fill the list exactly need no sideways scroll bar, even when
// the rows need a vertical one; wider columns do.
TEST_F(ListViewTest, SidewaysScrollBarOnlyForColumnsWiderThanTheList) {
  // Asks the Qt widget behind the list directly. Pending events are processed first because the
  // scroll bars are shown or hidden only when the layout is brought up to date. The cast relies on
  // the list's widget being a scroll area.
  const auto sideways = [this] {
    scripted::ProcessEvents();
    auto* view = static_cast<QAbstractScrollArea*>(shell::FindRecord(list_)->widget);
    return view->horizontalScrollBar()->isVisible();
  };
  // Strings made once: GCC 12 warns falsely on literals converted in a loop.
  const std::u16string name = u"row";
  const std::u16string data;
  const std::u16string type = u"REG_SZ";
  for (int i = 0; i < 40; ++i) AddRow(i, name, data, type);
  // Three columns of 140 make 420, exactly the list's width; 100 leaves space and 200 needs 600.
  // The last case returns to 140 to show that a bar once shown goes away again.
  const struct {
    int columnWidth;
    bool shown;
  } cases[] = {{140, false}, {100, false}, {200, true}, {140, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columnWidth);
    for (int i = 2; i >= 0; --i) SendMessageW(list_, LVM_DELETECOLUMN, static_cast<WPARAM>(i), 0);
    AddColumns(list_, c.columnWidth);  // three columns in a list 420 wide
    EXPECT_EQ(sideways(), c.shown);
  }
}

TEST_F(ListViewTest, HeaderTapReportsTheColumn) {
  AddRow(0, u"a", u"", u"");
  // Tapped out of order, so that a list reporting a running count or a fixed column would fail.
  for (int column : {2, 0, 1}) scripted::TapListColumnHeader(list_, column);
  const std::vector<Notice> clicks = Of(LVN_COLUMNCLICK);
  ASSERT_EQ(clicks.size(), 3u);
  EXPECT_EQ(clicks[0].subItem, 2);
  EXPECT_EQ(clicks[1].subItem, 0);
  EXPECT_EQ(clicks[2].subItem, 1);
  for (const Notice& click : clicks) {
    // A header tap concerns no row.
    EXPECT_EQ(click.item, -1);
    EXPECT_EQ(click.id, 1u);
  }
}

// ---- Rows -----------------------------------------------------------------------------------

TEST_F(ListViewTest, InsertionClampsTheIndexAndTextsReachEveryColumn) {
  // Index 5 in an empty list becomes 0. Further down, 99 with two rows present becomes 2, so a too
  // large index appends.
  EXPECT_EQ(AddRow(5, u"first", u"d1", u"REG_SZ"), 0);
  EXPECT_EQ(AddRow(0, u"second", u"d2", u"REG_BINARY", 0, 3), 0);
  EXPECT_EQ(AddRow(99, u"third", u"d3", u"REG_DWORD"), 2);
  // The second row went in at index 0 and pushed the first down to 1.
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"second", u"first", u"third"}));
  EXPECT_EQ(scripted::ListRowCount(list_), 3);
  EXPECT_EQ(scripted::ListCellText(list_, 1, 1), u"d1");
  EXPECT_EQ(scripted::ListCellText(list_, 0, 2), u"REG_BINARY");
  EXPECT_EQ(Cell(2, 2), u"REG_DWORD");
  EXPECT_TRUE(notices.empty()) << "the application's changes notify nothing";
}

TEST_F(ListViewTest, GetItemReadsParameterImageAndState) {
  AddRow(0, u"row", u"", u"", 1234, 3);
  SetSelected(0, true);
  LVITEMW item{};
  item.mask = LVIF_PARAM | LVIF_IMAGE | LVIF_STATE;
  item.iItem = 0;
  // In a read, stateMask names the state bits wanted. With only the selection asked for, the exact
  // comparison below holds even if the row has the focus.
  item.stateMask = LVIS_SELECTED;
  ASSERT_TRUE(SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(item.lParam, 1234);
  EXPECT_EQ(item.iImage, 3);
  EXPECT_EQ(item.state, LVIS_SELECTED);
  item.iItem = 1;
  EXPECT_FALSE(SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

TEST_F(ListViewTest, ItemTextIsCutToTheCallersBuffer) {
  AddRow(0, u"LongValueName", u"", u"");
  struct Case {
    int capacity;
    std::u16string expected;
  };
  // The capacity includes the terminator: 1 leaves room for no text, 5 for "Long", and 14 just
  // fits the 13 units of the full name.
  for (const Case& c : {Case{1, u""}, Case{5, u"Long"}, Case{14, u"LongValueName"}, Case{256, u"LongValueName"}}) {
    // Four extra units after the stated capacity act as a guard, and the loop below checks that
    // they keep their marks.
    std::vector<WCHAR> buffer(static_cast<std::size_t>(c.capacity) + 4, u'#');
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = buffer.data();
    item.cchTextMax = c.capacity;
    const LRESULT copied = SendMessageW(list_, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
    // The result counts the copied units without the terminator.
    EXPECT_EQ(copied, static_cast<LRESULT>(c.expected.size())) << "capacity " << c.capacity;
    EXPECT_EQ(std::u16string(buffer.data()), c.expected);
    for (std::size_t i = static_cast<std::size_t>(c.capacity); i < buffer.size(); ++i) {
      EXPECT_EQ(buffer[i], u'#') << "written past the buffer at " << i;
    }
  }
  WCHAR untouched[2] = {u'#', u'#'};
  LVITEMW none{};
  none.pszText = untouched;
  // With no capacity at all not even a terminator may be written, so the first mark must survive.
  none.cchTextMax = 0;
  EXPECT_EQ(SendMessageW(list_, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&none)), 0);
  EXPECT_EQ(untouched[0], u'#');
}

TEST_F(ListViewTest, BadIndexesFailCleanly) {
  AddRow(0, u"only", u"", u"");
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = 3;
  EXPECT_FALSE(SendMessageW(list_, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_FALSE(SendMessageW(list_, LVM_SETITEMTEXTW, 3, reinterpret_cast<LPARAM>(&item)));
  EXPECT_FALSE(SendMessageW(list_, LVM_DELETEITEM, 3, 0));
  // For deletion -1 is just a bad index. It does not mean every row, as it does for
  // LVM_SETITEMSTATE.
  EXPECT_FALSE(SendMessageW(list_, LVM_DELETEITEM, static_cast<WPARAM>(-1), 0));
  EXPECT_EQ(SendMessageW(list_, LVM_GETITEMSTATE, 3, LVIS_SELECTED), 0);
  EXPECT_FALSE(SendMessageW(list_, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&item)));
  EXPECT_FALSE(SendMessageW(list_, LVM_SORTITEMS, 0, 0)) << "no comparison";
  EXPECT_EQ(SendMessageW(list_, LVM_EDITLABELW, 3, 0), 0);
  // The count shows that none of the refused messages touched the one real row.
  EXPECT_EQ(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0), 1);
}

TEST_F(ListViewTest, DeletingRowsAndEverything) {
  for (const char16_t* name : {u"a", u"b", u"c"}) AddRow(99, name, u"", u"");
  EXPECT_TRUE(SendMessageW(list_, LVM_DELETEITEM, 1, 0));
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"a", u"c"}));
  EXPECT_TRUE(SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(scripted::ListRowCount(list_), 0);
  EXPECT_EQ(scripted::ListColumnWidth(list_, 0), 120) << "columns survive";
  EXPECT_TRUE(notices.empty());
}

// ---- Selection ------------------------------------------------------------------------------

TEST_F(ListViewTest, StatesSetByMessagesNotifyNothingAndReadBack) {
  for (const char16_t* name : {u"a", u"b", u"c", u"d"}) AddRow(99, name, u"", u"");
  SetSelected(1, true);
  SetSelected(3, true);
  EXPECT_EQ(Selected(0), 0u);
  EXPECT_EQ(Selected(1), LVIS_SELECTED);
  EXPECT_EQ(Selected(3), LVIS_SELECTED);
  // The search starts after the given index, so -1 covers the whole list. From row 1 it finds 3,
  // and from 3 it ends with -1 instead of starting over at the top.
  EXPECT_EQ(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
  EXPECT_EQ(SendMessageW(list_, LVM_GETNEXTITEM, 1, LVNI_SELECTED), 3);
  EXPECT_EQ(SendMessageW(list_, LVM_GETNEXTITEM, 3, LVNI_SELECTED), -1);
  SetSelected(-1, false);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Selected(i), 0u);
  SetSelected(-1, true);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Selected(i), LVIS_SELECTED);
  EXPECT_TRUE(notices.empty());
}

TEST_F(ListViewTest, SingleSelectionListKeepsOneRow) {
  HWND single = MakeList(LVS_SINGLESEL);
  AddColumns(single, 100);
  // From here the helpers act on the single-selection list instead of the one made in SetUp.
  list_ = single;
  for (const char16_t* name : {u"a", u"b"}) AddRow(99, name, u"", u"");
  SetSelected(0, true);
  SetSelected(1, true);
  EXPECT_EQ(Selected(0), 0u);
  EXPECT_EQ(Selected(1), LVIS_SELECTED);
  scripted::TapListRow(single, 0);
  // The gesture that adds a row elsewhere must replace the selection here, since the list may hold
  // only one selected row.
  scripted::AddListRowToSelection(single, 1);
  EXPECT_EQ(Selected(0), 0u);
  EXPECT_EQ(Selected(1), LVIS_SELECTED);
}

TEST_F(ListViewTest, TapsSelectOneRowOrAddToTheSelection) {
  for (const char16_t* name : {u"a", u"b", u"c", u"d"}) AddRow(99, name, u"", u"");
  scripted::TapListRow(list_, 1);
  scripted::AddListRowToSelection(list_, 3);
  EXPECT_EQ(Selected(1), LVIS_SELECTED);
  EXPECT_EQ(Selected(3), LVIS_SELECTED);
  EXPECT_EQ(Selected(0) | Selected(2), 0u);

  const std::vector<Notice> clicks = Of(NM_CLICK);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].item, 1);
  EXPECT_EQ(clicks[1].item, 3);
  // Other item changes may be reported as well, so the loop looks for the one that takes row 3
  // from unselected to selected and does not depend on a count or position.
  bool sawRow3Selected = false;
  for (const Notice& change : Of(LVN_ITEMCHANGED)) {
    if (change.item == 3 && (change.rowNewState & LVIS_SELECTED) && !(change.rowOldState & LVIS_SELECTED)) {
      sawRow3Selected = true;
    }
  }
  EXPECT_TRUE(sawRow3Selected);

  notices.clear();
  scripted::TapListRow(list_, 2);
  EXPECT_EQ(Selected(1) | Selected(3), 0u);
  EXPECT_EQ(Selected(2), LVIS_SELECTED);
  // Rows 1 and 3 lose the selection, row 2 gains it: then the tap itself.
  EXPECT_EQ(Of(LVN_ITEMCHANGED).size(), 3u);
  ASSERT_FALSE(notices.empty());
  // The click must come last, so that a parent handling it already finds the new selection.
  EXPECT_EQ(notices.back().code, NM_CLICK);
}

TEST_F(ListViewTest, DoubleTapReportsTheRowOrNoneOutsideTheRows) {
  for (const char16_t* name : {u"a", u"b"}) AddRow(99, name, u"", u"");
  scripted::DoubleTapListRow(list_, 1);
  // Row -1 asks for a double tap outside all rows, which is still reported but with item -1.
  scripted::DoubleTapListRow(list_, -1);
  const std::vector<Notice> doubles = Of(NM_DBLCLK);
  ASSERT_EQ(doubles.size(), 2u);
  EXPECT_EQ(doubles[0].item, 1);
  EXPECT_EQ(doubles[1].item, -1);
  EXPECT_EQ(Selected(1), 0u) << "a tap outside the rows leaves none selected";
}

TEST_F(ListViewTest, DoubleTapOutsideAFullListStillFindsNoRow) {
  // With 60 rows there is no free space left below the last one, so the tap outside the rows is
  // harder to place than in a short list. Names repeat after 26 rows, which does not matter here.
  for (int i = 0; i < 60; ++i) AddRow(99, u"row" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)), u"", u"");
  scripted::DoubleTapListRow(list_, -1);
  ASSERT_EQ(Of(NM_DBLCLK).size(), 1u);
  EXPECT_EQ(Of(NM_DBLCLK)[0].item, -1);
}

TEST_F(ListViewTest, GainingTheFocusNotifies) {
  AddRow(99, u"a", u"", u"");
  HWND other = MakeList();
  // The focus first goes to another list, so that giving it to list_ is a real change. Events are
  // processed and the notices cleared in between, so that only this change is counted.
  SetFocus(other);
  scripted::ProcessEvents();
  notices.clear();
  SetFocus(list_);
  scripted::ProcessEvents();
  const std::vector<Notice> focus = Of(NM_SETFOCUS);
  ASSERT_EQ(focus.size(), 1u);
  // More than one list exists here, so the sender is checked too.
  EXPECT_EQ(focus[0].from, list_);
}

// ---- Sorting --------------------------------------------------------------------------------

TEST_F(ListViewTest, SortIsStableAndSelectionFollowsItsRows) {
  // The rows keep pointers into this vector, which is const and so never moves its elements while
  // the list uses them.
  const std::vector<Entry> entries{{u"d", u"REG_SZ"},     {u"b", u"REG_DWORD"}, {u"a", u"REG_SZ"},
                                   {u"c", u"REG_BINARY"}, {u"e", u"REG_DWORD"}};
  for (const Entry& entry : entries) {
    AddRow(99, entry.name, u"", entry.type, reinterpret_cast<LPARAM>(&entry));
  }
  SetSelected(0, true);  // d
  // The field goes in wParam and reaches CompareByField unchanged as its third argument.
  auto sortBy = [&](LPARAM field) {
    return SendMessageW(list_, LVM_SORTITEMS, static_cast<WPARAM>(field),
                        reinterpret_cast<LPARAM>(&CompareByField));
  };
  ASSERT_TRUE(sortBy(0));
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"a", u"b", u"c", u"d", u"e"}));
  // Row d was selected at index 0 and is now at 3: the selection belongs to the row, not to the
  // position.
  EXPECT_EQ(Selected(3), LVIS_SELECTED);
  // The types sort as REG_BINARY (c), REG_DWORD (b, e) and REG_SZ (a, d). CompareByField gives 0
  // within a type, so only a stable sort keeps b before e and a before d.
  ASSERT_TRUE(sortBy(1));
  // By type, with name order kept within each type.
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"c", u"b", u"e", u"a", u"d"}));
  // Sorting again by the same field must change nothing.
  ASSERT_TRUE(sortBy(1));
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"c", u"b", u"e", u"a", u"d"}));
  EXPECT_EQ(Selected(4), LVIS_SELECTED);
  EXPECT_EQ(Cell(4, 2), u"REG_SZ");
  EXPECT_TRUE(notices.empty());
}

// For the parameters used below the result lies between -2 and 2. Comparing 0 with itself gives
// -2, so an item counts as smaller than itself; 1 against 2 gives 1, while 2 against 1 gives 0.
int Erratic(LPARAM first, LPARAM second, LPARAM) {
  // Contradicts itself: no order can satisfy it.
  return ((first * 7 + second * 13) % 5) - 2;
}

TEST_F(ListViewTest, AnInconsistentComparisonLeavesTheSameRows) {
  for (int i = 0; i < 40; ++i) {
    // The row's parameter is its number from 0 to 39, which identifies it after the sort whatever
    // its name.
    AddRow(99, std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + (i >= 26 ? u"2" : u""),
           u"", u"", i);
  }
  ASSERT_TRUE(SendMessageW(list_, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&Erratic)));
  // Forty rows, each with a parameter from 0 to 39 and none seen twice, must be exactly the rows
  // inserted. The order itself is not checked, as no order would be right.
  std::vector<bool> seen(40, false);
  for (int i = 0; i < 40; ++i) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = i;
    ASSERT_TRUE(SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    // These two checks are fatal because the value is used as an index into seen right after.
    ASSERT_GE(item.lParam, 0);
    ASSERT_LT(item.lParam, 40);
    EXPECT_FALSE(seen[static_cast<std::size_t>(item.lParam)]);
    seen[static_cast<std::size_t>(item.lParam)] = true;
  }
}

// ---- Label editing --------------------------------------------------------------------------

TEST_F(ListViewTest, EndOfEditKeepsTheTextOnlyWhenTheParentSaysSo) {
  // The edited row is the second one, so that an index or parameter left at a default, or taken
  // from the first row, would be noticed.
  AddRow(99, u"first", u"", u"", 11);
  AddRow(99, u"old", u"", u"", 22);
  // The refusal comes first, so the row still reads "old" when the second round accepts the new
  // text.
  for (LRESULT answer : {LRESULT{0}, LRESULT{1}}) {
    notices.clear();
    onNotify = [answer](const NMHDR& header) -> LRESULT {
      return header.code == LVN_ENDLABELEDITW ? answer : 0;
    };
    scripted::EditListLabel(list_, 1, u"new");
    const std::vector<Notice> ends = Of(LVN_ENDLABELEDITW);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].item, 1);
    EXPECT_TRUE(ends[0].hasText);
    EXPECT_EQ(ends[0].text, u"new");
    EXPECT_EQ(ends[0].editParam, 22);
    // The parent's answer to the end notification decides: nonzero keeps the typed text, 0
    // restores the old one.
    EXPECT_EQ(Cell(1, 0), answer ? u"new" : u"old");
  }
}

TEST_F(ListViewTest, RefusedBeginAndCancelledEdits) {
  AddRow(99, u"name", u"", u"");
  // For the begin notification a nonzero answer refuses the edit, the reverse of its meaning at
  // the end. LVM_EDITLABELW then returns 0, and no end is reported for an edit that never began.
  onNotify = [](const NMHDR& header) -> LRESULT { return header.code == LVN_BEGINLABELEDITW; };
  EXPECT_EQ(SendMessageW(list_, LVM_EDITLABELW, 0, 0), 0);
  EXPECT_TRUE(Of(LVN_ENDLABELEDITW).empty());

  // This parent would accept a new text, so the unchanged name below is due to the cancelling and
  // not to a refusal.
  onNotify = [](const NMHDR& header) -> LRESULT { return header.code == LVN_ENDLABELEDITW; };
  EXPECT_NE(SendMessageW(list_, LVM_EDITLABELW, 0, 0), 0);
  EXPECT_EQ(SendMessageW(list_, LVM_EDITLABELW, static_cast<WPARAM>(-1), 0), 0);  // cancels
  const std::vector<Notice> ends = Of(LVN_ENDLABELEDITW);
  ASSERT_EQ(ends.size(), 1u);
  // A cancelled edit still reports its end, but without a text.
  EXPECT_FALSE(ends[0].hasText);
  EXPECT_EQ(Cell(0, 0), u"name");
}

TEST_F(ListViewTest, EditRestartedInsideTheEndNotificationStartsAfterIt) {
  AddRow(99, u"value", u"", u"");
  int ends = 0;
  onNotify = [&](const NMHDR& header) -> LRESULT {
    if (header.code != LVN_ENDLABELEDITW) return 0;
    // The header is the first member of NMLVDISPINFOW, so the full record can be reached from it.
    // This holds only because the code was checked on the line before.
    const auto& record = reinterpret_cast<const NMLVDISPINFOW&>(header);
    // Only the first end starts a new edit. Without the count each end would restart the edit and
    // it could never be finished.
    if (++ends == 1) {
      // Sent while the first edit is still being ended. The list has to put the new edit off until
      // this handler has returned.
      SendMessageW(list_, LVM_EDITLABELW, static_cast<WPARAM>(record.item.iItem), 0);
      return 0;
    }
    return 1;
  };
  scripted::EditListLabel(list_, 0, u"");
  EXPECT_EQ(Cell(0, 0), u"value");
  // Gives the postponed edit its chance to begin.
  scripted::ProcessEvents();
  EXPECT_EQ(Of(LVN_BEGINLABELEDITW).size(), 2u) << "the edit started again";
  // Types into the edit that is already open, so the number of begin notifications stays at 2.
  // This second end is answered with 1 and the name is kept.
  scripted::EditListLabel(list_, 0, u"renamed");
  EXPECT_EQ(Of(LVN_BEGINLABELEDITW).size(), 2u) << "typed into the restarted edit";
  EXPECT_EQ(Cell(0, 0), u"renamed");
}

TEST_F(ListViewTest, SortingInsideTheEndOfAnEditKeepsTheNewNameOnItsRow) {
  const std::vector<Entry> entries{{u"b", u""}, {u"c", u""}};
  for (const Entry& entry : entries) AddRow(99, entry.name, u"", u"", reinterpret_cast<LPARAM>(&entry));
  onNotify = [&](const NMHDR& header) -> LRESULT {
    if (header.code != LVN_ENDLABELEDITW) return 0;
    // The row moves while its edit ends.
    SendMessageW(list_, LVM_SORTITEMS, 1, reinterpret_cast<LPARAM>(&CompareByField));
    // With row 0 gone the edited row moves from index 1 to 0. The new text must follow the row: an
    // index remembered from before the notification would point past the end.
    SendMessageW(list_, LVM_DELETEITEM, 0, 0);
    return 1;
  };
  scripted::EditListLabel(list_, 1, u"z");
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"z"}));
}

TEST_F(ListViewTest, DeletingTheEditedRowEndsTheEditSilently) {
  AddRow(99, u"value", u"", u"");
  ASSERT_NE(SendMessageW(list_, LVM_EDITLABELW, 0, 0), 0);
  // Drops what the start of the edit reported, so that only later notices remain.
  notices.clear();
  SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
  // The edit went away with its row, so the cancel request finds nothing to end and no late
  // notification may follow.
  EXPECT_EQ(SendMessageW(list_, LVM_EDITLABELW, static_cast<WPARAM>(-1), 0), 0);
  EXPECT_TRUE(Of(LVN_ENDLABELEDITW).empty());
}

// ---- Images and context requests --------------------------------------------------------------

TEST_F(ListViewTest, RowsShowTheirImageFromTheSmallImageList) {
  AddRow(99, u"text", u"", u"", 0, 2);
  AddRow(99, u"binary", u"", u"", 0, 3);
  // Image 9 lies beyond the four images added below, so this row never shows one.
  AddRow(99, u"none", u"", u"", 0, 9);
  EXPECT_EQ(scripted::ListRowImage(list_, 0), -1) << "no image list yet";
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLORDDB, 4, 0);
  ASSERT_NE(images, nullptr);
  // Four images are enough: the list shows whatever the list holds.
  static const BitmapPaletteEntry palette[] = {{'x', 0xFF000000u}};
  // One line of art is 64 pixels, enough for four images of 16, and the strip repeats it 16 times
  // for the height.
  static const char* const rows[] = {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"};
  static const char* const strip[16] = {rows[0], rows[0], rows[0], rows[0], rows[0], rows[0],
                                        rows[0], rows[0], rows[0], rows[0], rows[0], rows[0],
                                        rows[0], rows[0], rows[0], rows[0]};
  static const BitmapTemplate bitmap{139, 64, 16, palette, 1, strip, nullptr};
  static const ResourceModule module{nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, &bitmap, 1};
  HBITMAP loaded = LoadBitmapW(&module, MAKEINTRESOURCEW(139));
  ASSERT_EQ(ImageList_Add(images, loaded, nullptr), 0);
  // The image list keeps its own images, so the bitmap is no longer needed.
  DeleteObject(loaded);
  // The message returns the image list used before, and there was none.
  EXPECT_EQ(SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images)), 0);
  EXPECT_EQ(scripted::ListRowImage(list_, 0), 2);
  EXPECT_EQ(scripted::ListRowImage(list_, 1), 3);
  EXPECT_EQ(scripted::ListRowImage(list_, 2), -1);
  // The list view does not keep the images alive. It must notice that its image list is gone and
  // show none.
  ImageList_Destroy(images);
  EXPECT_EQ(scripted::ListRowImage(list_, 0), -1) << "a destroyed list shows nothing";
}

TEST_F(ListViewTest, TapAndHoldSelectsTheRowAndAsksTheParentForItsMenu) {
  for (const char16_t* name : {u"a", u"b", u"c"}) AddRow(99, name, u"", u"");
  SetSelected(0, true);
  SetSelected(1, true);
  // Holds on the middle of a row's label and returns the point packed as the context request
  // should carry it.
  auto holdOn = [&](int row) {
    RECT rect{};
    // On the way in, left says which part of the row is wanted. The message then overwrites it
    // with the real rectangle.
    rect.left = LVIR_LABEL;
    EXPECT_TRUE(SendMessageW(list_, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)));
    const RECT placed = scripted::WindowRectInParent(list_);
    // The row's rectangle is relative to the list while TapAndHold is given the parent, so the
    // list's place in its parent is added.
    const int x = placed.left + (rect.left + rect.right) / 2;
    const int y = placed.top + (rect.top + rect.bottom) / 2;
    scripted::TapAndHold(parent_, x, y);
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
  };

  // On a selected row the selection stays as it is.
  const LPARAM first = holdOn(1);
  EXPECT_EQ(Selected(0), LVIS_SELECTED);
  EXPECT_EQ(Selected(1), LVIS_SELECTED);
  EXPECT_TRUE(Of(LVN_ITEMCHANGED).empty());
  // Elsewhere it selects that row alone, as a tap would.
  const LPARAM second = holdOn(2);
  EXPECT_EQ(Selected(0) | Selected(1), 0u);
  EXPECT_EQ(Selected(2), LVIS_SELECTED);
  EXPECT_FALSE(Of(LVN_ITEMCHANGED).empty());
  // Both holds ask for a menu, in order and at the points touched, whether or not the selection
  // changed.
  EXPECT_EQ(contextRequests, (std::vector<LPARAM>{first, second}));
}

}  // namespace
