// The main window procedure and its three tables.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "app/dispatch_tables.h"
#include "app/main_window.h"
#include "common/ui/app_state.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/support/app_fixture.h"

namespace {

// Sends messages to the main window and checks which table row receives them, what comes back and
// what is recorded in AppState. The two table tests read the tables directly and need no window;
// the others start the application first. Commands are observed by putting a recorder, or no
// handler at all, into a row of the global CommandTable for the length of one test.
class DispatchTest : public AppFixture {};

// Handler calls seen by RecordCommand.
struct CommandCall {
  HWND window;
  UINT commandId;
  LPARAM lParam;
  // The high word of the wParam of WM_COMMAND.
  UINT notifyCode;
};
std::vector<CommandCall> recordedCalls;

LRESULT RecordCommand(HWND window, UINT commandId, LPARAM lParam, UINT notifyCode) {
  recordedCalls.push_back({window, commandId, lParam, notifyCode});
  return 0;
}

// Fills a row of the command table for one test and restores it after.
class CommandRowSwap {
 public:
  // With an unknown id no row is changed, row_ stays null and the destructor does nothing, so
  // tests check found() before they rely on the swap.
  CommandRowSwap(UINT commandId, CommandHandler handler) {
    for (CommandRow& row : CommandTable) {
      // Relies on each id standing in the table once, since there is room to remember a single row
      // and handler.
      if (row.commandId == commandId) {
        row_ = &row;
        saved_ = row.handler;
        row.handler = handler;
      }
    }
    // Clearing here lets each test count its calls from zero.
    recordedCalls.clear();
  }
  ~CommandRowSwap() {
    // Runs at the end of the scope even when a failed ASSERT leaves the test early, so later tests
    // get the real handler back.
    if (row_ != nullptr) row_->handler = saved_;
  }
  bool found() const { return row_ != nullptr; }

 private:
  CommandRow* row_ = nullptr;
  CommandHandler saved_ = nullptr;
};

TEST(DispatchTables, CommandTableHoldsTheDevicesTwentyOneCommandsInOrderThenHivepads) {
  const UINT expected[] = {40023, 40008, 40022, 40003, 40013, 40020, 40014, 40015,
                           40016, 40017, 40033, 40007, 40006, 40041, 40031, 40032,
                           40042, 40021, 40043, 40044, 40052, 40070, 40071, 40072};
  // The sizes are asserted first because the loop indexes expected up to kCommandRowCount and
  // would run past its end if the table were longer.
  ASSERT_EQ(sizeof expected / sizeof expected[0], static_cast<size_t>(kCommandRowCount));
  for (int i = 0; i < kCommandRowCount; ++i) EXPECT_EQ(CommandTable[i].commandId, expected[i]) << i;
}

TEST(DispatchTables, MessageAndNotifyTablesHoldTheirRowsInOrder) {
  const UINT messages[] = {WM_CREATE,  WM_SIZE,        WM_COMMAND,  WM_NOTIFY,
                           WM_DESTROY, WM_RBUTTONDOWN, WM_COPYDATA, WM_INITMENUPOPUP};
  ASSERT_EQ(std::size(messages), static_cast<size_t>(kMessageRowCount));
  for (int i = 0; i < kMessageRowCount; ++i) {
    EXPECT_EQ(MessageTable[i].message, messages[i]) << i;
    EXPECT_NE(MessageTable[i].handler, nullptr) << i;
  }
  EXPECT_EQ(NotifyTable[0].controlId, 1u);
  EXPECT_EQ(NotifyTable[1].controlId, 2u);
}

TEST_F(DispatchTest, CommandReachesItsRowWithIdLParamAndCode) {
  StartApp();
  CommandRowSwap swap(IDC_FIND, RecordCommand);
  ASSERT_TRUE(swap.found());
  // The id goes in the low word and 7 in the high word. Values other than zero for the code and
  // lParam show that they are passed on and not merely left at a default.
  const LRESULT result =
      SendMessageW(Main(), WM_COMMAND, MAKEWPARAM(IDC_FIND, 7), static_cast<LPARAM>(1234));
  EXPECT_EQ(result, 0);
  ASSERT_EQ(recordedCalls.size(), 1u);
  EXPECT_EQ(recordedCalls[0].window, Main());
  EXPECT_EQ(recordedCalls[0].commandId, static_cast<UINT>(IDC_FIND));
  EXPECT_EQ(recordedCalls[0].lParam, 1234);
  EXPECT_EQ(recordedCalls[0].notifyCode, 7u);
}

TEST_F(DispatchTest, MenuChoiceReachesTheCommandTable) {
  StartApp();
  CommandRowSwap swap(IDC_EXPORT, RecordCommand);
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_EXPORT));
  ASSERT_EQ(recordedCalls.size(), 1u);
  EXPECT_EQ(recordedCalls[0].commandId, static_cast<UINT>(IDC_EXPORT));
}

