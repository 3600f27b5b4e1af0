// Menus from resources, the soft-key menu bar and popup menus.
#include <gtest/gtest.h>

#include <QMenu>

#include "platform/controls.h"
#include "platform/menus.h"
#include "platform/shell/popup_menu.h"
#include "platform/shell/window_record.h"
#include "platform/shell_api.h"
#include "platform/testing.h"
#include "tests/shell/recording_window.h"
#include "tests/shell/test_resources.h"
#include "tests/support/shell_fixture.h"

namespace {

using namespace test_resources;
using recording::CommandsTo;

// Tests here either load a menu and query it by handle, or give a recording window a bar through
// MakeBar and drive it with the scripted calls. Results are then read back from the menu's own
// state or from the log of messages the window received.
class MenusTest : public shell_test::ShellTest {
 protected:
  // A fatal assertion in SetUp makes GoogleTest skip the test body, so no test goes on to create
  // windows of a class that failed to register.
  void SetUp() override { ASSERT_NE(recording::RegisterRecordingClass(), 0); }

  // Gives null when creation fails, so a caller needs only one null check before using the bar.
  // The owner is the window that the bar's commands are sent to.
  static HWND MakeBar(HWND owner, int barId) {
    SHMENUBARINFO info{};
    info.cbSize = 36;
    info.hwndParent = owner;
    info.nToolBarId = static_cast<UINT>(barId);
    info.hInstRes = &Module;
    return SHCreateMenuBar(&info) ? info.hwndMB : nullptr;
  }
};

// Popup handles from GetSubMenu belong to the loaded menu: they are not destroyed one by one, and
// they stop working once the root is destroyed.
TEST_F(MenusTest, LoadedMenuHasItsPopupsAndItems) {
  HMENU menu = LoadMenuW(&Module, MAKEINTRESOURCEW(kMainMenu));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  HMENU edit = GetSubMenu(menu, 1);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetMenuItemCount(edit), 4);
  // The Edit popup's four positions are New (0), a separator (1), Copy (2) and Paste (3).
  // GetSubMenu gives null alike for a plain item and for a position out of range on either side.
  EXPECT_NE(GetSubMenu(edit, 0), nullptr);  // "New"
  EXPECT_EQ(GetSubMenu(edit, 2), nullptr);  // "Copy" is an item
  EXPECT_EQ(GetSubMenu(edit, 9), nullptr);
  EXPECT_EQ(GetSubMenu(edit, -1), nullptr);
  EXPECT_EQ(GetMenuState(edit, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
  EXPECT_EQ(LoadMenuW(&Module, MAKEINTRESOURCEW(999)), nullptr);
  EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(kMainMenu)), nullptr);
  EXPECT_TRUE(DestroyMenu(menu));
  // A destroyed handle has to be recognised as dead and answered with -1, which an empty menu,
  // with its count of 0, never gives.
  EXPECT_EQ(GetMenuItemCount(menu), -1);
  EXPECT_EQ(GetMenuItemCount(edit), -1);  // its popups went with it
  EXPECT_FALSE(DestroyMenu(menu));
}

