// Windows and messages: creation, destruction, synchronous sends, the
// posted-message loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shell_api.h"
#include "platform/testing.h"
#include "platform/window_api.h"
#include "tests/support/shell_fixture.h"

namespace {

// One call into RecordingProc, with its arguments as received. The handle is kept as a value only,
// so an entry can name a window that has since been destroyed.
struct Seen {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// One log for all windows of the test class, in the order their handler calls began. Creating and
// destroying windows fills it too, so tests clear it after their setup and before the step they
// measure.
std::vector<Seen> seen;

// What the test procedures do beyond recording.
LRESULT (*onCreate)(HWND) = nullptr;
// Plain function pointers take only lambdas without captures, which is why tests that need state
// inside a hook keep it in static locals.
LRESULT (*onUser)(HWND, WPARAM) = nullptr;

// Recording comes before the hooks, so a hook finds its own message in seen.back(), and a nested
// send is logged after the message that caused it. A hook that is set replaces DefWindowProcW for
// its message; WM_CLOSE, for one, always gets the default handling.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  seen.push_back({window, message, wParam, lParam});
  if (message == WM_CREATE && onCreate != nullptr) return onCreate(window);
  if (message == WM_USER && onUser != nullptr) return onUser(window, wParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

const char16_t kClass[] = u"Test Window";

class WindowMessagesTest : public shell_test::ShellTest {
 protected:
  // The log and hooks are globals that outlive a test, so each test starts by resetting them.
  // Registration must succeed here, and a duplicate name is refused, so a class still registered
  // from an earlier test would stop the next one at this point.
  void SetUp() override {
    seen.clear();
    onCreate = nullptr;
    onUser = nullptr;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.lpszClassName = kClass;
    ASSERT_NE(RegisterClassW(&windowClass), 0);
  }

  static HWND TopLevel(const char16_t* title = u"Top") {
    return CreateWindowExW(0, kClass, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  }
  // For a child window the menu argument carries the control id. Going through intptr_t widens the
  // int first, so a negative id such as -1 keeps its sign.
  static HWND Child(HWND parent, int id, int x = 0, int y = 0, int w = 10, int h = 10) {
    return CreateWindowExW(0, kClass, u"", WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr,
                           nullptr);
  }
  // Filters the shared log down to one window, keeping the order. It works for destroyed windows
  // as well, since handles are only compared.
  static std::vector<UINT> MessagesTo(HWND window) {
    std::vector<UINT> messages;
    for (const Seen& s : seen) {
      if (s.window == window) messages.push_back(s.message);
    }
    return messages;
  }
};

TEST_F(WindowMessagesTest, RegisterClassRefusesDuplicatesAndMissingNames) {
  WNDCLASSW again{};
  again.lpfnWndProc = RecordingProc;
  again.lpszClassName = u"TEST WINDOW";  // names ignore case
  EXPECT_EQ(RegisterClassW(&again), 0);
  again.lpszClassName = nullptr;
  EXPECT_EQ(RegisterClassW(&again), 0);
  again.lpszClassName = u"";
  EXPECT_EQ(RegisterClassW(&again), 0);
  EXPECT_EQ(RegisterClassW(nullptr), 0);
  again.lpszClassName = u"EDIT";  // built in
  EXPECT_EQ(RegisterClassW(&again), 0);
}

TEST_F(WindowMessagesTest, UnknownClassCreatesNothing) {
  EXPECT_EQ(CreateWindowExW(0, u"No Such Class", u"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                            nullptr, nullptr),
            nullptr);
  // The name is a known control class plus one letter, so matching by prefix would fail here. The
  // parent is a real window, which leaves the class name as the reason for refusal.
  EXPECT_EQ(CreateWindowExW(0, u"SysTreeView32x", u"", WS_CHILD, 0, 0, 10, 10, TopLevel(),
                            nullptr, nullptr, nullptr),
            nullptr);
}

TEST_F(WindowMessagesTest, CreationSendsCreateThenSizeWithTheCreationRecord) {
  // The screen size has to be set before the window is made, because the default size is worked
  // out from it: full width 240, and a height of 294, which is 26 less than 320.
  SetScreenSize(240, 320);
  HWND window = TopLevel(u"Zenvek Hivepad");
  ASSERT_NE(window, nullptr);
  // Stops the test before the indexing below could read past the end of the log.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, WM_CREATE);
  EXPECT_EQ(seen[1].message, WM_SIZE);
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(seen[1].lParam)), 240);
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(seen[1].lParam)), 294);
  EXPECT_EQ(scripted::NavigationBarTitle(), u"Zenvek Hivepad");
}

TEST_F(WindowMessagesTest, CreationRecordCarriesTheArguments) {
  static CREATESTRUCTW copy;
  static std::u16string name;
  onCreate = [](HWND) -> LRESULT {
    // For WM_CREATE, lParam points to the creation record. It is copied during the call because
    // the pointer need not stay valid afterwards.
    copy = *reinterpret_cast<const CREATESTRUCTW*>(seen.back().lParam);
    // The copied record holds only a pointer to the name, so the characters need a copy of their
    // own.
    name = copy.lpszName;
    return 0;
  };
  int parameter = 5;
  // The hook is already set, so this creation fills the copy as well; the child's creation then
  // overwrites it.
  HWND parent = TopLevel();
  seen.clear();
  HWND child = CreateWindowExW(0, kClass, u"child text", WS_CHILD, 3, 4, 50, 60, parent,
                               reinterpret_cast<HMENU>(std::intptr_t{77}), nullptr, &parameter);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(copy.lpCreateParams, &parameter);
  EXPECT_EQ(copy.hwndParent, parent);
  EXPECT_EQ(copy.x, 3);
  EXPECT_EQ(copy.y, 4);
  EXPECT_EQ(copy.cx, 50);
  EXPECT_EQ(copy.cy, 60);
  EXPECT_EQ(name, u"child text");
  EXPECT_EQ(GetDlgCtrlID(child), 77);
  EXPECT_EQ(GetDlgItem(parent, 77), child);
  EXPECT_EQ(GetParent(child), parent);
}

TEST_F(WindowMessagesTest, CreateResultMinusOneFailsCreation) {
  onCreate = [](HWND) -> LRESULT { return -1; };
  EXPECT_EQ(TopLevel(), nullptr);
  // The refused window was destroyed on the way.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().message, WM_DESTROY);
}

TEST_F(WindowMessagesTest, DestroyingItselfDuringCreateLeavesAHandleThatIsNoWindow) {
  onCreate = [](HWND window) -> LRESULT {
    DestroyWindow(window);
    return 0;
  };
  HWND window = TopLevel();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindow(window));
  // No WM_SIZE follows: creation stops sending once the handler has destroyed the window.
  EXPECT_EQ(MessagesTo(window), (std::vector<UINT>{WM_CREATE, WM_DESTROY}));
  // Nothing of it is left on the screen.
  EXPECT_EQ(scripted::NavigationBarTitle(), u"");
}

