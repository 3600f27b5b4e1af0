// Modal dialogs built from templates: building, set-up, the nested loop,
// Done / OK / Cancel, the controls, and the scripted user's safety net.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/menus.h"
#include "platform/shell/window_record.h"
#include "platform/shell_api.h"
#include "platform/testing.h"
#include "tests/shell/recording_window.h"
#include "tests/shell/test_resources.h"
#include "tests/support/shell_fixture.h"

namespace {

using namespace test_resources;

// What TestDialogProc shares with the tests. A DLGPROC is a plain function pointer and cannot
// capture, so this has to be global; DialogsTest::SetUp replaces it before each test. Clearing
// setUp before RunDialog skips the full-screen set-up and the menu bar, which leaves the dialog at
// the size its template gives it.
struct DialogRun {
  LPARAM initParam = 0;
  int work = 0;  // Done or OK did the dialog's work
  std::vector<std::pair<int, int>> commands;  // (id, notification code)
  // The lParam of the latest WM_COMMAND, overwritten by each one. It is null for a command posted
  // without a control, as in the PostedDone case.
  HWND commandSender = nullptr;
  bool setUp = true;
};
DialogRun run;

// Sets itself up as every dialog of the program does, and treats Done and
// OK as confirmation, Cancel as cancellation.
INT_PTR TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    run.initParam = lParam;
    if (run.setUp) {
      SHINITDLGINFO info{SHIDIM_FLAGS, dialog,
                         SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
      SHInitDialog(&info);
      SHMENUBARINFO bar{};
      bar.cbSize = 36;
      bar.hwndParent = dialog;
      bar.nToolBarId = kDialogBar;
      bar.hInstRes = &Module;
      SHCreateMenuBar(&bar);
    }
    // Done with or without the set-up above. Field 1001 therefore starts as "filled" in every
    // dialog that has it and uses this procedure, and a test that needs it empty must clear it
    // first.
    SetDlgItemTextW(dialog, 1001, u"filled");
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  // Logged before the switch, so commands the dialog does not handle are listed as well. The
  // Escape test relies on this to find IDCANCEL.
  run.commands.emplace_back(id, HIWORD(wParam));
  run.commandSender = reinterpret_cast<HWND>(lParam);
  switch (id) {
    case kDone:
    case IDOK:
      ++run.work;
      // The id becomes the dialog's result, which lets a test tell kDone from IDOK although both
      // do the same work.
      EndDialog(dialog, id);
      return TRUE;
    case kCancel:
      EndDialog(dialog, kCancel);
      return TRUE;
    case 1006: {  // the manual check box: the dialog flips it
      const bool checked = SendDlgItemMessageW(dialog, 1006, BM_GETCHECK, 0, 0) == BST_CHECKED;
      SendDlgItemMessageW(dialog, 1006, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
      return TRUE;
    }
    default:
      // IDCANCEL ends up here too: it is logged, but the dialog stays open.
      return FALSE;
  }
}

// Runs the whole dialog and returns only once it has closed, so the answer has to be installed
// with OnOpen beforehand. The result is the value given to EndDialog, or -1 if the dialog could
// not be built.
INT_PTR RunDialog(int id, HWND owner, LPARAM param = 0, DLGPROC proc = TestDialogProc) {
  HRSRC found = FindResourceW(&Module, MAKEINTRESOURCEW(id), RT_DIALOG);
  return DialogBoxIndirectParamW(&Module, LoadResource(&Module, found), owner, proc, param);
}

class DialogsTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    run = DialogRun{};
    ASSERT_NE(recording::RegisterRecordingClass(), 0);
    // Set before the owner is created, so that the owner is made for this size. The pixel values
    // expected below start from 240 by 320 unless a test changes the screen itself.
    SetScreenSize(240, 320);
    owner = recording::MakeMainWindow(u"Owner");
  }
  // Answers the next modal window with action, which must close it.
  static void OnOpen(std::function<void(const scripted::ModalWindow&)> action) {
    // The action may capture the test's locals by reference, because RunDialog calls it while the
    // test body is still waiting for the result.
    scripted::SetModalHook(std::move(action));
  }
  HWND owner = nullptr;
};