// A snapshot of what a command could change.
struct Observed {
  std::vector<std::u16string> roots;
  int listRows;
  HKEY root;
  // The three entries of SortRequest added together.
  int sortRequests;
  size_t children;
};

Observed Observe(HWND main, const std::vector<HTREEITEM>& roots) {
  Observed seen;
  for (HTREEITEM item : roots) seen.roots.push_back(scripted::TreeItemText(GetDlgItem(main, 2), item));
  seen.listRows = scripted::ListRowCount(GetDlgItem(main, 1));
  seen.root = AppState.CurrentRoot;
  seen.sortRequests = AppState.SortRequest[0] + AppState.SortRequest[1] + AppState.SortRequest[2];
  seen.children = scripted::ChildWindows(main).size();
  return seen;
}

TEST_F(DispatchTest, UnknownOrEmptyCommandsReturnZeroAndChangeNothing) {
  Seed({{u"HKEY_LOCAL_MACHINE\\Software", u"v", REG_SZ, u"x", 0}});
  StartApp();
  // With a key selected, the root and the list hold something that a stray command could change.
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software");
  const Observed before = Observe(Main(), RootItems());
  // Unknown ids, and a row whose handler is absent.
  CommandRowSwap emptied(IDC_EXPORT, nullptr);
  ASSERT_TRUE(emptied.found());
  const int ids[] = {0, 1, 12345, 40057 + 100, IDC_EXPORT};
  for (int id : ids) EXPECT_EQ(SendCommand(id), 0) << id;
  const Observed after = Observe(Main(), RootItems());
  EXPECT_EQ(after.roots, before.roots);
  EXPECT_EQ(after.listRows, before.listRows);
  EXPECT_EQ(after.root, before.root);
  EXPECT_EQ(after.sortRequests, 0);
  EXPECT_EQ(after.children, before.children);
  EXPECT_TRUE(IsWindow(Main()));
  // No message box or dialog was shown either.
  EXPECT_TRUE(scripted::TakeModalLog().empty());
}

TEST_F(DispatchTest, NotificationFromAnotherControlReturnsZero) {
  StartApp();
  // The record comes from the real tree and carries a real selection change, so the control id
  // alone keeps it from being handled.
  NMHDR header = {Tree(), 3, TVN_SELCHANGEDW};
  EXPECT_EQ(SendMessageW(Main(), WM_NOTIFY, 3, reinterpret_cast<LPARAM>(&header)), 0);
  EXPECT_EQ(SendMessageW(Main(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header)), 0);
  EXPECT_EQ(AppState.TreeFromNotify, nullptr);
  EXPECT_EQ(AppState.CurrentRoot, nullptr);
}

TEST_F(DispatchTest, NotificationWithoutRecordIsIgnored) {
  StartApp();
  // Ids 2 and 1 both have rows, so the null record gets past the lookup by id and has to be
  // ignored after it.
  EXPECT_EQ(SendMessageW(Main(), WM_NOTIFY, 2, 0), 0);
  EXPECT_EQ(SendMessageW(Main(), WM_NOTIFY, 1, 0), 0);
}

TEST_F(DispatchTest, EveryMessageLeavesItsParameters) {
  StartApp();
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  // Handled (WM_COMMAND, WM_NOTIFY, WM_SIZE) and unhandled messages alike.
  const Case cases[] = {
      {WM_COMMAND, MAKEWPARAM(12345, 0), 77},
      {WM_NOTIFY, 9, 0},
      {WM_SIZE, 0, MAKELPARAM(240, 268)},
      {WM_SETTINGCHANGE, 0x1234, 0x5678},
      {WM_ACTIVATE, 1, 0},
      {WM_USER + 7, 42, -3},
  };
  for (const Case& c : cases) {
    SendMessageW(Main(), c.message, c.wParam, c.lParam);
    // Checked after each message, because the next one overwrites both values. The negative lParam
    // in the last case must come back with its sign.
    EXPECT_EQ(AppState.LastWParam, c.wParam) << c.message;
    EXPECT_EQ(AppState.LastLParam, c.lParam) << c.message;
  }
}

}  // namespace
