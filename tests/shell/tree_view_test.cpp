// The tree view as the application drives it (messages) and as a user does
// (taps, double taps, typing), with the notifications each sends.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "platform/controls.h"
#include "platform/shell/window_record.h"
#include "platform/testing.h"
#include "tests/shell/common_controls_fixture.h"

namespace {

using controls_test::ControlsTest;
using controls_test::Notice;

// Gives each test an empty tree and short wrappers around the tree view messages. Requests go in
// through SendMessageW or as Qt events, and the resulting notifications are read from the notices
// list; a test that has to answer as the parent window sets onNotify. Tests clear notices after
// their preparation, so that only the step under test is counted.
class TreeViewTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    tree_ = MakeTree();
    ASSERT_NE(tree_, nullptr);
  }

  // Returns the new item's handle, or null when the insertion is refused. The children argument
  // sets only the flag that promises children; it inserts none, which is how a test gets an expand
  // button on an empty item. Without an explicit position, siblings end up in sorted order
  // whatever the order of the calls.
  HTREEITEM Insert(HTREEITEM parent, const std::u16string& text, HTREEITEM after = TVI_SORT,
                   int children = 0, LPARAM param = 0) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_CHILDREN;
    // The structure wants a writable pointer, so the text is copied; the copy lives until the
    // message has been answered.
    std::u16string copy = text;
    insert.item.pszText = copy.data();
    insert.item.cchTextMax = static_cast<int>(copy.size());
    insert.item.iImage = 1;
    insert.item.iSelectedImage = 1;  // not in the mask: not applied
    insert.item.cChildren = children;
    insert.item.lParam = param;
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  }

  // Relations that start from the tree itself, such as the root, the selection or the first
  // visible item, need no item. Null means that there is nothing in that direction.
  HTREEITEM Next(WPARAM relation, HTREEITEM item = nullptr) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree_, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
  }

  std::u16string Text(HTREEITEM item) {
    WCHAR buffer[256] = {};
    TVITEMW get{};
    get.mask = TVIF_TEXT;
    get.hItem = item;
    get.pszText = buffer;
    get.cchTextMax = 256;
    if (!SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get))) return u"<none>";
    return buffer;
  }

  // Lists one level only, in display order, by taking the first child and following the sibling
  // links. A null parent means the top level.
  std::vector<std::u16string> Children(HTREEITEM parent) {
    std::vector<std::u16string> texts;
    HTREEITEM child = parent ? Next(TVGN_CHILD, parent) : Next(TVGN_ROOT);
    for (; child != nullptr; child = Next(TVGN_NEXT, child)) texts.push_back(Text(child));
    return texts;
  }

  // Asks for just the selected and expanded bits. The result of the message is not checked, so
  // pass only the handle of a living item.
  UINT State(HTREEITEM item) {
    TVITEMW get{};
    get.mask = TVIF_STATE;
    get.hItem = item;
    get.stateMask = TVIS_SELECTED | TVIS_EXPANDED;
    SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get));
    return get.state;
  }

  // The result tells whether the item changed: it is FALSE when the item already is in the
  // requested state, when the parent refuses and when the handle is bad.
  BOOL Expand(HTREEITEM item, WPARAM action) {
    return static_cast<BOOL>(
        SendMessageW(tree_, TVM_EXPAND, action, reinterpret_cast<LPARAM>(item)));
  }

  // Null clears the selection. The result is TRUE even if the item was selected already, so it
  // does not tell whether a notification was sent.
  BOOL Select(HTREEITEM item) {
    return static_cast<BOOL>(
        SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)));
  }

  // Removes the item with everything below it; TVI_ROOT empties the whole tree.
  BOOL Delete(HTREEITEM item) {
    return static_cast<BOOL>(SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)));
  }

  // The application's expansion handler: children on expanding, gone again
  // after collapsing.
  void FillOnExpand(std::vector<std::u16string> names) {
    // The handler runs long after this function has returned, so it keeps its own copy of the
    // names. Each name is inserted with the children flag set, giving it an expand button of its
    // own. The header is the first member of the larger record, and the record's other fields are
    // read only once the code shows that it is a tree notification.
    onNotify = [this, names](const NMHDR& header) -> LRESULT {
      const auto& record = reinterpret_cast<const NMTREEVIEWW&>(header);
      if (header.code == TVN_ITEMEXPANDINGW && record.action == TVE_EXPAND) {
        for (const std::u16string& name : names) Insert(record.itemNew.hItem, name, TVI_SORT, 1);
      }
      if (header.code == TVN_ITEMEXPANDEDW && record.action == TVE_COLLAPSE) {
        HTREEITEM child = Next(TVGN_CHILD, record.itemNew.hItem);
        while (child != nullptr) {
          // The sibling has to be fetched before the deletion, because afterwards the child's
          // handle no longer leads anywhere.
          HTREEITEM next = Next(TVGN_NEXT, child);
          Delete(child);
          child = next;
        }
      }
      return 0;
    };
  }

  // A Qt scroll area receives its mouse input through its viewport, so made-up mouse events must
  // go there and not to the outer widget.
  QWidget* Viewport() {
    return static_cast<QAbstractScrollArea*>(shell::FindRecord(tree_)->widget)->viewport();
  }

  // The left button is the one that changes in every event, while held is the state after the
  // change: the left button for a press, none for a release. The event is handled completely
  // before this returns.
  static void SendMouse(QWidget* target, QEvent::Type type, QPoint point, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(point), QPointF(point), QPointF(target->mapToGlobal(point)),
                      Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }

  // A real double tap at a point of the tree's client area.
  void DoubleTapAt(QPoint point) {
    QWidget* viewport = Viewport();
    // Item rectangles are relative to the tree's widget and mouse events to its viewport, so the
    // point is converted first.
    const QPoint local = viewport->mapFrom(shell::FindRecord(tree_)->widget, point);
    SendMouse(viewport, QEvent::MouseButtonPress, local, Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, local, Qt::NoButton);
    // Qt reports the second press of a double click as a double click event in place of a press,
    // so the sequence has no second press.
    SendMouse(viewport, QEvent::MouseButtonDblClick, local, Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, local, Qt::NoButton);
    scripted::ProcessEvents();
  }

  // A key pressed while the tree has the focus.
  void PressKey(int key) {
    // Keys go to the widget that holds the focus, not to its viewport. No release follows and no
    // queued events are run here.
    QWidget* widget = shell::FindRecord(tree_)->widget;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
  }

  // Created anew for each test by SetUp.
  HWND tree_ = nullptr;
};

// ---- Insertion ------------------------------------------------------------------------------