TEST_F(DialogsTest, ResourcesAreFoundByNumberAndType) {
  HRSRC found = FindResourceW(&Module, MAKEINTRESOURCEW(kTestDialog), RT_DIALOG);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(FindResourceW(&Module, MAKEINTRESOURCEW(kTestDialog), RT_DIALOG), found);
  const DialogTemplate* loaded = LockDialogResource(LoadResource(&Module, found));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->id, kTestDialog);
  EXPECT_EQ(FindResourceW(&Module, MAKEINTRESOURCEW(999), RT_DIALOG), nullptr);
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(kTestDialog), RT_DIALOG), nullptr);
  HRSRC menu = FindResourceW(&Module, MAKEINTRESOURCEW(kMainMenu), RT_MENU);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(LockDialogResource(LoadResource(&Module, menu)), nullptr);  // no dialog
  // A valid address that is no resource: both functions must recognise their own handles and
  // return null for this one, not read through it.
  int notAResource = 0;
  EXPECT_EQ(LoadResource(&Module, reinterpret_cast<HRSRC>(&notAResource)), nullptr);
  EXPECT_EQ(LockDialogResource(reinterpret_cast<HGLOBAL>(&notAResource)), nullptr);
  // A missing template and a missing dialog procedure both give -1, which cannot be mistaken for a
  // button id.
  EXPECT_EQ(DialogBoxIndirectParamW(&Module, nullptr, owner, TestDialogProc, 0), -1);
  EXPECT_EQ(RunDialog(kTestDialog, owner, 0, nullptr), -1);
}

// Control 10 covers exactly one base unit at the origin, so its right and bottom edges are the
// unit's size in pixels. The other positions are derived from these measurements, which keeps the
// test independent of the font installed.
TEST_F(DialogsTest, DialogUnitsFollowTheFontsBaseUnits) {
  RECT unit{}, placed{}, odd{}, client{};
  OnOpen([&](const scripted::ModalWindow& modal) {
    unit = scripted::WindowRectInParent(GetDlgItem(modal.window, 10));
    placed = scripted::WindowRectInParent(GetDlgItem(modal.window, 11));
    odd = scripted::WindowRectInParent(GetDlgItem(modal.window, 12));
    GetClientRect(modal.window, &client);
    EndDialog(modal.window, IDOK);
  });
  // Full-screen set-up would replace the template's size, and the client width checked at the end
  // would then say nothing about dialog units.
  run.setUp = false;
  ASSERT_EQ(RunDialog(kGeometryDialog, owner), IDOK);
  const int charWidth = unit.right;    // 4 horizontal units
  const int charHeight = unit.bottom;  // 8 vertical units
  EXPECT_EQ(unit.left, 0);
  EXPECT_EQ(unit.top, 0);
  EXPECT_GE(charWidth, 4);
  EXPECT_GE(charHeight, 10);
  EXPECT_EQ(placed.left, 2 * charWidth);
  EXPECT_EQ(placed.top, 2 * charHeight);
  EXPECT_EQ(placed.right - placed.left, 10 * charWidth);
  EXPECT_EQ(placed.bottom - placed.top, 3 * charHeight);
  // Rounded to the nearest pixel.
  EXPECT_EQ(odd.left, (3 * charWidth + 2) / 4);
  // Adding half the divisor before the integer division does the rounding. With a unit 13 pixels
  // high, 5 vertical units give (65 + 4) / 8 = 8; with one 6 pixels wide, 7 horizontal units are
  // 10.5 pixels and give (42 + 2) / 4 = 11.
  EXPECT_EQ(odd.top, (5 * charHeight + 4) / 8);
  EXPECT_EQ(odd.right - odd.left, (7 * charWidth + 2) / 4);
  // A template of 142 by 158 units fits a 240 by 320 screen between the bars.
  EXPECT_LE(client.right, 240);
  // Two bars of 26 pixels leave 268 of the 320. With a unit 13 pixels high, 158 vertical units
  // come to about 257 and fit.
  EXPECT_LE(client.bottom, 320 - 26 - 26);
  EXPECT_EQ(client.right, (142 * charWidth + 2) / 4);
}