TEST_F(WindowMessagesTest, SendRunsTheHandlerAndItsNotificationsBeforeReturning) {
  HWND parent = TopLevel();
  HWND child = Child(parent, 5);
  // The child gets depth 0 and sends depth 1 to its parent, which returns 2, so the outer result
  // is 40 + 2 = 42. That sum is possible only if the inner send finishes before the outer handler
  // returns.
  onUser = [](HWND window, WPARAM depth) -> LRESULT {
    if (depth == 0) return 40 + static_cast<LRESULT>(SendMessageW(GetParent(window), WM_USER, 1, 0));
    return 2;
  };
  seen.clear();
  EXPECT_EQ(SendMessageW(child, WM_USER, 0, 0), 42);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].window, child);
  EXPECT_EQ(seen[1].window, parent);
}

TEST_F(WindowMessagesTest, SendToNoWindowReturnsZero) {
  HWND window = TopLevel();
  DestroyWindow(window);
  seen.clear();
  EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 0);
  EXPECT_EQ(SendMessageW(nullptr, WM_USER, 0, 0), 0);
  EXPECT_TRUE(seen.empty());
}

TEST_F(WindowMessagesTest, BroadcastReachesEveryTopLevelWindowButNoChild) {
  HWND first = TopLevel();
  HWND second = TopLevel();
  HWND child = Child(first, 1);
  seen.clear();
  EXPECT_EQ(SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0), 0);
  // Comparing the whole list also shows that the message came exactly once.
  EXPECT_EQ(MessagesTo(first), std::vector<UINT>{WM_SETTINGCHANGE});
  EXPECT_EQ(MessagesTo(second), std::vector<UINT>{WM_SETTINGCHANGE});
  EXPECT_TRUE(MessagesTo(child).empty());
}