TEST_F(TreeViewTest, FirstVisibleItemIsReadAndScrolledTo) {
  HTREEITEM root = Insert(nullptr, u"Root", TVI_SORT, 1);
  std::vector<HTREEITEM> children;
  for (int i = 0; i < 60; ++i) {
    // Built by appending: GCC 12 warns falsely on chains of operator+.
    std::u16string name = u"K";
    // The tens become a letter and the units a digit, so 37 gives "KD7". The names arrive already
    // sorted, which makes the index in children equal to the position on screen.
    name += static_cast<char16_t>(u'A' + i / 10);
    name += static_cast<char16_t>(u'0' + i % 10);
    children.push_back(Insert(root, name));
  }
  // Its parent, children[5], is never expanded, so this item has no visible row.
  HTREEITEM hidden = Insert(children[5], u"Hidden");
  SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
  scripted::ProcessEvents();
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), root);

  // Children 30 to 59 make 30 rows, enough to fill the view below child 30, so the tree can really
  // scroll that far.
  EXPECT_TRUE(SendMessageW(tree_, TVM_SELECTITEM, TVGN_FIRSTVISIBLE,
                           reinterpret_cast<LPARAM>(children[30])));
  scripted::ProcessEvents();
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), children[30]);
  // Scrolling selects nothing.
  EXPECT_EQ(Next(TVGN_CARET), nullptr);
  // An item inside a collapsed one cannot be brought to the top.
  EXPECT_FALSE(SendMessageW(tree_, TVM_SELECTITEM, TVGN_FIRSTVISIBLE,
                            reinterpret_cast<LPARAM>(hidden)));
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), children[30]);
}

TEST_F(TreeViewTest, SortedInsertionIgnoresCaseAndKeepsSiblingsInOrder) {
  // A comparison by plain character codes would put ALPHA2, Alpha and Delta before all the
  // lower-case names. Ignoring case compares "alpha", "alpha1" and "alpha2", so the three stay
  // together.
  for (const char16_t* name : {u"beta", u"Alpha", u"gamma", u"ALPHA2", u"Delta", u"alpha1"}) {
    ASSERT_NE(Insert(TVI_ROOT, name), nullptr);
  }
  EXPECT_EQ(Children(nullptr), (std::vector<std::u16string>{u"Alpha", u"alpha1", u"ALPHA2",
                                                            u"beta", u"Delta", u"gamma"}));
  EXPECT_EQ(SendMessageW(tree_, TVM_GETCOUNT, 0, 0), 6);
}

TEST_F(TreeViewTest, SortedInsertionInAnyArrivalOrderGivesTheSameOrder) {
  HTREEITEM top = Insert(TVI_ROOT, u"Top", TVI_SORT, 1);
  std::vector<std::u16string> names;
  for (int i = 0; i < 300; ++i) {
    // The first letter changes fastest: 0 gives "KeyaA", 25 gives "KeyzA" and 27 gives "KeybB".
    // All 300 names still differ when case is ignored, so there is only one correct order.
    names.push_back(u"Key" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                    std::u16string(1, static_cast<char16_t>(u'A' + i / 26)));
  }
  std::vector<std::u16string> arrival = names;
  // The first 100 names arrive as generated and the other 200 backwards. Neither part is sorted,
  // since "KeyaB" follows "KeyzA" but belongs near the front.
  std::reverse(arrival.begin() + 100, arrival.end());  // part in order, part reversed
  for (const std::u16string& name : arrival) Insert(top, name);
  std::vector<std::u16string> expected = names;
  // The expected order is worked out independently of the tree, by folding A to Z to lower case
  // and comparing the results. As no two names are equal, it does not matter that std::sort may
  // swap equal elements.
  std::sort(expected.begin(), expected.end(), [](const std::u16string& a, const std::u16string& b) {
    std::u16string fa = a, fb = b;
    for (auto& c : fa) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    for (auto& c : fb) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    return fa < fb;
  });
  EXPECT_EQ(Children(top), expected);
}

// One row of the placement table. The name becomes part of the test's name, so it must be unique
// and made of letters and digits.
struct PlacementCase {
  const char* name;
  int after;  // -1 TVI_FIRST, -2 TVI_LAST, otherwise the index of the sibling to follow
  std::vector<std::u16string> expected;
};

class TreePlacementTest : public TreeViewTest,
                          public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(TreePlacementTest, NewItemGoesWhereAsked) {
  std::vector<HTREEITEM> items;
  // Appending with TVI_LAST fixes the order a, b, c without relying on sorting.
  for (const char16_t* name : {u"a", u"b", u"c"}) items.push_back(Insert(TVI_ROOT, name, TVI_LAST));
  const PlacementCase& placement = GetParam();
  // Turns the table's number into a position: 0 picks the handle of "a", so the new item lands
  // between "a" and "b". An index of 2 follows the last sibling and must give the same list as -2.
  HTREEITEM after = placement.after == -1   ? TVI_FIRST
                    : placement.after == -2 ? TVI_LAST
                                            : items[static_cast<std::size_t>(placement.after)];
  ASSERT_NE(Insert(TVI_ROOT, u"new", after), nullptr);
  EXPECT_EQ(Children(nullptr), placement.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Places, TreePlacementTest,
    ::testing::Values(PlacementCase{"First", -1, {u"new", u"a", u"b", u"c"}},
                      PlacementCase{"Last", -2, {u"a", u"b", u"c", u"new"}},
                      PlacementCase{"AfterFirst", 0, {u"a", u"new", u"b", u"c"}},
                      PlacementCase{"AfterLast", 2, {u"a", u"b", u"c", u"new"}}),
    [](const ::testing::TestParamInfo<PlacementCase>& param) { return param.param.name; });

TEST_F(TreeViewTest, ExpandButtonFollowsTheChildrenFlagAndTheChildren) {
  // The two items separate the two reasons for a button: this one has the flag but no children,
  // the next has neither until a child is inserted below it.
  HTREEITEM flagged = Insert(TVI_ROOT, u"Flagged", TVI_SORT, 1);
  HTREEITEM plain = Insert(TVI_ROOT, u"Plain", TVI_SORT, 0);
  EXPECT_TRUE(scripted::TreeItemHasExpandButton(tree_, flagged));
  EXPECT_FALSE(scripted::TreeItemHasExpandButton(tree_, plain));

  Insert(plain, u"Child");
  EXPECT_TRUE(scripted::TreeItemHasExpandButton(tree_, plain));

  // Only the flag is in the mask, so the text and images stay. With the flag gone and no real
  // children, nothing is left to justify the button.
  TVITEMW set{};
  set.mask = TVIF_CHILDREN;
  set.hItem = flagged;
  set.cChildren = 0;
  ASSERT_TRUE(SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&set)));
  EXPECT_FALSE(scripted::TreeItemHasExpandButton(tree_, flagged));
}