TEST_F(DialogsTest, TemplateWiderThanTheScreenIsNarrowedToFit) {
  SetScreenSize(320, 240);
  RECT field{}, client{};
  OnOpen([&](const scripted::ModalWindow& modal) {
    field = scripted::WindowRectInParent(GetDlgItem(modal.window, 1001));
    GetClientRect(modal.window, &client);
    EndDialog(modal.window, IDOK);
  });
  run.setUp = false;
  ASSERT_EQ(RunDialog(kWideDialog, owner), IDOK);
  EXPECT_LE(client.right, 320);
  EXPECT_GE(client.right, 310);  // narrowed no more than needed
  EXPECT_GT(field.left, 0);
  // The field has to shrink or move with the dialog. Cutting off only the window would pass the
  // client checks above and still leave the field's end outside the screen.
  EXPECT_LE(field.right, 320);
}

TEST_F(DialogsTest, HookSeesTheDialogAfterItsInitialisation) {
  std::vector<scripted::ModalWindow> seen;
  std::u16string field;
  int templateId = 0;
  OnOpen([&](const scripted::ModalWindow& modal) {
    // Copied, since the reference is only good for the length of the call. The size check
    // afterwards also shows that the hook ran once for the one dialog.
    seen.push_back(modal);
    field = scripted::ControlText(modal.window, 1001);
    templateId = scripted::DialogTemplateId(modal.window);
    scripted::PressDone(modal.window);
  });
  EXPECT_EQ(RunDialog(kTestDialog, owner, 1234), kDone);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, scripted::ModalKind::Dialog);
  EXPECT_EQ(seen[0].caption, u"Test Dialog");
  EXPECT_EQ(seen[0].owner, owner);
  EXPECT_EQ(run.initParam, 1234);
  // Only WM_INITDIALOG writes this text, so finding it from inside the hook proves that
  // initialisation came first.
  EXPECT_EQ(field, u"filled");
  EXPECT_EQ(templateId, kTestDialog);
  EXPECT_EQ(scripted::TakeModalLog().size(), 1u);
}

// Everything about the open dialog is read inside the hook, because its window is gone when
// RunDialog returns. The checks after that cover what closing must restore: the owner's title, no
// OK button on the bar, an enabled owner and no child windows left in it.
TEST_F(DialogsTest, FullScreenSetUpBelowTheNavigationBarAboveItsMenuBar) {
  RECT rect{};
  bool fullScreen = false, titleOk = false, navigationOk = false, panelDown = false;
  std::u16string title;
  std::vector<std::u16string> labels;
  OnOpen([&](const scripted::ModalWindow& modal) {
    GetWindowRect(modal.window, &rect);
    fullScreen = scripted::IsDialogFullScreen(modal.window);
    titleOk = scripted::HasTitleOkButton(modal.window);
    navigationOk = scripted::NavigationBarHasOk();
    panelDown = scripted::IsInputPanelDown();
    title = scripted::NavigationBarTitle();
    labels = scripted::MenuBarLabels(modal.window);
    scripted::PressDone(modal.window);
  });
  RunDialog(kTestDialog, owner);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 26);
  EXPECT_EQ(rect.right, 240);
  // The dialog runs from 26 to 294, which is 268 pixels between the navigation bar above and its
  // own menu bar below.
  EXPECT_EQ(rect.bottom, 320 - 26);
  EXPECT_TRUE(fullScreen);
  EXPECT_TRUE(titleOk);
  EXPECT_TRUE(navigationOk);
  EXPECT_TRUE(panelDown);
  EXPECT_EQ(title, u"Test Dialog");
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"Done", u"Cancel"}));
  // Afterwards the owner is in front again, enabled.
  EXPECT_EQ(scripted::NavigationBarTitle(), u"Owner");
  EXPECT_FALSE(scripted::NavigationBarHasOk());
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(scripted::ChildWindows(owner).size(), 0u);
}

