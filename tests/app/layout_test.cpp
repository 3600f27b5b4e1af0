// The main window's layout: tree above the list on narrow screens, beside
// it on wide ones, and three equal columns of a third of the client width.
#include <gtest/gtest.h>

#include "common/ui/app_state.h"
#include "platform/shell_api.h"
#include "platform/testing.h"
#include "tests/support/app_fixture.h"

namespace {

struct LayoutCase {
  int screenWidth;
  int screenHeight;
  RECT client;    // expected client area of the main window
  RECT treeRect;  // expected, in the main window's client coordinates
  RECT listRect;
};

std::ostream& operator<<(std::ostream& out, const LayoutCase& c) {
  return out << c.screenWidth << "x" << c.screenHeight;
}

class MainWindowLayoutTest : public AppFixture {};
class LayoutTest : public AppFixture, public ::testing::WithParamInterface<LayoutCase> {};

void ExpectRect(const RECT& actual, const RECT& expected, const char* what) {
  EXPECT_EQ(actual.left, expected.left) << what;
  EXPECT_EQ(actual.top, expected.top) << what;
  EXPECT_EQ(actual.right, expected.right) << what;
  EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

TEST_P(LayoutTest, PlacesTreeAndListForTheScreen) {
  const LayoutCase& c = GetParam();
  StartApp(c.screenWidth, c.screenHeight);

  RECT client = {};
  GetClientRect(Main(), &client);
  ExpectRect(client, c.client, "client area");
  ExpectRect(scripted::WindowRectInParent(Tree()), c.treeRect, "tree");
  ExpectRect(scripted::WindowRectInParent(List()), c.listRect, "list");

  ASSERT_EQ(scripted::ListColumnCount(List()), 3);
  EXPECT_EQ(scripted::ListColumnTitle(List(), 0), u"Name");
  EXPECT_EQ(scripted::ListColumnTitle(List(), 1), u"Data");
  EXPECT_EQ(scripted::ListColumnTitle(List(), 2), u"Type");
  for (int column = 0; column < 3; ++column) {
    EXPECT_EQ(scripted::ListColumnWidth(List(), column), c.client.right / 3) << column;
  }
}

// The navigation bar and the menu bar take 26 pixels each.
INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutTest,
    ::testing::Values(
        // 240x268 client: the tree 240x147 above the list 240x121.
        LayoutCase{240, 320, {0, 0, 240, 268}, {0, 0, 240, 147}, {0, 147, 240, 268}},
        // 640x400 client: the tree 352x400 left of the list 288x400.
        LayoutCase{640, 452, {0, 0, 640, 400}, {0, 0, 352, 400}, {352, 0, 640, 400}},
        // Narrower than 480 stacks even in landscape.
        LayoutCase{320, 240, {0, 0, 320, 188}, {0, 0, 320, 103}, {0, 103, 320, 188}},
        LayoutCase{479, 300, {0, 0, 479, 248}, {0, 0, 479, 136}, {0, 136, 479, 248}},
        // 480 and wider stands side by side even in portrait.
        LayoutCase{480, 640, {0, 0, 480, 588}, {0, 0, 264, 588}, {264, 0, 480, 588}}));

TEST_F(MainWindowLayoutTest, ColumnsAreAThirdOfTheClientWidthWhenSideBySide) {
  StartApp(640, 452);
  // Side by side the three columns are wider than the list itself.
  EXPECT_EQ(scripted::ListColumnWidth(List(), 0), 213);
  const RECT list = scripted::WindowRectInParent(List());
  EXPECT_GT(3 * 213, list.right - list.left);
}

TEST_F(MainWindowLayoutTest, RotationLaysTheWindowOutAgain) {
  StartApp(240, 320);
  SetScreenSize(640, 452);
  scripted::ProcessEvents();
  RECT tree = scripted::WindowRectInParent(Tree());
  EXPECT_EQ(tree.right - tree.left, 352);
  EXPECT_EQ(tree.bottom - tree.top, 400);
  EXPECT_EQ(scripted::ListColumnCount(List()), 3);
  EXPECT_EQ(scripted::ListColumnWidth(List(), 2), 213);

  SetScreenSize(240, 320);
  scripted::ProcessEvents();
  tree = scripted::WindowRectInParent(Tree());
  EXPECT_EQ(tree.right - tree.left, 240);
  EXPECT_EQ(tree.bottom - tree.top, 147);
  EXPECT_EQ(scripted::ListColumnCount(List()), 3);
}

TEST_F(MainWindowLayoutTest, WindowEndsAboveItsMenuBar) {
  StartApp(240, 320);
  RECT window = {};
  RECT bar = {};
  GetWindowRect(Main(), &window);
  GetWindowRect(AppState.MainMenuBar, &bar);
  EXPECT_EQ(window.bottom, bar.top);
  EXPECT_EQ(bar.bottom, 320);
}

}  // namespace