TEST_F(TreeViewTest, SelectedImageIsZeroUnlessSet) {
  // Insert fills in a selected image of 1 but leaves its bit out of the mask, so the value must be
  // ignored and read back as 0.
  HTREEITEM item = Insert(TVI_ROOT, u"Item");
  TVINSERTSTRUCTW insert{};
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  std::u16string text = u"Other";
  insert.item.pszText = text.data();
  insert.item.iImage = 1;
  insert.item.iSelectedImage = 3;
  HTREEITEM other =
      reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  // Both items have image 1, so only the selected image tells them apart: 0 where it was not
  // given, 3 where it was.
  for (auto [handle, image, selected] : {std::tuple{item, 1, 0}, std::tuple{other, 1, 3}}) {
    TVITEMW get{};
    get.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    get.hItem = handle;
    ASSERT_TRUE(SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get)));
    EXPECT_EQ(get.iImage, image);
    EXPECT_EQ(get.iSelectedImage, selected);
  }
}

// ---- Expansion ------------------------------------------------------------------------------

TEST_F(TreeViewTest, ExpandingNotifiesBeforeAndAfterAndShowsWhatWasInsertedMeanwhile) {
  HTREEITEM root = Insert(TVI_ROOT, u"HKEY_LOCAL_MACHINE", TVI_SORT, 1, 0x80000002);
  std::vector<std::u16string> childrenSeenAtExpanded;
  // Plays the application: it fills the item while the expansion is being announced, and records
  // what is there once it has happened.
  onNotify = [&](const NMHDR& header) -> LRESULT {
    const auto& record = reinterpret_cast<const NMTREEVIEWW&>(header);
    if (header.code == TVN_ITEMEXPANDINGW) {
      EXPECT_EQ(Next(TVGN_CHILD, record.itemNew.hItem), nullptr) << "expanding comes first";
      for (const char16_t* name : {u"System", u"Drivers", u"Software"}) {
        Insert(record.itemNew.hItem, name);
      }
    }
    if (header.code == TVN_ITEMEXPANDEDW) childrenSeenAtExpanded = Children(record.itemNew.hItem);
    return 0;
  };
  EXPECT_TRUE(Expand(root, TVE_EXPAND));

  // The codes are compared as a whole list, so an extra notification, for instance from the
  // insertions, would fail as well.
  ASSERT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
  for (const Notice& notice : notices) {
    EXPECT_EQ(notice.action, TVE_EXPAND);
    EXPECT_EQ(notice.newItem, root);
    EXPECT_EQ(notice.newParam, 0x80000002);
    EXPECT_EQ(notice.from, tree_);
    EXPECT_EQ(notice.id, 2u);
  }
  // The item must count as expanded by the time the second notification is sent, not only after
  // the message returns.
  EXPECT_EQ(notices[1].newState & TVIS_EXPANDED, TVIS_EXPANDED);
  // Inserted as System, Drivers, Software, and sorted by the insertion itself.
  EXPECT_EQ(childrenSeenAtExpanded, (std::vector<std::u16string>{u"Drivers", u"Software", u"System"}));
  EXPECT_TRUE(scripted::IsTreeItemExpanded(tree_, root));
  EXPECT_EQ(State(root) & TVIS_EXPANDED, TVIS_EXPANDED);
}

TEST_F(TreeViewTest, ExpandingTwiceOrCollapsingACollapsedItemSendsNothing) {
  HTREEITEM root = Insert(TVI_ROOT, u"Root", TVI_SORT, 1);
  FillOnExpand({u"A"});
  EXPECT_FALSE(Expand(root, TVE_COLLAPSE));
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(Expand(root, TVE_EXPAND));
  // Drops the two notifications of the successful expansion, so that the repeated one is measured
  // from zero.
  notices.clear();
  EXPECT_FALSE(Expand(root, TVE_EXPAND));
  EXPECT_TRUE(notices.empty());
  // If the handler had run a second time, there would be two items called "A".
  EXPECT_EQ(Children(root), (std::vector<std::u16string>{u"A"}));
}

TEST_F(TreeViewTest, RefusedExpansionStaysCollapsed) {
  HTREEITEM root = Insert(TVI_ROOT, u"Root", TVI_SORT, 1);
  // A nonzero answer to the expanding notification refuses the expansion. The second notification
  // is then left out, since nothing has happened.
  onNotify = [](const NMHDR& header) -> LRESULT { return header.code == TVN_ITEMEXPANDINGW; };
  EXPECT_FALSE(Expand(root, TVE_EXPAND));
  EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW}));
  EXPECT_FALSE(scripted::IsTreeItemExpanded(tree_, root));
}

TEST_F(TreeViewTest, ExpandingAKeyWithoutChildrenTakesItsButtonAway) {
  HTREEITEM root = Insert(TVI_ROOT, u"Empty", TVI_SORT, 1);
  // What the application does when it finds no subkeys.
  onNotify = [&](const NMHDR& header) -> LRESULT {
    // The flag is cleared while the expansion is still under way, so the tree has to look at the
    // item again after the handler returns.
    if (header.code == TVN_ITEMEXPANDINGW) {
      TVITEMW set{};
      set.mask = TVIF_CHILDREN;
      set.hItem = reinterpret_cast<const NMTREEVIEWW&>(header).itemNew.hItem;
      set.cChildren = 0;
      SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&set));
    }
    return 0;
  };
  scripted::ExpandTreeItem(tree_, root);
  // Unlike a refused expansion, this one is still announced as finished, although there was
  // nothing to open.
  EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
  EXPECT_FALSE(scripted::TreeItemHasExpandButton(tree_, root));
  EXPECT_FALSE(scripted::IsTreeItemExpanded(tree_, root));
  EXPECT_EQ(Next(TVGN_CHILD, root), nullptr);
}

TEST_F(TreeViewTest, TappingTheButtonExpandsAndCollapsesThroughTheSameNotifications) {
  HTREEITEM root = Insert(TVI_ROOT, u"Root", TVI_SORT, 1);
  FillOnExpand({u"One", u"Two"});
  // Takes the user's route instead of TVM_EXPAND, so the handler and the order of notifications
  // are checked for both.
  scripted::ExpandTreeItem(tree_, root);
  EXPECT_TRUE(scripted::IsTreeItemExpanded(tree_, root));
  EXPECT_EQ(Children(root), (std::vector<std::u16string>{u"One", u"Two"}));
  scripted::CollapseTreeItem(tree_, root);
  EXPECT_FALSE(scripted::IsTreeItemExpanded(tree_, root));
  EXPECT_EQ(Next(TVGN_CHILD, root), nullptr);
  EXPECT_TRUE(scripted::TreeItemHasExpandButton(tree_, root)) << "the flag keeps the button";
  // Each change of state sends its own pair, and the action in the record tells which pair is
  // which: the first two expand, the last two collapse.
  const std::vector<UINT> expected{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW, TVN_ITEMEXPANDINGW,
                                   TVN_ITEMEXPANDEDW};
  EXPECT_EQ(Codes(), expected);
  EXPECT_EQ(notices[2].action, TVE_COLLAPSE);
  EXPECT_EQ(notices[3].action, TVE_COLLAPSE);
}