// One way of closing the dialog, with the result and the amount of work it must lead to. press is
// a plain function pointer, so the lambdas given for it cannot capture anything.
struct CloseCase {
  const char* name;
  void (*press)(HWND dialog);
  INT_PTR result;
  int work;
};

class DialogCloseTest : public DialogsTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(DialogCloseTest, ReturnsTheValueGivenToEndDialog) {
  HWND dialog = nullptr;
  OnOpen([&](const scripted::ModalWindow& modal) {
    dialog = modal.window;
    GetParam().press(modal.window);
  });
  EXPECT_EQ(RunDialog(kTestDialog, owner), GetParam().result);
  EXPECT_EQ(run.work, GetParam().work);
  // The handle was saved while the dialog was open; by now it must no longer name a window.
  EXPECT_FALSE(IsWindow(dialog));
}

// Done and the title bar's OK both confirm but return different ids, and Cancel returns its id
// with no work done. PostedDone differs in timing: the command is only queued when the hook
// returns, so the nested loop has to deliver it afterwards.
INSTANTIATE_TEST_SUITE_P(
    Buttons, DialogCloseTest,
    ::testing::Values(
        CloseCase{"Done", [](HWND d) { scripted::PressDone(d); }, kDone, 1},
        CloseCase{"TitleOk", [](HWND d) { scripted::PressTitleOk(d); }, IDOK, 1},
        CloseCase{"Cancel", [](HWND d) { scripted::PressMenuBarButton(d, kCancel); }, kCancel, 0},
        CloseCase{"OwnOkButton", [](HWND d) { scripted::PressButton(d, IDOK); }, IDOK, 1},
        CloseCase{"PostedDone",
                  [](HWND d) { PostMessageW(d, WM_COMMAND, MAKEWPARAM(kDone, 0), 0); }, kDone,
                  1}),
    [](const ::testing::TestParamInfo<CloseCase>& closeCase) {
      // The name becomes part of the test's full name, so it must be unique within the suite and
      // made of letters, digits or underscores.
      return std::string(closeCase.param.name);
    });

TEST_F(DialogsTest, EnterInAFieldConfirmsAndEscapeAsksToCancel) {
  const auto press = [](HWND dialog, int id, Qt::Key key) {
    QWidget* field = shell::FindRecord(GetDlgItem(dialog, id))->widget;
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the visibility check after Escape already
    // sees the outcome.
    QApplication::sendEvent(field, &down);
  };
  OnOpen([&](const scripted::ModalWindow& modal) {
    press(modal.window, 1001, Qt::Key_Escape);  // this dialog ignores IDCANCEL
    EXPECT_TRUE(IsWindowVisible(modal.window));
    press(modal.window, 1001, Qt::Key_Return);
  });
  EXPECT_EQ(RunDialog(kTestDialog, owner), IDOK);
  EXPECT_EQ(run.work, 1);
  std::vector<int> keys;
  for (const auto& [id, code] : run.commands) {
    // Fields report their own changes through WM_COMMAND with other codes. Keeping only BN_CLICKED
    // leaves the two commands made from the keys: IDCANCEL, which is ignored, then IDOK, which
    // closes.
    if (code == static_cast<int>(BN_CLICKED)) keys.push_back(id);
  }
  EXPECT_EQ(keys, (std::vector<int>{IDCANCEL, IDOK}));
}

// The proof is that the hook gets as far as PressDone. A hold that opened a menu and waited for a
// choice would stop it before that. The points lie 3 pixels inside the right edge for the scroll
// bar and 5 pixels inside the left edge for the text.
TEST_F(DialogsTest, HoldingOnAFieldOrItsScrollBarNeitherBlocksNorReachesTheDialog) {
  OnOpen([&](const scripted::ModalWindow& modal) {
    const RECT field = scripted::WindowRectInParent(GetDlgItem(modal.window, 1004));
    scripted::TapAndHold(modal.window, field.right - 3, field.top + 5);  // its scroll bar
    scripted::TapAndHold(modal.window, field.left + 5, field.top + 5);
    const RECT line = scripted::WindowRectInParent(GetDlgItem(modal.window, 1001));
    scripted::TapAndHold(modal.window, line.left + 5, line.top + 5);
    scripted::PressDone(modal.window);
  });
  EXPECT_EQ(RunDialog(kTestDialog, owner), kDone);
}

