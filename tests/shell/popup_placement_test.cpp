// Popup menus, submenus and message boxes lie inside the device screen at
// every size, whatever room the desktop around it has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/menus.h"
#include "platform/shell_api.h"
#include "platform/testing.h"
#include "tests/shell/recording_window.h"
#include "tests/shell/test_resources.h"
#include "tests/support/shell_fixture.h"

namespace {

using namespace test_resources;

// Start has to run first in a test: ExpectAllOnScreen measures against width_ and height_, which
// are 0 until Start sets them.
class PopupPlacementTest : public shell_test::ShellTest {
 protected:
  // MakeMainWindow creates its window from this class, so a failed registration ends the test
  // here.
  void SetUp() override { ASSERT_NE(recording::RegisterRecordingClass(), 0); }

  // The screen gets its size before the window is made, because the window takes its default place
  // and size from the screen. The members keep the same numbers for the later bounds check.
  HWND Start(int width, int height) {
    SetScreenSize(width, height);
    width_ = width;
    height_ = height;
    HWND main = recording::MakeMainWindow(u"Main");
    SHMENUBARINFO info{};
    info.cbSize = 36;
    info.hwndParent = main;
    info.nToolBarId = kMainBar;
    info.hInstRes = &Module;
    EXPECT_TRUE(SHCreateMenuBar(&info));
    return main;
  }
  // The popup first, then its submenu.
  std::vector<RECT> Popups() const {
    // A popup menu goes to the front and a submenu to the back, so with one of each the order
    // holds however ShownWindows lists them. Windows of other kinds are left out.
    std::vector<RECT> popups;
    for (const scripted::ShownWindow& shown : scripted::ShownWindows()) {
      if (shown.what == u"popup menu") popups.insert(popups.begin(), shown.rect);
      if (shown.what == u"submenu") popups.push_back(shown.rect);
    }
    return popups;
  }
  // Every window shown lies inside the screen.
  void ExpectAllOnScreen() const {
    // The right and bottom edges of a RECT are exclusive, so a window that ends at the edge of a
    // 240 wide screen has right == 240 and still passes.
    for (const scripted::ShownWindow& shown : scripted::ShownWindows()) {
      SCOPED_TRACE(shell_test::Utf8(shown.what));
      EXPECT_GE(shown.rect.left, 0);
      EXPECT_GE(shown.rect.top, 0);
      EXPECT_LE(shown.rect.right, width_);
      EXPECT_LE(shown.rect.bottom, height_);
    }
  }
  int width_ = 0;
  int height_ = 0;
};

TEST_F(PopupPlacementTest, SubmenuThatWouldLeaveTheScreenOpensOnTheOtherSide) {
  HWND main = Start(240, 320);
  HMENU menu = LoadMenuW(&Module, MAKEINTRESOURCEW(kMainMenu));
  // Room for the menu right of the point, none for its submenu beside it.
  ASSERT_TRUE(TrackPopupMenuEx(GetSubMenu(menu, 1), 0, 150, 60, main, nullptr));
  ASSERT_TRUE(scripted::OpenPopupSubmenu(u"New"));
  const std::vector<RECT> popups = Popups();
  // An assertion rather than an expectation, as the lines below index both entries.
  ASSERT_EQ(popups.size(), 2u);
  ExpectAllOnScreen();
  EXPECT_EQ(popups[0].left, 150);
  // Proves the premise: the submenu's width added to the menu's right edge must pass 240. A menu
  // ending at 210 with a submenu 50 wide would reach 260. If it fitted, the check below would say
  // nothing about changing sides.
  ASSERT_GT(popups[0].right + (popups[1].right - popups[1].left), 240);
  // The 1 lets the two frames share a column of pixels.
  EXPECT_LE(popups[1].right, popups[0].left + 1);  // on the left of its parent
  scripted::DismissPopupMenu();
  DestroyMenu(menu);
}

TEST_F(PopupPlacementTest, MenuAtAPointNearTheBottomOpensUpwards) {
  HWND main = Start(240, 320);
  HMENU menu = LoadMenuW(&Module, MAKEINTRESOURCEW(kContextMenu));
  // Only 320 - 300 = 20 pixels lie below the point, so the menu has to go up.
  ASSERT_TRUE(TrackPopupMenuEx(GetSubMenu(menu, 0), 0, 30, 300, main, nullptr));
  const std::vector<RECT> popups = Popups();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].bottom, 300);  // above the point, not squeezed to the edge
  EXPECT_EQ(popups[0].left, 30);
  ExpectAllOnScreen();
  scripted::DismissPopupMenu();
  // With room below, it opens below the point.
  ASSERT_TRUE(TrackPopupMenuEx(GetSubMenu(menu, 0), 0, 30, 40, main, nullptr));
  ASSERT_EQ(Popups().size(), 1u);
  EXPECT_EQ(Popups()[0].top, 40);
  scripted::DismissPopupMenu();
  DestroyMenu(menu);
}

TEST_F(PopupPlacementTest, MenuBarPopupsAndTheirSubmenusFitEverySize) {
  struct Size {
    int width, height;
  };
  // Portrait, landscape and two squares. The main window is destroyed at the end of each round, so
  // the next Start builds its window and bar for the new size.
  for (const Size size : {Size{240, 320}, Size{320, 240}, Size{240, 240}, Size{160, 160}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    HWND main = Start(size.width, size.height);
    ASSERT_TRUE(scripted::OpenMenuBarPopup(main, u"Edit"));
    ASSERT_TRUE(scripted::OpenPopupSubmenu(u"New"));
    // Without both popups in the list, the bounds check could pass with nothing to measure.
    EXPECT_EQ(Popups().size(), 2u);
    ExpectAllOnScreen();
    scripted::DismissPopupMenu();
    DestroyWindow(main);
  }
}

TEST_F(PopupPlacementTest, MessageBoxesFitDownTo240By240) {
  const std::u16string longText =
      u"A long message that has to wrap over many lines on a small screen, with a path "
      u"/a/very/long/folder/name/without/any/blanks/in/it/at/all/to/wrap/registry-export.reg "
      u"and more words after it so that the box grows as tall as the screen lets it grow.";
  for (const int side : {240, 320}) {
    Start(side, 240);
    // Set inside the hook. If the hook did not run, its expectations would be skipped without a
    // failure, so the flag is checked after the call.
    bool checked = false;
    // MessageBoxW returns only once the box is answered, so the hook is set beforehand and does
    // its measuring while the box is open. It refers to checked, a local of this round, and is
    // cleared before that goes out of scope.
    scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
      bool sawBox = false;
      for (const scripted::ShownWindow& shown : scripted::ShownWindows()) {
        if (shown.what == u"message box") sawBox = true;
      }
      EXPECT_TRUE(sawBox);
      ExpectAllOnScreen();
      checked = true;
      // Comes last because the answer ends the box. IDOK is also what MessageBoxW then returns.
      scripted::AnswerMessageBox(modal.window, IDOK);
    });
    EXPECT_EQ(MessageBoxW(nullptr, longText.c_str(), u"Caption", MB_OKCANCEL | MB_ICONWARNING), IDOK);
    EXPECT_TRUE(checked);
    scripted::ClearModalHook();
  }
}

}  // namespace