TEST_F(TreeViewTest, CollapseThenExpandReadsTheChildrenAgain) {
  HTREEITEM root = Insert(TVI_ROOT, u"Root", TVI_SORT, 1);
  std::vector<std::u16string> names{u"Old"};
  // Captures names by reference, so a name added between two expansions is seen by the next one,
  // as a change in the underlying data would be.
  onNotify = [&](const NMHDR& header) -> LRESULT {
    const auto& record = reinterpret_cast<const NMTREEVIEWW&>(header);
    if (header.code == TVN_ITEMEXPANDINGW && record.action == TVE_EXPAND) {
      for (const std::u16string& name : names) Insert(record.itemNew.hItem, name);
    }
    if (header.code == TVN_ITEMEXPANDEDW && record.action == TVE_COLLAPSE) {
      // Asks for the first child again each time, because the previous one has just been deleted.
      // The loop ends when the item is empty.
      for (HTREEITEM child = Next(TVGN_CHILD, root); child != nullptr; child = Next(TVGN_CHILD, root)) {
        Delete(child);
      }
    }
    return 0;
  };
  Expand(root, TVE_EXPAND);
  names.push_back(u"Added");
  Expand(root, TVE_COLLAPSE);
  Expand(root, TVE_EXPAND);
  // Had the collapse left the old children in place, "Old" would be listed twice.
  EXPECT_EQ(Children(root), (std::vector<std::u16string>{u"Added", u"Old"}));
}

TEST_F(TreeViewTest, ToggleOpensAndClosesThroughTheSameNotifications) {
  HTREEITEM root = Insert(TVI_ROOT, u"Root", TVI_SORT, 1);
  FillOnExpand({u"Child"});
  // Toggling is resolved to a direction before anyone is told: the records say expand or collapse,
  // never toggle.
  EXPECT_TRUE(Expand(root, TVE_TOGGLE));
  EXPECT_TRUE(scripted::IsTreeItemExpanded(tree_, root));
  EXPECT_TRUE(Expand(root, TVE_TOGGLE));
  EXPECT_FALSE(scripted::IsTreeItemExpanded(tree_, root));
  ASSERT_EQ(notices.size(), 4u);
  EXPECT_EQ(notices[0].action, TVE_EXPAND);
  EXPECT_EQ(notices[2].action, TVE_COLLAPSE);
}

// ---- Selection ------------------------------------------------------------------------------

TEST_F(TreeViewTest, SelectingNotifiesOnceAndReselectingNotAtAll) {
  // The two parameters differ so that the records show whether old and new item data were mixed
  // up.
  HTREEITEM a = Insert(TVI_ROOT, u"A", TVI_SORT, 0, 11);
  HTREEITEM b = Insert(TVI_ROOT, u"B", TVI_SORT, 0, 22);
  EXPECT_TRUE(Select(a));
  // Selecting the same item again succeeds but must not add a notification; only two changes are
  // expected from three calls.
  EXPECT_TRUE(Select(a));
  EXPECT_TRUE(Select(b));
  const std::vector<Notice> changes = Of(TVN_SELCHANGEDW);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].oldItem, nullptr);
  EXPECT_EQ(changes[0].newItem, a);
  EXPECT_EQ(changes[0].newParam, 11);
  // A selection made by message has no known cause, in contrast to one made by mouse or by
  // keyboard.
  EXPECT_EQ(changes[0].action, TVC_UNKNOWN);
  EXPECT_EQ(changes[1].oldItem, a);
  EXPECT_EQ(changes[1].oldParam, 11);
  EXPECT_EQ(changes[1].newItem, b);
  EXPECT_EQ(changes[1].newState & TVIS_SELECTED, TVIS_SELECTED);
  EXPECT_EQ(Next(TVGN_CARET), b);
  EXPECT_EQ(State(b) & TVIS_SELECTED, TVIS_SELECTED);
  EXPECT_EQ(State(a) & TVIS_SELECTED, 0u);
}

TEST_F(TreeViewTest, TapSelectsByMouseAndASecondTapSendsNothing) {
  HTREEITEM a = Insert(TVI_ROOT, u"A");
  HTREEITEM b = Insert(TVI_ROOT, u"B");
  Select(a);
  notices.clear();
  scripted::TapTreeItem(tree_, b);
  scripted::TapTreeItem(tree_, b);
  // The complete list is compared, so a label edit begun immediately by the second tap would fail
  // here too.
  ASSERT_EQ(Codes(), (std::vector<UINT>{TVN_SELCHANGEDW}));
  EXPECT_EQ(notices[0].action, TVC_BYMOUSE);
  EXPECT_EQ(notices[0].oldItem, a);
  EXPECT_EQ(notices[0].newItem, b);
}

TEST_F(TreeViewTest, SelectingNothingClearsTheSelectionOnce) {
  HTREEITEM a = Insert(TVI_ROOT, u"A");
  Select(a);
  notices.clear();
  // Clearing succeeds both times, but only the first call changes anything and is reported.
  EXPECT_TRUE(Select(nullptr));
  EXPECT_TRUE(Select(nullptr));
  ASSERT_EQ(Of(TVN_SELCHANGEDW).size(), 1u);
  EXPECT_EQ(notices[0].oldItem, a);
  EXPECT_EQ(notices[0].newItem, nullptr);
  EXPECT_EQ(Next(TVGN_CARET), nullptr);
}

TEST_F(TreeViewTest, CollapsingMovesTheSelectionUpFromAHiddenItem) {
  HTREEITEM root = Insert(TVI_ROOT, u"Root", TVI_SORT, 1);
  FillOnExpand({u"Child"});
  Expand(root, TVE_EXPAND);
  HTREEITEM child = Next(TVGN_CHILD, root);
  Select(child);
  notices.clear();
  EXPECT_TRUE(Expand(root, TVE_COLLAPSE));
  // The selection must leave the child before the last notification, because the handler deletes
  // the children there. A later move would start from an item that no longer exists.
  ASSERT_EQ(Codes(),
            (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_SELCHANGEDW, TVN_ITEMEXPANDEDW}));
  // The child is gone by now; its handle is only compared and must not be sent to the tree.
  EXPECT_EQ(notices[1].oldItem, child);
  EXPECT_EQ(notices[1].newItem, root);
  EXPECT_EQ(Next(TVGN_CARET), root);
}