TEST_F(DialogsTest, PushButtonsSendBnClickedWithTheirHandle) {
  HWND okButton = nullptr;
  OnOpen([&](const scripted::ModalWindow& modal) {
    okButton = GetDlgItem(modal.window, IDOK);
    scripted::PressButton(modal.window, IDOK);
  });
  RunDialog(kTestDialog, owner);
  ASSERT_FALSE(run.commands.empty());
  // The last entry is the one that matters, since filling or changing fields may have logged
  // commands before it. The emptiness check above has to come first, because back() on an empty
  // vector is undefined.
  EXPECT_EQ(run.commands.back(), std::make_pair(IDOK, static_cast<int>(BN_CLICKED)));
  EXPECT_EQ(run.commandSender, okButton);
}

TEST_F(DialogsTest, FieldsTakeTypingUnlessDisabledOrReadOnly) {
  std::u16string typed, readOnly, disabled, multi, small;
  UINT smallCount = 0;
  OnOpen([&](const scripted::ModalWindow& modal) {
    HWND d = modal.window;
    scripted::TypeText(d, 1001, u"typed text");
    scripted::TypeText(d, 1002, u"nope");
    scripted::TypeText(d, 1003, u"nope");
    scripted::TypeText(d, 1004, u"first\r\nsecond");
    typed = scripted::ControlText(d, 1001);
    readOnly = scripted::ControlText(d, 1002);
    disabled = scripted::ControlText(d, 1003);
    WCHAR buffer[64];
    GetDlgItemTextW(d, 1004, buffer, 64);
    multi = buffer;
    WCHAR tiny[3];
    // The size includes the terminator, so a buffer of 3 takes two characters. The text "typed
    // text" comes back as "ty" with a count of 2.
    smallCount = GetDlgItemTextW(d, 1001, tiny, 3);
    small = tiny;
    scripted::PressDone(d);
  });
  RunDialog(kTestDialog, owner);
  EXPECT_EQ(typed, u"typed text");
  // This text and the disabled field's come from the template, as the dialog procedure fills only
  // 1001. Seeing them unchanged means that typing had no effect.
  EXPECT_EQ(readOnly, u"fixed");
  EXPECT_EQ(disabled, u"off");
  EXPECT_EQ(multi, u"first\r\nsecond");
  EXPECT_EQ(smallCount, 2u);
  EXPECT_EQ(small, u"ty");
}

TEST_F(DialogsTest, MultiLineFieldsGiveLineBreaksBackAsCrLf) {
  std::u16string lines;
  bool enabled = true;
  OnOpen([&](const scripted::ModalWindow& modal) {
    // Mixes a bare line feed with a full CR LF. Both must come back as CR LF, and the existing
    // pair must not be doubled.
    SetDlgItemTextW(modal.window, 1004, u"one\ntwo\r\nthree");
    lines = scripted::ControlText(modal.window, 1004);
    enabled = scripted::IsControlEnabled(modal.window, 1003);
    scripted::PressDone(modal.window);
  });
  RunDialog(kTestDialog, owner);
  EXPECT_EQ(lines, u"one\r\ntwo\r\nthree");
  EXPECT_FALSE(enabled);
  // Filled with x beforehand, so that the zero found at the start can only have been written by
  // the failing call.
  WCHAR buffer[4] = {u'x', u'x', 0, 0};
  EXPECT_EQ(GetDlgItemTextW(owner, 4242, buffer, 4), 0u);  // no such control
  EXPECT_EQ(buffer[0], 0);
}

