// Pictures of the device screen for a person to look at: the main window
// with its bar and an open popup, a full-screen dialog and a message box,
// on a small portrait screen and on the default desktop screen.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/menus.h"
#include "platform/shell_api.h"
#include "platform/testing.h"
#include "tests/shell/recording_window.h"
#include "tests/shell/test_resources.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/test_paths.h"

namespace {

using namespace test_resources;

// Builds the dialog on WM_INITDIALOG and closes it on Done or Cancel. The id passed to EndDialog
// becomes the result of DialogBoxIndirectParamW, which is how the test sees which button ended it.
INT_PTR FullScreenDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    // The fields are filled by position: SHIDIM_FLAGS marks the flags as given, then come the
    // dialog and the flags themselves.
    SHINITDLGINFO info{SHIDIM_FLAGS, dialog,
                       SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
    SHInitDialog(&info);
    SHMENUBARINFO bar{};
    bar.cbSize = 36;
    bar.hwndParent = dialog;
    bar.nToolBarId = kDialogBar;
    bar.hInstRes = &Module;
    SHCreateMenuBar(&bar);
    SetDlgItemTextW(dialog, 1004, u"First line\r\nSecond line of the multi-line field");
    SendDlgItemMessageW(dialog, 1005, BM_SETCHECK, BST_CHECKED, 0);
    // TRUE leaves it to the dialog manager to set the first focus.
    return TRUE;
  }
  // The low word of wParam is the control's id. The high word can carry a notification code, so
  // the whole value is not compared.
  if (message == WM_COMMAND && (LOWORD(wParam) == kDone || LOWORD(wParam) == kCancel)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  // FALSE hands the message on to the default dialog handling.
  return FALSE;
}

// The parameter is a width and a height. A width of 0 keeps the screen the shell starts with.
class ScreenshotTest : public shell_test::ShellTest,
                       public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    ASSERT_NE(recording::RegisterRecordingClass(), 0);
    if (GetParam().first > 0) SetScreenSize(GetParam().first, GetParam().second);
    // Asked from the shell and not taken from the parameter, so pictures of the default screen are
    // named by their real size and not 0x0.
    size = std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" +
           std::to_string(GetSystemMetrics(SM_CYSCREEN));
    main = recording::MakeMainWindow(u"Zenvek Hivepad");
    SHMENUBARINFO info{};
    info.cbSize = 36;
    info.hwndParent = main;
    info.nToolBarId = kMainBar;
    info.hInstRes = &Module;
    ASSERT_TRUE(SHCreateMenuBar(&info));
    RECT window, bar;
    GetWindowRect(main, &window);
    GetWindowRect(info.hwndMB, &bar);
    // The window starts at the left edge, so window.right doubles as its width. Its height loses
    // the bar's, so the two do not overlap.
    MoveWindow(main, 0, window.top, window.right, window.bottom - window.top - (bar.bottom - bar.top),
               FALSE);
  }
  // For "popup" on the small screen the name ends in /shell-popup-240x320.png. The size keeps the
  // two runs from overwriting each other's pictures.
  std::string Path(const char* what) const {
    return TestOutputDir() + "/shell-" + what + "-" + size + ".png";
  }
  std::string size;
  HWND main = nullptr;
};

TEST_P(ScreenshotTest, MainWindowWithAnOpenPopup) {
  scripted::PressMenuBarButton(main, 1001);
  // Makes sure that a popup is open; otherwise the picture would show the bare window and still be
  // saved.
  ASSERT_FALSE(scripted::OpenPopupMenuItems().empty());
  EXPECT_TRUE(scripted::SaveScreenshot(Path("popup")));
  scripted::DismissPopupMenu();
}

TEST_P(ScreenshotTest, FullScreenDialog) {
  bool saved = false;
  // The hook must be in place before the dialog starts, since that call returns only when the
  // dialog has ended. The text goes in first, then the picture is taken, and Done comes last
  // because it closes the dialog.
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    scripted::TypeText(modal.window, 1001, u"A value name that is longer than the field is wide");
    saved = scripted::SaveScreenshot(Path("dialog"));
    scripted::PressDone(modal.window);
  });
  HRSRC found = FindResourceW(&Module, MAKEINTRESOURCEW(kTestDialog), RT_DIALOG);
  // kDone shows that PressDone went through the dialog procedure and its EndDialog.
  EXPECT_EQ(DialogBoxIndirectParamW(&Module, LoadResource(&Module, found), main,
                                    FullScreenDialogProc, 0),
            kDone);
  EXPECT_TRUE(saved);
}

TEST_P(ScreenshotTest, MessageBoxes) {
  // name is both the file's name part and the label of a failure. caption may be null, as in the
  // second box.
  struct Box {
    const char* name;
    const WCHAR* text;
    const WCHAR* caption;
    UINT flags;
  };
  const Box boxes[] = {
      {"message-exclamation",
       u"If you can't open user manual, please open it under installation directory.", u"Prompt",
       MB_OK | MB_ICONEXCLAMATION},
      {"message-error",
       u"Cannot write HKEY_LOCAL_MACHINE\\Software\\Zenvek\\AVeryLongKeyNameWithoutAnyBlanks"
       u"ThatMustWrapSomewhere\\AndMore",
       nullptr, MB_ABORTRETRYIGNORE | MB_ICONERROR},
  };
  for (const Box& box : boxes) {
    bool saved = false;
    scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
      saved = scripted::SaveScreenshot(Path(box.name));
      // The answer has to be a button the box has. MB_OK is 0 and cannot be tested as a bit, so
      // the mask first removes the icon: MB_OK | MB_ICONEXCLAMATION is 0x30, which masks to 0 and
      // gets IDOK. The other box gets IDIGNORE.
      scripted::AnswerMessageBox(modal.window, (box.flags & MB_TYPEMASK) == MB_OK ? IDOK : IDIGNORE);
    });
    MessageBoxW(main, box.text, box.caption, box.flags);
    EXPECT_TRUE(saved) << box.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenshotTest,
                         ::testing::Values(std::make_pair(240, 320), std::make_pair(0, 0)));

}  // namespace