TEST_F(TreeViewTest, SelectingInsideTheSelectionHandlerEndsOnTheLastChoice) {
  HTREEITEM a = Insert(TVI_ROOT, u"A");
  HTREEITEM b = Insert(TVI_ROOT, u"B");
  // Select a key's parent, then the key again, as the editing commands do.
  bool once = false;
  onNotify = [&](const NMHDR& header) -> LRESULT {
    if (header.code == TVN_SELCHANGEDW && !once) {
      // Set before the nested call, because Select sends its notification straight away and so
      // enters this handler again before returning.
      once = true;
      Select(b);
    }
    return 0;
  };
  Select(a);
  EXPECT_EQ(Next(TVGN_CARET), b);
  // The outer change is recorded before its handler runs, so the nested change from A to B comes
  // second in the list.
  ASSERT_EQ(Of(TVN_SELCHANGEDW).size(), 2u);
  EXPECT_EQ(notices[1].oldItem, a);
  EXPECT_EQ(notices[1].newItem, b);
}

// Neither parent has the children flag; having a real child is enough to open them. Only when the
// whole path is open does the selection move, so its notification comes last.
TEST_F(TreeViewTest, SelectingAnItemInsideCollapsedItemsOpensThemFirst) {
  HTREEITEM top = Insert(TVI_ROOT, u"Top");
  HTREEITEM middle = Insert(top, u"Middle");
  HTREEITEM inner = Insert(middle, u"Inner");
  EXPECT_FALSE(scripted::IsTreeItemExpanded(tree_, top));
  EXPECT_TRUE(Select(inner));
  const std::vector<UINT> expected{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW, TVN_ITEMEXPANDINGW,
                                   TVN_ITEMEXPANDEDW, TVN_SELCHANGEDW};
  ASSERT_EQ(Codes(), expected);
  EXPECT_EQ(notices[0].newItem, top) << "from the top down";
  EXPECT_EQ(notices[2].newItem, middle);
  EXPECT_TRUE(scripted::IsTreeItemExpanded(tree_, top));
  EXPECT_TRUE(scripted::IsTreeItemExpanded(tree_, middle));
  EXPECT_EQ(Next(TVGN_CARET), inner);
}

TEST_F(TreeViewTest, KeysMoveTheSelectionAndOpenItemsThroughTheSamePath) {
  HTREEITEM a = Insert(TVI_ROOT, u"A", TVI_SORT, 1);
  HTREEITEM b = Insert(TVI_ROOT, u"B");
  FillOnExpand({u"A1"});
  // Gives the keys a starting point on A. The selection this causes is cleared from the list
  // afterwards.
  scripted::TapTreeItem(tree_, a);
  notices.clear();
  // Right opens A, Down goes to its child, Left goes back up, Down twice reaches B.
  for (int key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Down, Qt::Key_Down}) {
    PressKey(key);
  }
  EXPECT_EQ(Next(TVGN_CARET), b);
  EXPECT_TRUE(scripted::IsTreeItemExpanded(tree_, a));
  const std::vector<Notice> changes = Of(TVN_SELCHANGEDW);
  // Five keys give four changes: Right only opens A, then the selection goes to A1, back to A, to
  // A1 again and to B. Left was pressed on A1, so A itself stays open.
  ASSERT_EQ(changes.size(), 4u);
  for (const Notice& change : changes) EXPECT_EQ(change.action, TVC_BYKEYBOARD);
  EXPECT_EQ(Text(changes[0].newItem), u"A1");
  EXPECT_EQ(changes[1].newItem, a);
}

TEST_F(TreeViewTest, ChangesAroundTheSelectionNotifyNothing) {
  HTREEITEM a = Insert(TVI_ROOT, u"A");
  HTREEITEM b = Insert(TVI_ROOT, u"B");
  HTREEITEM c = Insert(TVI_ROOT, u"C");
  Select(b);
  notices.clear();
  // Items are removed and added on both sides of the selected one, so its position changes while
  // the selection must not.
  Delete(a);
  Delete(c);
  Insert(TVI_ROOT, u"0", TVI_FIRST);
  Insert(TVI_ROOT, u"D");
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(Next(TVGN_CARET), b);
}