// Text typed into a field limited to 5, and what must remain. Lengths count UTF-16 units, and a
// line break counts as two: "ab", CR LF and "c" make exactly 5.
struct LimitCase {
  const char* label;
  int field;
  std::u16string typed;
  std::u16string kept;  // with the limit at 5
};

class FieldLimitTest : public DialogsTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(FieldLimitTest, TypingStopsAtTheLimitAndTextSetByTheProgramStaysWhole) {
  const LimitCase& c = GetParam();
  LRESULT initial = 0, limit = 0, largest = 0, setLength = 0;
  std::u16string kept, set, retyped;
  OnOpen([&](const scripted::ModalWindow& modal) {
    HWND d = modal.window;
    initial = SendDlgItemMessageW(d, c.field, EM_GETLIMITTEXT, 0, 0);
    SetDlgItemTextW(d, c.field, u"");  // the dialog filled field 1001
    SendDlgItemMessageW(d, c.field, EM_LIMITTEXT, 5, 0);
    limit = SendDlgItemMessageW(d, c.field, EM_GETLIMITTEXT, 0, 0);
    scripted::TypeText(d, c.field, c.typed);
    kept = scripted::ControlText(d, c.field);
    // The limit holds for typing only, so all ten characters must stay although it is still 5.
    SetDlgItemTextW(d, c.field, u"0123456789");
    set = scripted::ControlText(d, c.field);
    setLength = SendDlgItemMessageW(d, c.field, WM_GETTEXTLENGTH, 0, 0);
    // Over the limit already: typing cannot make the field longer.
    scripted::TypeText(d, c.field, u"zzzzzzzzzzzzzzzzzzzz");
    retyped = scripted::ControlText(d, c.field);
    // Zero does not forbid text: it asks for the largest limit there is, which the next message
    // reads back.
    SendDlgItemMessageW(d, c.field, EM_LIMITTEXT, 0, 0);
    largest = SendDlgItemMessageW(d, c.field, EM_GETLIMITTEXT, 0, 0);
    scripted::PressDone(d);
  });
  RunDialog(kTestDialog, owner);
  EXPECT_EQ(initial, kDefaultEditLimit);
  EXPECT_EQ(limit, 5);
  EXPECT_EQ(kept, c.kept);
  EXPECT_EQ(set, u"0123456789");
  EXPECT_EQ(setLength, 10);
  // Twenty characters are typed over a text of ten. The ceiling is the larger of the limit, 5, and
  // the length already there, 10, so ten of them stay.
  EXPECT_EQ(retyped, u"zzzzzzzzzz");
  EXPECT_EQ(largest, kLargestEditLimit);
}

// A line break or a surrogate pair goes in whole or not at all. After "abcd" one unit is free and
// either needs two, so the field stops at four, and the "xy" behind the break does not slip into
// the free place.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldLimitTest,
    ::testing::Values(LimitCase{"OneLine", 1001, u"abcdefgh", u"abcde"},
                      LimitCase{"MultiLine", 1004, u"ab\r\ncdef", u"ab\r\nc"},
                      LimitCase{"MultiLineBreakThatDoesNotFit", 1004, u"abcd\r\nxy", u"abcd"},
                      LimitCase{"SurrogatePairThatDoesNotFit", 1001,
                                u"abcd\U0001F600", u"abcd"},
                      LimitCase{"MultiLineSurrogatePair", 1004, u"abcd\U0001F600", u"abcd"}),
    [](const ::testing::TestParamInfo<LimitCase>& param) { return param.param.label; });

// A range as passed to EM_SETSEL and the one EM_GETSEL must report. end is signed so that -1 can
// stand for the end of the text.
struct SelectionCase {
  const char* label;
  int field;
  WPARAM start;
  LPARAM end;
  DWORD wantStart, wantEnd;  // in "abcdef" (a multi-line field: the same)
};