TEST_F(WindowMessagesTest, PostedMessagesArriveInOrderAndQuitEndsTheLoopWithItsCode) {
  HWND window = TopLevel();
  seen.clear();
  PostMessageW(window, WM_USER, 1, 0);
  PostQuitMessage(7);
  PostMessageW(window, WM_USER, 2, 0);  // still before the quit: the queue empties first
  EXPECT_TRUE(seen.empty());            // nothing runs before the loop takes it

  MSG message;
  std::vector<WPARAM> order;
  // GetMessageW returns zero for WM_QUIT but still fills in the message, so the exit code can be
  // read from wParam after the loop. The quit never reaches the body, so order holds just 1 and 2.
  while (GetMessageW(&message, nullptr, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
    order.push_back(message.wParam);
  }
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 7u);
  EXPECT_EQ(order, (std::vector<WPARAM>{1, 2}));
  EXPECT_EQ(MessagesTo(window), (std::vector<UINT>{WM_USER, WM_USER}));
}

TEST_F(WindowMessagesTest, PostingToNoWindowFails) {
  HWND window = TopLevel();
  DestroyWindow(window);
  EXPECT_FALSE(PostMessageW(window, WM_USER, 0, 0));
}

TEST_F(WindowMessagesTest, MessagesForADestroyedWindowAreDropped) {
  HWND window = TopLevel();
  PostMessageW(window, WM_USER, 1, 0);
  DestroyWindow(window);
  // Without a quit the loop would have nothing to end it. Clearing the log next removes the
  // creation and WM_DESTROY entries, so anything found later came from the queue.
  PostQuitMessage(0);
  seen.clear();
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0)) DispatchMessageW(&message);
  EXPECT_TRUE(seen.empty());
}

TEST_F(WindowMessagesTest, IdleHandlerRunsBeforeTheLoopWaits) {
  static int idleCalls = 0;
  // The static keeps its value when the test is repeated in one process, so it is set back here.
  idleCalls = 0;
  SetIdleHandler([] {
    // The first idle call posts nothing, so the loop must call the handler again while the queue
    // is still empty. The second call posts the quit with code 3; a loop that idled only once
    // would wait forever.
    if (++idleCalls == 2) PostQuitMessage(3);
  });
  HWND window = TopLevel();
  PostMessageW(window, WM_USER, 0, 0);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0)) DispatchMessageW(&message);
  SetIdleHandler(nullptr);
  EXPECT_EQ(idleCalls, 2);
  EXPECT_EQ(message.wParam, 3u);
}