TEST_F(TreeViewTest, DoubleTapOnAnItemOpensAndClosesIt) {
  HTREEITEM root = Insert(TVI_ROOT, u"Root", TVI_SORT, 1);
  FillOnExpand({u"Child"});
  RECT rect{};
  // TVM_GETITEMRECT expects the item's handle in the first bytes of the rectangle it will fill.
  // Copying the bytes avoids accessing the structure through a pointer of another type. TRUE asks
  // for the rectangle of the text alone.
  std::memcpy(&rect, &root, sizeof root);
  ASSERT_TRUE(SendMessageW(tree_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
  // The same point serves both rounds: the root is the first row, so opening and closing it does
  // not move it.
  for (bool expanded : {true, false}) {
    DoubleTapAt(QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    EXPECT_EQ(scripted::IsTreeItemExpanded(tree_, root), expanded);
  }
  EXPECT_EQ(Of(TVN_ITEMEXPANDINGW).size(), 2u);
  EXPECT_EQ(Of(TVN_ITEMEXPANDEDW).size(), 2u);
  EXPECT_EQ(Of(TVN_SELCHANGEDW).size(), 1u) << "only the first tap selects";
}

TEST_F(TreeViewTest, HoldingAFingerOnAnItemAsksForTheMenu) {
  Insert(TVI_ROOT, u"A");
  HTREEITEM b = Insert(TVI_ROOT, u"B");
  RECT rect{};
  std::memcpy(&rect, &b, sizeof b);
  ASSERT_TRUE(SendMessageW(tree_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
  const QPoint point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  QWidget* viewport = Viewport();
  const QPoint local = viewport->mapFrom(shell::FindRecord(tree_)->widget, point);
  // Sent without its release, which leaves the finger down while the loop below waits.
  SendMouse(viewport, QEvent::MouseButtonPress, local, Qt::LeftButton);
  QElapsedTimer waited;
  waited.start();
  // Holding is recognised after some time, so events must keep running meanwhile. The limit of 3
  // seconds turns a missing request into a failed test instead of an endless wait.
  while (contextRequests.empty() && waited.elapsed() < 3000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  SendMouse(viewport, QEvent::MouseButtonRelease, local, Qt::NoButton);
  EXPECT_EQ(Next(TVGN_CARET), b);
  ASSERT_EQ(contextRequests.size(), 1u);
  const RECT placed = scripted::WindowRectInParent(tree_);
  // The request packs x into the low and y into the high half, relative to the parent window, so
  // the tree's own position is added to the point.
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(contextRequests[0])), placed.left + point.x());
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(contextRequests[0])), placed.top + point.y());
}

// ---- Deletion -------------------------------------------------------------------------------

struct DeletionCase {
  const char* name;
  // Must be given in sorted order, since the test inserts them with sorting and then picks one by
  // index.
  std::vector<std::u16string> siblings;  // children of Top, in order
  int selectedIndex;                     // the one selected and deleted
  const char16_t* expectedNew;           // text of the new selection
};

class TreeDeletionTest : public TreeViewTest, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(TreeDeletionTest, DeletingTheSelectedItemSelectsANeighbourOrTheParent) {
  HTREEITEM top = Insert(TVI_ROOT, u"Top");
  std::vector<HTREEITEM> children;
  for (const std::u16string& name : GetParam().siblings) children.push_back(Insert(top, name));
  HTREEITEM doomed = children[static_cast<std::size_t>(GetParam().selectedIndex)];
  // Selecting a child of the collapsed Top opens it first, which sends further notifications; they
  // are cleared before the deletion.
  Select(doomed);
  notices.clear();
  EXPECT_TRUE(Delete(doomed));
  ASSERT_EQ(Codes(), (std::vector<UINT>{TVN_SELCHANGEDW}));
  EXPECT_EQ(notices[0].oldItem, doomed);
  // The next sibling is preferred, then the previous one, then the parent: deleting "b" from a, b,
  // c selects "c", deleting "c" selects "b", and deleting a lone "a" selects Top.
  EXPECT_EQ(Text(notices[0].newItem), GetParam().expectedNew);
  EXPECT_EQ(Next(TVGN_CARET), notices[0].newItem);
}

INSTANTIATE_TEST_SUITE_P(
    Neighbours, TreeDeletionTest,
    ::testing::Values(DeletionCase{"NextSibling", {u"a", u"b", u"c"}, 1, u"c"},
                      DeletionCase{"PreviousWhenLast", {u"a", u"b", u"c"}, 2, u"b"},
                      DeletionCase{"ParentWhenAlone", {u"a"}, 0, u"Top"}),
    [](const ::testing::TestParamInfo<DeletionCase>& param) { return param.param.name; });

TEST_F(TreeViewTest, DeletingAnAncestorOfTheSelectionMovesItOut) {
  HTREEITEM first = Insert(TVI_ROOT, u"First");
  HTREEITEM second = Insert(TVI_ROOT, u"Second");
  HTREEITEM inner = Insert(Insert(first, u"Middle"), u"Inner");
  Select(inner);
  notices.clear();
  EXPECT_TRUE(Delete(first));
  ASSERT_EQ(Of(TVN_SELCHANGEDW).size(), 1u);
  // The item reported as old is the one that was selected, not the ancestor that was deleted. The
  // new one must lie outside the deleted branch, so it is the ancestor's sibling.
  EXPECT_EQ(notices[0].oldItem, inner);
  EXPECT_EQ(notices[0].newItem, second);
  EXPECT_EQ(SendMessageW(tree_, TVM_GETCOUNT, 0, 0), 1);
}

TEST_F(TreeViewTest, DeletingEverythingReportsTheEmptySelectionOnce) {
  HTREEITEM a = Insert(TVI_ROOT, u"A");
  Insert(a, u"Child");
  Select(a);
  notices.clear();
  EXPECT_TRUE(Delete(TVI_ROOT));
  // Everything goes in one step: the selection does not wander from neighbour to neighbour with a
  // notification for each.
  ASSERT_EQ(Codes(), (std::vector<UINT>{TVN_SELCHANGEDW}));
  EXPECT_EQ(notices[0].newItem, nullptr);
  EXPECT_EQ(SendMessageW(tree_, TVM_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(Next(TVGN_ROOT), nullptr);
  EXPECT_EQ(Next(TVGN_CARET), nullptr);

  notices.clear();
  Insert(TVI_ROOT, u"B");
  EXPECT_TRUE(Delete(TVI_ROOT));
  EXPECT_TRUE(notices.empty()) << "nothing was selected";
}

TEST_F(TreeViewTest, DeletingEverythingInsideTheSelectionHandlerLeavesAnEmptyTree) {
  HTREEITEM a = Insert(TVI_ROOT, u"A");
  Insert(TVI_ROOT, u"B");
  onNotify = [&](const NMHDR& header) -> LRESULT {
    const auto& record = reinterpret_cast<const NMTREEVIEWW&>(header);
    // Emptying the tree changes the selection to nothing and enters this handler again; the check
    // for null stops it from deleting a second time.
    if (header.code == TVN_SELCHANGEDW && record.itemNew.hItem != nullptr) Delete(TVI_ROOT);
    return 0;
  };
  // The selection still reports success although the chosen item is gone before the call returns.
  EXPECT_TRUE(Select(a));
  EXPECT_EQ(Next(TVGN_CARET), nullptr);
  EXPECT_EQ(SendMessageW(tree_, TVM_GETCOUNT, 0, 0), 0);
  ASSERT_EQ(Of(TVN_SELCHANGEDW).size(), 2u);
  EXPECT_EQ(notices[1].newItem, nullptr);
}

TEST_F(TreeViewTest, DestroyingTheTreeInsideANotificationIsSafe) {
  HTREEITEM root = Insert(TVI_ROOT, u"Root", TVI_SORT, 1);
  onNotify = [&](const NMHDR& header) -> LRESULT {
    // The tree disappears while it is in the middle of expanding, so it must not touch its own
    // data once the handler returns.
    if (header.code == TVN_ITEMEXPANDINGW) DestroyWindow(tree_);
    return 0;
  };
  Expand(root, TVE_EXPAND);
  // Runs whatever the destruction has left in the event queue, so that late work on the destroyed
  // tree would show up here.
  scripted::ProcessEvents();
  EXPECT_FALSE(IsWindow(tree_));
  // The second notification is missing because there is no tree left to send it.
  EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW}));
}

// ---- Navigation and item data ---------------------------------------------------------------

TEST_F(TreeViewTest, NextItemWalksTheTree) {
  HTREEITEM a = Insert(TVI_ROOT, u"A");
  HTREEITEM b = Insert(TVI_ROOT, u"B");
  HTREEITEM a1 = Insert(a, u"A1");
  HTREEITEM a2 = Insert(a, u"A2");
  // This also opens A. The next sibling of A is still B below, because the relation follows
  // siblings and not the visible rows.
  Select(a2);
  EXPECT_EQ(Next(TVGN_ROOT), a);
  EXPECT_EQ(Next(TVGN_NEXT, a), b);
  EXPECT_EQ(Next(TVGN_NEXT, b), nullptr);
  EXPECT_EQ(Next(TVGN_PREVIOUS, b), a);
  EXPECT_EQ(Next(TVGN_PREVIOUS, a), nullptr);
  EXPECT_EQ(Next(TVGN_CHILD, a), a1);
  EXPECT_EQ(Next(TVGN_CHILD, b), nullptr);
  EXPECT_EQ(Next(TVGN_PARENT, a2), a);
  EXPECT_EQ(Next(TVGN_PARENT, a), nullptr) << "a top-level item has no parent";
  EXPECT_EQ(Next(TVGN_CARET), a2);
}

TEST_F(TreeViewTest, ItemTextIsCutToTheCallersBuffer) {
  HTREEITEM item = Insert(TVI_ROOT, u"Software");
  struct Case {
    int capacity;
    std::u16string expected;
  };
  // The capacity includes the terminating zero: 4 leaves room for "Sof", 1 for nothing but the
  // zero, and 9 is the exact fit for the eight letters of "Software".
  for (const Case& c : {Case{4, u"Sof"}, Case{1, u""}, Case{9, u"Software"}, Case{256, u"Software"}}) {
    // Four more characters than the tree is told about, filled with a mark that shows any write
    // beyond the stated capacity.
    std::vector<WCHAR> buffer(static_cast<std::size_t>(c.capacity) + 4, u'#');
    TVITEMW get{};
    get.mask = TVIF_TEXT;
    get.hItem = item;
    get.pszText = buffer.data();
    get.cchTextMax = c.capacity;
    ASSERT_TRUE(SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get)));
    EXPECT_EQ(std::u16string(buffer.data()), c.expected) << "capacity " << c.capacity;
    for (std::size_t i = static_cast<std::size_t>(c.capacity); i < buffer.size(); ++i) {
      EXPECT_EQ(buffer[i], u'#') << "written past the buffer at " << i;
    }
  }
}