class FieldSelectionTest : public DialogsTest,
                           public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(FieldSelectionTest, SetSelSelectsWhatGetSelReports) {
  const SelectionCase& c = GetParam();
  // 99 lies outside a text of six characters, so a value that EM_GETSEL failed to write would
  // show.
  DWORD start = 99, end = 99;
  OnOpen([&](const scripted::ModalWindow& modal) {
    HWND d = modal.window;
    SetDlgItemTextW(d, c.field, u"abcdef");
    SendDlgItemMessageW(d, c.field, EM_SETSEL, c.start, c.end);
    SendDlgItemMessageW(d, c.field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                        reinterpret_cast<LPARAM>(&end));
    scripted::PressDone(d);
  });
  RunDialog(kTestDialog, owner);
  EXPECT_EQ(start, c.wantStart);
  EXPECT_EQ(end, c.wantEnd);
}

// Ends beyond the text are cut back to its length: 2 to 40 becomes 2 to 6, and 0 to -1 becomes 0
// to 6.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldSelectionTest,
    ::testing::Values(SelectionCase{"All", 1001, 0, -1, 0, 6},
                      SelectionCase{"Part", 1001, 1, 3, 1, 3},
                      SelectionCase{"PastTheEnd", 1001, 2, 40, 2, 6},
                      SelectionCase{"MultiLineAll", 1004, 0, -1, 0, 6},
                      SelectionCase{"MultiLinePart", 1004, 2, 4, 2, 4}),
    [](const ::testing::TestParamInfo<SelectionCase>& param) { return param.param.label; });

TEST_F(DialogsTest, CheckBoxesTickAndReportTheirState) {
  bool automatic = false, manual = false, setByCode = false;
  OnOpen([&](const scripted::ModalWindow& modal) {
    HWND d = modal.window;
    scripted::SetChecked(d, 1005, true);
    automatic = scripted::IsChecked(d, 1005);
    scripted::SetChecked(d, 1006, true);  // the dialog procedure ticks it
    manual = scripted::IsChecked(d, 1006);
    SendDlgItemMessageW(d, 1005, BM_SETCHECK, BST_UNCHECKED, 0);
    setByCode = scripted::IsChecked(d, 1005);
    scripted::PressDone(d);
  });
  RunDialog(kTestDialog, owner);
  EXPECT_TRUE(automatic);
  EXPECT_TRUE(manual);
  EXPECT_FALSE(setByCode);
  // Taps notify the dialog; setting the state from code does not.
  int clicks1005 = 0;
  // Box 1005 was tapped once and then cleared with BM_SETCHECK. A count of 2 would mean that the
  // message notified the dialog as well.
  for (const auto& [id, code] : run.commands) {
    if (id == 1005 && code == static_cast<int>(BN_CLICKED)) ++clicks1005;
  }
  EXPECT_EQ(clicks1005, 1);
}

TEST_F(DialogsTest, CheckBoxesInAGroupBoxShowInsideIt) {
  bool onTop = false;
  bool inside = false;
  OnOpen([&](const scripted::ModalWindow& modal) {
    HWND box = GetDlgItem(modal.window, 1005);
    const RECT boxRect = scripted::WindowRectInParent(box);
    const std::vector<HWND> children = scripted::ChildWindows(modal.window);
    // Taken by position, the sixth child. Adding or moving a control ahead of the group box in the
    // template means changing this index.
    HWND group = children[5];
    const RECT groupRect = scripted::WindowRectInParent(group);
    inside = boxRect.left >= groupRect.left && boxRect.right <= groupRect.right &&
             boxRect.top >= groupRect.top && boxRect.bottom <= groupRect.bottom;
    QWidget* dialogWidget = shell::FindRecord(modal.window)->widget;
    const QPoint centre((boxRect.left + boxRect.right) / 2, (boxRect.top + boxRect.bottom) / 2);
    // childAt returns the topmost widget at that point. If the group box covered the check box,
    // the hit would map to the group's record and a tap would miss the box.
    QWidget* hit = dialogWidget->childAt(centre);
    onTop = shell::RecordOfWidget(hit) == shell::FindRecord(box);
    scripted::PressDone(modal.window);
  });
  RunDialog(kTestDialog, owner);
  EXPECT_TRUE(inside);
  EXPECT_TRUE(onTop);
}