// EnableMenuItem returns the state from before the call, so each call both changes the item and
// checks what the one before it did.
TEST_F(MenusTest, EnableMenuItemSearchesPopupsAndReturnsThePreviousState) {
  HMENU menu = LoadMenuW(&Module, MAKEINTRESOURCEW(kMainMenu));
  // The same call is made twice: the first returns enabled, the second grayed, which shows that
  // the first took effect.
  EXPECT_EQ(EnableMenuItem(menu, kCopy, MF_BYCOMMAND | MF_GRAYED), static_cast<int>(MF_ENABLED));
  EXPECT_EQ(EnableMenuItem(menu, kCopy, MF_BYCOMMAND | MF_GRAYED), static_cast<int>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(menu, kCopy, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  // Two levels down.
  EXPECT_EQ(EnableMenuItem(menu, kNewValue, MF_GRAYED), static_cast<int>(MF_ENABLED));
  // The item was grayed through the root and is now enabled through the innermost popup's own
  // handle. The grayed return value proves that both handles reach one item, not copies of it.
  EXPECT_EQ(EnableMenuItem(GetSubMenu(GetSubMenu(menu, 1), 0), kNewValue, MF_ENABLED),
            static_cast<int>(MF_GRAYED));
  // Not found is -1 because 0 is already taken: MF_ENABLED is 0, a valid previous state.
  EXPECT_EQ(EnableMenuItem(menu, 4242, MF_GRAYED), -1);
  EXPECT_EQ(GetMenuState(menu, 4242, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(EnableMenuItem(nullptr, kCopy, MF_GRAYED), -1);
}

// Positions are written relative to the starting count, which is 4. The three accepted appends
// land at 4 (separator), 5 (40100) and 6 (40101).
TEST_F(MenusTest, ItemsAppendedAndDeletedWhileTheProgramRuns) {
  HMENU menu = LoadMenuW(&Module, MAKEINTRESOURCEW(kMainMenu));
  HMENU edit = GetSubMenu(menu, 1);
  const int count = GetMenuItemCount(edit);
  EXPECT_TRUE(AppendMenuW(edit, MF_SEPARATOR, 0, nullptr));
  EXPECT_TRUE(AppendMenuW(edit, MF_STRING, 40100, u"R&&D"));
  EXPECT_TRUE(AppendMenuW(edit, MF_STRING | MF_GRAYED, 40101, u"Second"));
  // A popup cannot be added through this call. Both refused appends must leave the menu unchanged,
  // which the count of three added items then confirms.
  EXPECT_FALSE(AppendMenuW(edit, MF_POPUP, 0, u"no popups this way"));
  EXPECT_FALSE(AppendMenuW(nullptr, MF_STRING, 1, u"x"));
  ASSERT_EQ(GetMenuItemCount(edit), count + 3);
  // A separator has the id 0, while a popup or a position past the end gives -1, so the two
  // answers must be kept apart.
  EXPECT_EQ(GetMenuItemID(edit, count), 0u);  // the separator
  EXPECT_EQ(GetMenuItemID(edit, count + 1), 40100u);
  EXPECT_EQ(GetMenuItemID(edit, 0), static_cast<UINT>(-1));  // "New" is a popup
  EXPECT_EQ(GetMenuItemID(edit, count + 3), static_cast<UINT>(-1));
  // Looked up from the root although the item was appended to the popup, so a search by command
  // also covers items added after loading.
  EXPECT_EQ(GetMenuState(menu, 40101, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);

  WCHAR text[4] = {};
  // Four units hold three characters and the terminator, so "R&&D" comes back as "R&&" with a
  // result of 3. The doubled ampersand is returned raw, not reduced to the one that a label would
  // show.
  EXPECT_EQ(GetMenuStringW(menu, 40100, text, 4, MF_BYCOMMAND), 3);  // cut to fit
  EXPECT_EQ(std::u16string(text), u"R&&");
  // Position 4 + 2 = 6 is "Second", also cut to three characters.
  EXPECT_EQ(GetMenuStringW(edit, static_cast<UINT>(count + 2), text, 4, MF_BYPOSITION), 3);
  EXPECT_EQ(GetMenuStringW(menu, 4242, text, 4, MF_BYCOMMAND), 0);

  // By command from the top (popups searched), and by position.
  EXPECT_TRUE(DeleteMenu(menu, 40100, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(menu, 40100, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_FALSE(DeleteMenu(menu, 40100, MF_BYCOMMAND));
  // With 40100 gone, 40101 has moved from position 6 to 5. Deleting the separator at 4 moves it
  // down again, so it is then found at 4.
  EXPECT_TRUE(DeleteMenu(edit, static_cast<UINT>(count), MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemID(edit, count), 40101u);
  EXPECT_FALSE(DeleteMenu(edit, 99, MF_BYPOSITION));

  // A deleted popup goes with its item.
  HMENU added = CreatePopupMenu();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(GetMenuItemCount(added), 0);
  // The handle has to be fetched before the deletion: afterwards position 0 no longer leads to
  // this popup, and there would be nothing to test for being dead.
  HMENU newPopup = GetSubMenu(edit, 0);
  EXPECT_TRUE(DeleteMenu(edit, 0, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(newPopup), -1);
  DestroyMenu(menu);
  // This popup was never attached to the loaded menu, so destroying that menu does not cover it.
  DestroyMenu(added);
}

// The bar is 26 high and spans the full width: on a 240 by 320 screen it runs from y = 294 to 320.
TEST_F(MenusTest, MenuBarShowsItsLabelsAtTheBottomOfTheScreen) {
  SetScreenSize(240, 320);
  HWND main = recording::MakeMainWindow(u"Main");
  HWND bar = MakeBar(main, kMainBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(scripted::MenuBarLabels(main), (std::vector<std::u16string>{u"File", u"Edit"}));
  RECT rect;
  ASSERT_TRUE(GetWindowRect(bar, &rect));
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 320 - 26);
  EXPECT_EQ(rect.right, 240);
  EXPECT_EQ(rect.bottom, 320);
  // A main window makes room for its bar itself; the shell does not move it.
  RECT client;
  GetClientRect(main, &client);
  // This 294 is a height, not a screen position. The client area starts 26 below the top of the
  // screen, so it reaches down to 320 and lies partly under the bar.
  EXPECT_EQ(client.bottom, 320 - 26);
}

TEST_F(MenusTest, MissingBarResourceFailsAndGivesNoBar) {
  HWND main = recording::MakeMainWindow(u"Main");
  SHMENUBARINFO info{};
  info.cbSize = 36;
  info.hwndParent = main;
  info.nToolBarId = 12345;
  info.hInstRes = &Module;
  // Filled with a live handle beforehand, since a field that was null from the start could not
  // show that the failing call resets it.
  info.hwndMB = main;  // must be cleared
  EXPECT_FALSE(SHCreateMenuBar(&info));
  EXPECT_EQ(info.hwndMB, nullptr);
  // The valid bar id is put back so that the null parent is the only possible reason for the
  // second failure.
  info.nToolBarId = kMainBar;
  info.hwndParent = nullptr;
  EXPECT_FALSE(SHCreateMenuBar(&info));
  EXPECT_FALSE(SHCreateMenuBar(nullptr));
  EXPECT_TRUE(scripted::MenuBarLabels(main).empty());
}

// A resource with a gap in it is not a failure: the bar is still created, and the gap shows up as
// an empty label or a null menu.
TEST_F(MenusTest, OddBarResourcesStillMakeABar) {
  HWND main = recording::MakeMainWindow(u"Main");
  HWND unlabelled = MakeBar(main, kBarWithoutLabel);
  ASSERT_NE(unlabelled, nullptr);
  // One empty string, not an empty list: the button exists even though it has no label.
  EXPECT_EQ(scripted::MenuBarLabels(main), std::vector<std::u16string>{u""});
  HWND menuless = MakeBar(main, kBarWithoutMenu);
  ASSERT_NE(menuless, nullptr);
  EXPECT_EQ(SendMessageW(menuless, SHCMBM_GETMENU, 0, 0), 0);
  // Its popup button opens nothing and nothing breaks.
  EXPECT_FALSE(scripted::ChooseMenuCommand(main, kOpen));
  scripted::PressMenuBarButton(main, 400);
  EXPECT_TRUE(scripted::OpenPopupMenuItems().empty());
}

// The handle that the bar hands out is the live menu. A change made through it shows in the popups
// and in which commands can be chosen, with no call to refresh the bar.
TEST_F(MenusTest, BarMenuIsTheRecordItsPopupsShow) {
  HWND main = recording::MakeMainWindow(u"Main");
  HWND bar = MakeBar(main, kMainBar);
  auto menu = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETMENU, 0, 0));
  ASSERT_NE(menu, nullptr);
  // The bar finds a popup by its button's id, 1001, while GetSubMenu uses the position, 1. Both
  // must give the same handle.
  EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, 1001)),
            GetSubMenu(menu, 1));
  EnableMenuItem(menu, kPaste, MF_GRAYED);
  EXPECT_FALSE(scripted::IsMenuCommandEnabled(main, kPaste));
  EXPECT_TRUE(scripted::IsMenuCommandEnabled(main, kCopy));

  scripted::PressMenuBarButton(main, 1001);  // the "Edit" popup opens
  // The popup has four entries but three are listed, because separators are left out.
  EXPECT_EQ(scripted::OpenPopupMenuItems(),
            (std::vector<std::u16string>{u"New", u"Copy", u"Paste"}));
  // A refused choice leaves the popup open, which is why the next line can still pick from it. An
  // accepted one closes it.
  EXPECT_FALSE(scripted::ChoosePopupMenuItem(kPaste));  // grayed
  EXPECT_TRUE(scripted::ChoosePopupMenuItem(kCopy));
  EXPECT_TRUE(scripted::OpenPopupMenuItems().empty());
  EXPECT_EQ(CommandsTo(main), std::vector<int>{static_cast<int>(kCopy)});
}

TEST_F(MenusTest, ChosenCommandsArriveAsWmCommandWithTheIdInTheLowWord) {
  HWND main = recording::MakeMainWindow(u"Main");
  MakeBar(main, kMainBar);
  // Drops what creating the window and bar may have logged, so the loop below can insist that
  // nothing but commands and popup announcements follows.
  recording::Log().clear();
  EXPECT_TRUE(scripted::ChooseMenuCommand(main, kNewValue));  // in a popup of a popup
  EXPECT_TRUE(scripted::ChooseMenuCommand(main, kExit));
  std::vector<recording::Seen> commands;
  for (const recording::Seen& seen : recording::Log()) {
    // Each popup's opening is announced too.
    if (seen.message == WM_COMMAND) commands.push_back(seen);
    else EXPECT_EQ(seen.message, WM_INITMENUPOPUP);
  }
  ASSERT_EQ(commands.size(), 2u);
  for (const recording::Seen& seen : commands) {
    // A zero high word and a zero lParam are how a handler tells a menu command from a control's
    // notification, which carries a code and the control's handle.
    EXPECT_EQ(HIWORD(seen.wParam), 0);
    EXPECT_EQ(seen.lParam, 0);
  }
  EXPECT_EQ(CommandsTo(main), (std::vector<int>{static_cast<int>(kNewValue), static_cast<int>(kExit)}));
}

TEST_F(MenusTest, TheOwnerHearsOfAPopupBeforeItOpens) {
  HWND main = recording::MakeMainWindow(u"Main");
  HWND bar = MakeBar(main, kMainBar);
  auto menu = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETMENU, 0, 0));
  recording::Log().clear();
  scripted::PressMenuBarButton(main, 1001);  // "Edit"
  // One message and no more: wParam carries the popup's handle, and the low word of lParam its
  // position in the parent menu, here 1 for "Edit".
  ASSERT_EQ(recording::Log().size(), 1u);
  EXPECT_EQ(recording::Log()[0].message, WM_INITMENUPOPUP);
  EXPECT_EQ(reinterpret_cast<HMENU>(recording::Log()[0].wParam), GetSubMenu(menu, 1));
  EXPECT_EQ(recording::Log()[0].lParam, 1);
  EXPECT_FALSE(scripted::OpenPopupMenuItems().empty());
  scripted::DismissPopupMenu();
  // A plain button announces no popup.
  HWND dialog = recording::MakeMainWindow(u"Dialog");
  MakeBar(dialog, kDialogBar);
  recording::Log().clear();
  scripted::PressMenuBarButton(dialog, kCancel);
  // The whole message list is compared, not only the commands, so a stray popup announcement would
  // fail the test.
  EXPECT_EQ(recording::MessagesTo(dialog), std::vector<UINT>{WM_COMMAND});
}

// ModifyMenuW replaces text, state and id together, so the unchanged id has to be passed again as
// the new one.
TEST_F(MenusTest, ModifyMenuGivesAnItemNewTextAndStateForItsNextOpening) {
  HWND main = recording::MakeMainWindow(u"Main");
  HWND bar = MakeBar(main, kMainBar);
  auto menu = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETMENU, 0, 0));
  EXPECT_TRUE(ModifyMenuW(menu, kPaste, MF_BYCOMMAND | MF_STRING | MF_GRAYED, kPaste, u"Paste Here"));
  // Compared without a mask: MF_STRING and MF_BYCOMMAND are both zero, so graying is the only bit
  // left.
  EXPECT_EQ(GetMenuState(menu, kPaste, MF_BYCOMMAND), MF_GRAYED);
  scripted::PressMenuBarButton(main, 1001);
  EXPECT_EQ(scripted::OpenPopupMenuItems(),
            (std::vector<std::u16string>{u"New", u"Copy", u"Paste Here"}));
  EXPECT_FALSE(scripted::ChoosePopupMenuItem(kPaste));
  scripted::DismissPopupMenu();

  EXPECT_TRUE(ModifyMenuW(menu, kPaste, MF_BYCOMMAND | MF_STRING | MF_ENABLED, kPaste, u"Paste"));
  recording::Log().clear();
  EXPECT_TRUE(scripted::ChooseMenuCommand(main, kPaste));
  EXPECT_EQ(CommandsTo(main), std::vector<int>{static_cast<int>(kPaste)});
  // Popups, separators and absent items are left alone.
  HMENU edit = GetSubMenu(menu, 1);
  EXPECT_FALSE(ModifyMenuW(edit, 0, MF_BYPOSITION | MF_STRING, 7, u"X"));
  EXPECT_FALSE(ModifyMenuW(edit, 1, MF_BYPOSITION | MF_STRING, 7, u"X"));
  EXPECT_FALSE(ModifyMenuW(menu, 4242, MF_BYCOMMAND | MF_STRING, 7, u"X"));
  EXPECT_FALSE(ModifyMenuW(nullptr, kPaste, MF_BYCOMMAND | MF_STRING, 7, u"X"));
  // A false result alone would not show that the item survived, so the popup and the separator are
  // looked up again.
  EXPECT_NE(GetSubMenu(edit, 0), nullptr);
  EXPECT_EQ(GetMenuState(edit, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
}

// A command that is grayed and one that is in no menu are refused in the same way: the call gives
// false and the owner gets no WM_COMMAND.
TEST_F(MenusTest, GrayedAndAbsentCommandsCannotBeChosen) {
  HWND main = recording::MakeMainWindow(u"Main");
  HWND bar = MakeBar(main, kMainBar);
  auto menu = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETMENU, 0, 0));
  EnableMenuItem(menu, kCopy, MF_GRAYED);
  EnableMenuItem(menu, kPaste, MF_GRAYED);
  recording::Log().clear();
  EXPECT_FALSE(scripted::ChooseMenuCommand(main, kCopy));
  EXPECT_FALSE(scripted::ChooseMenuCommand(main, kPaste));
  EXPECT_FALSE(scripted::ChooseMenuCommand(main, 4242));
  EXPECT_TRUE(CommandsTo(main).empty());
  // Enabling the item again makes the same call succeed, so the refusal above came from its state
  // and not from a wrong id.
  EnableMenuItem(menu, kCopy, MF_ENABLED);
  EXPECT_TRUE(scripted::ChooseMenuCommand(main, kCopy));
  EXPECT_EQ(CommandsTo(main), std::vector<int>{static_cast<int>(kCopy)});
}

TEST_F(MenusTest, PlainBarButtonsSendTheirCommandAtOnce) {
  HWND main = recording::MakeMainWindow(u"Main");
  MakeBar(main, kDialogBar);
  recording::Log().clear();
  scripted::PressMenuBarButton(main, kCancel);
  EXPECT_EQ(CommandsTo(main), std::vector<int>{kCancel});
  EXPECT_TRUE(scripted::ChooseMenuCommand(main, kDone));
  // The log was not cleared in between, so it holds the pressed button's command followed by the
  // chosen one. Both routes reach a button without a popup.
  EXPECT_EQ(CommandsTo(main), (std::vector<int>{kCancel, kDone}));
}

TEST_F(MenusTest, OnlyTheActiveWindowsBarShows) {
  HWND main = recording::MakeMainWindow(u"Main");
  MakeBar(main, kMainBar);
  HWND other = recording::MakeMainWindow(u"Other");
  MakeBar(other, kDialogBar);
  // The title serves as the sign of which window is active: the newest one first, then the earlier
  // one again after the newer is destroyed.
  EXPECT_EQ(scripted::NavigationBarTitle(), u"Other");
  DestroyWindow(other);
  EXPECT_EQ(scripted::NavigationBarTitle(), u"Main");
  EXPECT_TRUE(scripted::ChooseMenuCommand(main, kOpen));
}

TEST_F(MenusTest, PopupMenuSendsTheChosenItemToItsOwner) {
  HWND main = recording::MakeMainWindow(u"Main");
  // The resource's root only holds the popup at position 0, and it is the popup, not the root,
  // that gets tracked.
  HMENU context = GetSubMenu(LoadMenuW(&Module, MAKEINTRESOURCEW(kContextMenu)), 0);
  ASSERT_NE(context, nullptr);
  // The call returns while the popup is still open, so the choice comes later and reaches the
  // owner as WM_COMMAND, not as a return value.
  ASSERT_TRUE(TrackPopupMenuEx(context, TPM_LEFTALIGN | TPM_BOTTOMALIGN, 100, 200, main, nullptr));
  EXPECT_EQ(scripted::OpenPopupMenuItems(),
            (std::vector<std::u16string>{u"New", u"Delete", u"Copy", u"Paste"}));
  recording::Log().clear();
  EXPECT_FALSE(scripted::ChoosePopupMenuItem(502));  // grayed in the resource
  EXPECT_TRUE(scripted::ChoosePopupMenuItem(501));
  EXPECT_EQ(CommandsTo(main), std::vector<int>{501});
}

TEST_F(MenusTest, PopupStaysOnTheScreen) {
  SetScreenSize(240, 320);
  HWND main = recording::MakeMainWindow(u"Main");
  HMENU context = GetSubMenu(LoadMenuW(&Module, MAKEINTRESOURCEW(kContextMenu)), 0);
  struct Corner {
    int x, y;
    UINT flags;
  };
  // Bottom-aligned near the top, and top-aligned near the bottom-right corner.
  for (const Corner& corner : {Corner{230, 10, TPM_BOTTOMALIGN}, Corner{235, 315, TPM_TOPALIGN}}) {
    ASSERT_TRUE(TrackPopupMenuEx(context, corner.flags, corner.x, corner.y, main, nullptr));
    QMenu* popup = shell::OpenPopup();
    ASSERT_NE(popup, nullptr);
    // Qt gives the popup's position in desktop coordinates, so it is mapped to the device screen
    // before being held against the limits.
    const QRect shown(shell::DeviceScreenWidget()->mapFromGlobal(popup->geometry().topLeft()),
                      popup->size());
    EXPECT_GE(shown.left(), 0);
    EXPECT_GE(shown.top(), 0);
    // QRect's right and bottom are the last pixels inside, hence 239 and 319 for a 240 by 320
    // screen.
    EXPECT_LE(shown.right(), 239);
    EXPECT_LE(shown.bottom(), 319);
    // Closed within the loop so that OpenPopup finds the next corner's popup and not this one.
    scripted::DismissPopupMenu();
  }
}

TEST_F(MenusTest, BottomAlignedPopupEndsAtThePoint) {
  SetScreenSize(240, 320);
  HWND main = recording::MakeMainWindow(u"Main");
  HMENU context = GetSubMenu(LoadMenuW(&Module, MAKEINTRESOURCEW(kContextMenu)), 0);
  ASSERT_TRUE(TrackPopupMenuEx(context, TPM_LEFTALIGN | TPM_BOTTOMALIGN, 20, 300, main, nullptr));
  QMenu* popup = shell::OpenPopup();
  ASSERT_NE(popup, nullptr);
  const QPoint topLeft = shell::DeviceScreenWidget()->mapFromGlobal(popup->geometry().topLeft());
  EXPECT_EQ(topLeft.x(), 20);
  // Top plus height is the edge just past the last row, so the popup ends exactly at y = 300.
  // There is enough room at this point, so nothing is shifted.
  EXPECT_EQ(topLeft.y() + popup->height(), 300);
  scripted::DismissPopupMenu();
}

TEST_F(MenusTest, DismissedPopupSendsNothing) {
  HWND main = recording::MakeMainWindow(u"Main");
  HMENU context = GetSubMenu(LoadMenuW(&Module, MAKEINTRESOURCEW(kContextMenu)), 0);
  ASSERT_TRUE(TrackPopupMenuEx(context, TPM_LEFTALIGN, 5, 5, main, nullptr));
  // Cleared after opening, so anything sent by the opening does not count and the dismissal can be
  // held to complete silence.
  recording::Log().clear();
  scripted::DismissPopupMenu();
  EXPECT_TRUE(scripted::OpenPopupMenuItems().empty());
  EXPECT_TRUE(recording::Log().empty());
  // Without a menu there is nothing to show, and without an owner there is nobody to send the
  // choice to, so both are refused.
  EXPECT_FALSE(TrackPopupMenuEx(nullptr, 0, 5, 5, main, nullptr));
  EXPECT_FALSE(TrackPopupMenuEx(context, 0, 5, 5, nullptr, nullptr));
}

TEST_F(MenusTest, TapAndHoldReachesTheWindowAsRightButtonDownAtTheClientPoint) {
  SetScreenSize(240, 320);
  HWND main = recording::MakeMainWindow(u"Main");
  recording::Log().clear();
  scripted::TapAndHold(main, 30, 120);
  ASSERT_EQ(recording::MessagesTo(main), std::vector<UINT>{WM_RBUTTONDOWN});
  // x is in the low word and y in the high word: 120 * 65536 + 30 = 7864350 for this point.
  const auto point = static_cast<std::uintptr_t>(recording::Log().back().lParam);
  EXPECT_EQ(LOWORD(point), 30);
  EXPECT_EQ(HIWORD(point), 120);
  POINT screen{30, 120};
  ClientToScreen(main, &screen);
  // The same point lies at y = 146 on the screen. The message carried 120, so its coordinates are
  // relative to the client area.
  EXPECT_EQ(screen.y, 120 + 26);
}

}  // namespace