TEST_F(WindowMessagesTest, CloseDestroysTheWindowAndItsChildren) {
  HWND parent = TopLevel();
  HWND child = Child(parent, 1);
  HWND grandchild = Child(child, 2);
  seen.clear();
  // No hook handles WM_CLOSE, so the default procedure destroys the window. The descendants go
  // with it and see only WM_DESTROY, not a close of their own.
  SendMessageW(parent, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(grandchild));
  EXPECT_EQ(MessagesTo(parent), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
  EXPECT_EQ(MessagesTo(child), std::vector<UINT>{WM_DESTROY});
  EXPECT_EQ(MessagesTo(grandchild), std::vector<UINT>{WM_DESTROY});
  EXPECT_FALSE(DestroyWindow(parent));  // once only
}

TEST_F(WindowMessagesTest, HandlesAreNeverReused) {
  std::vector<HWND> handles;
  for (int i = 0; i < 20; ++i) {
    HWND window = TopLevel();
    for (HWND earlier : handles) EXPECT_NE(window, earlier);
    handles.push_back(window);
    // Destroying each window before the next is made gives a freed handle the chance to come back,
    // which the inner loop would catch.
    DestroyWindow(window);
  }
}

TEST_F(WindowMessagesTest, SharedControlIdsFindTheControlMadeLast) {
  HWND parent = TopLevel();
  HWND first = Child(parent, -1);
  HWND second = Child(parent, -1);
  EXPECT_NE(first, second);
  // Lookup by id prefers the newest control, while the child list below stays in creation order.
  EXPECT_EQ(GetDlgItem(parent, -1), second);
  EXPECT_EQ(GetDlgItem(parent, 999), nullptr);
  EXPECT_EQ(scripted::ChildWindows(parent), (std::vector<HWND>{first, second}));
}

TEST_F(WindowMessagesTest, WindowTextIsSetReadAndCutToTheBuffer) {
  HWND window = TopLevel(u"Zenvek Hivepad");
  WCHAR buffer[8];
  // The count includes the terminator, so 8 leaves room for 7 characters: "Zenvek" and the space.
  // The return value is the number copied, without the terminator.
  EXPECT_EQ(GetWindowTextW(window, buffer, 8), 7);
  EXPECT_EQ(std::u16string(buffer), u"Zenvek ");
  EXPECT_EQ(GetWindowTextW(window, buffer, 0), 0);
  EXPECT_TRUE(SetWindowTextW(window, u"Other"));
  EXPECT_EQ(GetWindowTextW(window, buffer, 8), 5);
  EXPECT_EQ(std::u16string(buffer), u"Other");
  EXPECT_EQ(scripted::NavigationBarTitle(), u"Other");
  // A surrogate pair is never cut in half.
  SetWindowTextW(window, u"ab\U0001F600");
  WCHAR small[4];
  // The text is 4 units: a, b and a surrogate pair. A buffer of 4 holds 3 plus the terminator, and
  // the third would be half of the pair, so copying stops at 2.
  EXPECT_EQ(GetWindowTextW(window, small, 4), 2);
  EXPECT_EQ(std::u16string(small), u"ab");
}

TEST_F(WindowMessagesTest, EnablingAndFocus) {
  HWND parent = TopLevel();
  HWND child = Child(parent, 1);
  EXPECT_TRUE(IsWindowEnabled(child));
  // The result tells whether the window was disabled before the call, not whether the call
  // succeeded.
  EXPECT_FALSE(EnableWindow(child, FALSE));  // was enabled
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_TRUE(EnableWindow(child, TRUE));  // was disabled
  SetFocus(child);
  EXPECT_EQ(GetFocus(), child);
}

TEST_F(WindowMessagesTest, WaitCursorShowsUntilCleared) {
  EXPECT_FALSE(scripted::IsWaitCursorShown());
  EXPECT_NE(LoadCursorW(nullptr, IDC_ARROW), LoadCursorW(nullptr, IDC_WAIT));
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  EXPECT_TRUE(scripted::IsWaitCursorShown());
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));  // twice: one clear still ends it
  SetCursor(nullptr);
  EXPECT_FALSE(scripted::IsWaitCursorShown());
}

}  // namespace