TEST_F(DialogsTest, StaticBitmapShowsItsPicture) {
  QSize shown;
  OnOpen([&](const scripted::ModalWindow& modal) {
    // The picture has to remain the last control in the template, because it is looked up by
    // position.
    HWND picture = scripted::ChildWindows(modal.window).back();
    auto* label = qobject_cast<QLabel*>(shell::FindRecord(picture)->widget);
    // If the control is no QLabel, shown stays an invalid size and the comparison fails. The
    // device-independent size is used so that a high-density display still gives 4 by 3.
    if (label != nullptr) shown = label->pixmap().deviceIndependentSize().toSize();
    scripted::PressDone(modal.window);
  });
  RunDialog(kTestDialog, owner);
  EXPECT_EQ(shown, QSize(4, 3));
}

TEST_F(DialogsTest, TurningTheScreenRefitsAFullScreenDialog) {
  RECT rect{};
  OnOpen([&](const scripted::ModalWindow& modal) {
    recording::Log().clear();
    SetScreenSize(320, 240);
    // Read directly after the size change, with no events processed in between, so the refit must
    // be complete when SetScreenSize returns.
    GetWindowRect(modal.window, &rect);
    scripted::PressDone(modal.window);
  });
  RunDialog(kTestDialog, owner);
  EXPECT_EQ(rect.right, 320);
  EXPECT_EQ(rect.top, 26);
  // The turned dialog still leaves 26 pixels for its menu bar and ends at 214, while the owner
  // checked below reaches the full 240.
  EXPECT_EQ(rect.bottom, 240 - 26);
  // The owner behind it was refitted too.
  RECT ownerRect;
  GetWindowRect(owner, &ownerRect);
  EXPECT_EQ(ownerRect.right, 320);
  EXPECT_EQ(ownerRect.bottom, 240);
}

TEST_F(DialogsTest, DialogThatNobodyAnswersIsCancelledAndReported) {
  // No hook is installed, so the safety net has to close the dialog. IDCANCEL is not a result that
  // TestDialogProc gives, which separates this from a press of the dialog's own Cancel button.
  EXPECT_EQ(RunDialog(kTestDialog, owner), IDCANCEL);
  std::vector<std::u16string> unexpected = scripted::TakeUnexpectedModals();
  ASSERT_EQ(unexpected.size(), 1u);
  EXPECT_NE(unexpected[0].find(u"Test Dialog"), std::u16string::npos);
  EXPECT_EQ(run.work, 0);

  OnOpen([](const scripted::ModalWindow&) {});  // looks, closes nothing
  EXPECT_EQ(RunDialog(kTestDialog, owner), IDCANCEL);
  // The earlier take emptied the list, so this 1 counts only the second dialog. A hook that leaves
  // the dialog open is treated like no hook at all.
  EXPECT_EQ(scripted::TakeUnexpectedModals().size(), 1u);
}

// A failed build must leave no trace: the hook is not called, and the owner keeps its title on the
// bar and stays enabled.
TEST_F(DialogsTest, TemplateWithAnUnknownControlClassFails) {
  bool hooked = false;
  OnOpen([&](const scripted::ModalWindow&) { hooked = true; });
  EXPECT_EQ(RunDialog(kBrokenDialog, owner), -1);
  EXPECT_FALSE(hooked);
  EXPECT_EQ(scripted::NavigationBarTitle(), u"Owner");
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogsTest, DestroyingTheOwnerTakesTheDialogAlong) {
  HWND dialog = nullptr;
  OnOpen([&](const scripted::ModalWindow& modal) {
    dialog = modal.window;
    DestroyWindow(owner);
  });
  // EndDialog was not called, so there is no value to return and the result is 0. The nested loop
  // has to notice that its window is gone, and the dialog must not be reported as unanswered.
  EXPECT_EQ(RunDialog(kTestDialog, owner), 0);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(scripted::TakeUnexpectedModals().empty());
}

}  // namespace