TEST_F(TreeViewTest, SetItemChangesTextParameterAndImage) {
  HTREEITEM item = Insert(TVI_ROOT, u"Before", TVI_SORT, 0, 5);
  std::u16string text = u"After";
  TVITEMW set{};
  set.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE;
  set.hItem = item;
  set.pszText = text.data();
  set.lParam = 42;
  set.iImage = 2;
  ASSERT_TRUE(SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&set)));
  TVITEMW get{};
  // Reads back only the two numbers; the text is checked separately, as it is displayed.
  get.mask = TVIF_PARAM | TVIF_IMAGE;
  get.hItem = item;
  ASSERT_TRUE(SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get)));
  EXPECT_EQ(get.lParam, 42);
  EXPECT_EQ(get.iImage, 2);
  EXPECT_EQ(scripted::TreeItemText(tree_, item), u"After");
}

TEST_F(TreeViewTest, DeletedAndForeignHandlesFailCleanly) {
  HTREEITEM gone = Insert(TVI_ROOT, u"Gone", TVI_SORT, 1);
  HTREEITEM kept = Insert(TVI_ROOT, u"Kept");
  ASSERT_TRUE(Delete(gone));
  HWND other = MakeTree();
  TVINSERTSTRUCTW insert{};
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  // The second tree's item is perfectly valid there, so the first tree has to check that a handle
  // is its own and not merely that it is in use.
  HTREEITEM foreign = reinterpret_cast<HTREEITEM>(
      SendMessageW(other, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  ASSERT_NE(foreign, nullptr);
  notices.clear();

  // Three kinds of bad handle: one that was valid once, one that belongs to another tree, and a
  // number that was never a handle.
  for (HTREEITEM bad : {gone, foreign, reinterpret_cast<HTREEITEM>(std::uintptr_t{12345})}) {
    WCHAR buffer[16] = u"untouched";
    TVITEMW item{};
    item.mask = TVIF_TEXT | TVIF_PARAM;
    item.hItem = bad;
    item.pszText = buffer;
    item.cchTextMax = 16;
    EXPECT_FALSE(SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    // A failed read must leave the caller's buffer as it was.
    EXPECT_EQ(std::u16string(buffer), u"untouched");
    EXPECT_FALSE(SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_FALSE(Expand(bad, TVE_EXPAND));
    EXPECT_FALSE(Select(bad));
    EXPECT_FALSE(Delete(bad));
    EXPECT_EQ(Next(TVGN_CHILD, bad), nullptr);
    EXPECT_EQ(Next(TVGN_PARENT, bad), nullptr);
    EXPECT_EQ(Insert(bad, u"Orphan"), nullptr);
    EXPECT_EQ(SendMessageW(tree_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(bad)), 0);
  }
  EXPECT_TRUE(notices.empty());
  // Confirms that no attempt with a bad handle removed the remaining item or added one elsewhere.
  EXPECT_EQ(SendMessageW(tree_, TVM_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(Next(TVGN_ROOT), kept);
}

// ---- Label editing --------------------------------------------------------------------------

TEST_F(TreeViewTest, EndOfEditKeepsTheTextOnlyWhenTheParentSaysSo) {
  HTREEITEM item = Insert(TVI_ROOT, u"Old", TVI_SORT, 0, 7);
  // The refusal has to come first: it leaves "Old" in place for the second round, which then
  // changes the text to "New".
  for (LRESULT answer : {LRESULT{0}, LRESULT{1}}) {
    notices.clear();
    // The answer is copied into the handler and returned only for the end of the edit. Returning 1
    // for the beginning would refuse the edit before it starts.
    onNotify = [answer](const NMHDR& header) -> LRESULT {
      return header.code == TVN_ENDLABELEDITW ? answer : 0;
    };
    scripted::EditTreeLabel(tree_, item, u"New");
    const std::vector<Notice> ends = Of(TVN_ENDLABELEDITW);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].newItem, item);
    EXPECT_TRUE(ends[0].hasText);
    EXPECT_EQ(ends[0].text, u"New");
    // The record carries the item's own parameter, so the parent can identify the item without
    // asking the tree.
    EXPECT_EQ(ends[0].editParam, 7);
    EXPECT_EQ(Of(TVN_BEGINLABELEDITW).size(), 1u);
    EXPECT_EQ(scripted::TreeItemText(tree_, item), answer ? u"New" : u"Old");
  }
}

TEST_F(TreeViewTest, CancelledEditEndsWithoutText) {
  HTREEITEM item = Insert(TVI_ROOT, u"Old");
  // Even a parent that would keep any text gets nothing to keep.
  onNotify = [](const NMHDR& header) -> LRESULT { return header.code == TVN_ENDLABELEDITW; };
  scripted::CancelTreeLabelEdit(tree_, item);
  const std::vector<Notice> ends = Of(TVN_ENDLABELEDITW);
  ASSERT_EQ(ends.size(), 1u);
  // A cancelled edit is still announced, but without text, which differs from an edit that ended
  // with an empty text.
  EXPECT_FALSE(ends[0].hasText);
  EXPECT_EQ(Text(item), u"Old");
}

TEST_F(TreeViewTest, RefusedBeginStartsNoEdit) {
  HTREEITEM item = Insert(TVI_ROOT, u"Root");
  // Here a nonzero answer means refusal, whereas at the end of an edit it means acceptance.
  onNotify = [](const NMHDR& header) -> LRESULT { return header.code == TVN_BEGINLABELEDITW; };
  EXPECT_EQ(SendMessageW(tree_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item)), 0);
  // The refused edit left nothing open, so there is nothing to end.
  EXPECT_FALSE(SendMessageW(tree_, TVM_ENDEDITLABELNOW, FALSE, 0));
  EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_BEGINLABELEDITW}));
}

TEST_F(TreeViewTest, EditLabelMessageEditsTheGivenItemAndEndNowFinishesIt) {
  HTREEITEM a = Insert(TVI_ROOT, u"A");
  HTREEITEM b = Insert(TVI_ROOT, u"B");
  Select(a);
  notices.clear();
  // The answer is nonzero while an edit is open. Item B is edited although A is selected, so the
  // two must be kept apart.
  EXPECT_NE(SendMessageW(tree_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(b)), 0);
  EXPECT_EQ(Next(TVGN_CARET), a) << "editing does not select";
  // TRUE cancels the edit, which is why the end notification below has no text.
  EXPECT_TRUE(SendMessageW(tree_, TVM_ENDEDITLABELNOW, TRUE, 0));
  EXPECT_FALSE(SendMessageW(tree_, TVM_ENDEDITLABELNOW, TRUE, 0)) << "nothing left to end";
  ASSERT_EQ(Codes(), (std::vector<UINT>{TVN_BEGINLABELEDITW, TVN_ENDLABELEDITW}));
  EXPECT_EQ(notices[1].newItem, b);
  EXPECT_FALSE(notices[1].hasText);
}

TEST_F(TreeViewTest, EditRestartedInsideTheEndNotificationStartsAfterIt) {
  HTREEITEM item = Insert(TVI_ROOT, u"Key");
  int ends = 0;
  // Starts as TRUE, so the check for FALSE further down also proves that the handler ran.
  BOOL endNowInside = TRUE;
  onNotify = [&](const NMHDR& header) -> LRESULT {
    if (header.code != TVN_ENDLABELEDITW) return 0;
    const auto& record = reinterpret_cast<const NMTVDISPINFOW&>(header);
    if (++ends == 1) {
      // Refuse an empty name and let the user try again, as the rename does.
      endNowInside = static_cast<BOOL>(SendMessageW(tree_, TVM_ENDEDITLABELNOW, FALSE, 0));
      // The finished edit is still being closed at this point, so the request for a new one is
      // remembered and carried out later from the event queue.
      SendMessageW(tree_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(record.item.hItem));
      return 0;
    }
    // From the second end onwards the text is accepted.
    return 1;
  };
  scripted::EditTreeLabel(tree_, item, u"");
  EXPECT_FALSE(endNowInside) << "ending while the end is notified does nothing";
  EXPECT_EQ(Of(TVN_ENDLABELEDITW).size(), 1u);
  // Lets the postponed edit start; only then does the second begin notification arrive.
  scripted::ProcessEvents();
  EXPECT_EQ(Of(TVN_BEGINLABELEDITW).size(), 2u) << "the edit started again";
  scripted::EditTreeLabel(tree_, item, u"Renamed");
  EXPECT_EQ(Of(TVN_ENDLABELEDITW).size(), 2u);
  EXPECT_EQ(Of(TVN_BEGINLABELEDITW).size(), 2u) << "typed into the restarted edit";
  EXPECT_EQ(Text(item), u"Renamed");
}

TEST_F(TreeViewTest, ASecondTapOnTheSelectedItemEditsItAfterAPause) {
  HTREEITEM item = Insert(TVI_ROOT, u"Key");
  // The first tap selects the item, and only the second, on an item already selected, can lead to
  // an edit.
  scripted::TapTreeItem(tree_, item);
  scripted::TapTreeItem(tree_, item);
  EXPECT_TRUE(Of(TVN_BEGINLABELEDITW).empty()) << "not at once: it may be a double tap";
  QElapsedTimer waited;
  waited.start();
  // The pause is measured by a timer that needs running events. As above, 3 seconds is the limit
  // and not the expected wait.
  while (Of(TVN_BEGINLABELEDITW).empty() && waited.elapsed() < 3000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  ASSERT_EQ(Of(TVN_BEGINLABELEDITW).size(), 1u);
  // Installed only now, because it is needed just for the end: it makes the parent accept the
  // typed text.
  onNotify = [](const NMHDR& header) -> LRESULT { return header.code == TVN_ENDLABELEDITW; };
  scripted::EditTreeLabel(tree_, item, u"Typed");
  EXPECT_EQ(Of(TVN_BEGINLABELEDITW).size(), 1u) << "typed into the edit the tap opened";
  EXPECT_EQ(Text(item), u"Typed");
}

TEST_F(TreeViewTest, AnItemHiddenInACollapsedItemCannotBeEdited) {
  HTREEITEM top = Insert(TVI_ROOT, u"Top");
  HTREEITEM hidden = Insert(top, u"Hidden");
  // Unlike Select, a request to edit does not open the parents: it fails, and the parent window is
  // not even asked.
  EXPECT_EQ(SendMessageW(tree_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(hidden)), 0);
  EXPECT_TRUE(notices.empty());
}

TEST_F(TreeViewTest, DeletingTheEditedItemEndsTheEditSilently) {
  HTREEITEM item = Insert(TVI_ROOT, u"Key");
  ASSERT_NE(SendMessageW(tree_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item)), 0);
  // Forgets the begin notification, leaving only what the deletion causes.
  notices.clear();
  Delete(item);
  // FALSE shows that the edit went away together with its item, without an end notification that
  // would name a deleted item.
  EXPECT_FALSE(SendMessageW(tree_, TVM_ENDEDITLABELNOW, FALSE, 0));
  EXPECT_TRUE(Of(TVN_ENDLABELEDITW).empty());
}

// ---- Context requests -----------------------------------------------------------------------

TEST_F(TreeViewTest, TapAndHoldSelectsTheItemAndAsksTheParentForItsMenu) {
  Insert(TVI_ROOT, u"A");
  HTREEITEM b = Insert(TVI_ROOT, u"B");
  RECT rect{};
  std::memcpy(&rect, &b, sizeof b);
  ASSERT_TRUE(SendMessageW(tree_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
  const RECT placed = scripted::WindowRectInParent(tree_);
  // The gesture is aimed at the parent window, so the middle of the item's text is moved by the
  // tree's position in it. The request must come back with the same two numbers.
  const int x = placed.left + (rect.left + rect.right) / 2;
  const int y = placed.top + (rect.top + rect.bottom) / 2;
  scripted::TapAndHold(parent_, x, y);
  EXPECT_EQ(Next(TVGN_CARET), b);
  // Holding counts as a tap by mouse, so the item is selected once and the menu then concerns the
  // item under the finger.
  ASSERT_EQ(Of(TVN_SELCHANGEDW).size(), 1u);
  EXPECT_EQ(Of(TVN_SELCHANGEDW)[0].action, TVC_BYMOUSE);
  ASSERT_EQ(contextRequests.size(), 1u);
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(contextRequests[0])), x);
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(contextRequests[0])), y);
}

}  // namespace
