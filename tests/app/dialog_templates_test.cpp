// Every dialog of the program opens in every screen shape, in the template
// for that shape, with its controls at their ids; a picture of each is saved
// for a person to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ui/dialog_frame.h"
#include "platform/dialogs.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/support/app_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// Opens each of nine dialogs on each of five screens and checks template, caption, controls and
// layout. A test parameter is a pair of indexes into the two tables below, and the screen's shape
// then picks the expected template and caption. One simple procedure serves all the dialogs, so
// their own procedures do not run here. The checks sit in the modal hook because the controls
// exist only while the dialog is open.
struct DialogCase {
  const char* name;
  // The order must match ScreenCase::shape, which indexes this array, and the order in which
  // RunOrientedDialog takes its templates.
  int templates[3];              // portrait, landscape, square
  const char16_t* captions[3];   // as shown in each template
  // May be empty, as for the about dialog; then no id is looked up.
  std::vector<int> controlIds;   // addressed by the dialog procedures
  int menuBar;
  // Compared with the number of child windows of class STATIC, so adding a label to one template
  // means adding it to all three and raising this number.
  int staticCount;               // labels and pictures
};

struct ScreenCase {
  int width;
  int height;
  int shape;  // 0 portrait, 1 landscape, 2 square
};

const std::vector<DialogCase>& Dialogs() {
  // Built on the first call and kept, so the returned reference stays valid and the order, which
  // the parameters index, is fixed.
  static const std::vector<DialogCase> dialogs = {
      {"about",
       {IDD_ABOUT_PORTRAIT, IDD_ABOUT_LANDSCAPE, IDD_ABOUT_SQUARE},
       {u"About Zenvek Handheld Register Editor", u"About Zenvek Handheld Register Editor",
        u"About Zenvek Handheld Register Editor"},
       {},
       IDM_ABOUT_MENU,
       7},
      {"new_key",
       {IDD_NEW_KEY_PORTRAIT, IDD_NEW_KEY_LANDSCAPE, IDD_NEW_KEY_SQUARE},
       {u"New Key", u"New Key", u"New Key"},
       {IDE_KEY_NAME},
       IDM_DIALOG_MENU,
       1},
      {"new_string",
       {IDD_NEW_STRING_PORTRAIT, IDD_NEW_STRING_LANDSCAPE, IDD_NEW_STRING_SQUARE},
       {u"New String Value", u"New String Value", u"New String Value"},
       {IDE_STRING_NAME, IDE_STRING_DATA},
       IDM_DIALOG_MENU,
       2},
      {"new_multi_line",
       {IDD_NEW_MULTI_PORTRAIT, IDD_NEW_MULTI_LANDSCAPE, IDD_NEW_MULTI_SQUARE},
       {u"New Multi Line Value", u"New Multi Line Value", u"New Multi Line Value"},
       {IDE_MULTI_NAME, IDE_MULTI_DATA},
       IDM_DIALOG_MENU,
       2},
      {"new_binary",
       {IDD_NEW_BINARY_PORTRAIT, IDD_NEW_BINARY_LANDSCAPE, IDD_NEW_BINARY_SQUARE},
       {u"New Binary Value", u"New Binary Value", u"New Binary Value"},
       {IDE_BINARY_NAME, IDE_BINARY_DATA},
       IDM_DIALOG_MENU,
       2},
      {"new_dword",
       {IDD_NEW_DWORD_PORTRAIT, IDD_NEW_DWORD_LANDSCAPE, IDD_NEW_DWORD_SQUARE},
       {u"New Dword Value", u"New Dword Value", u"New Dword Value"},
       {IDE_DWORD_NAME, IDE_DWORD_DATA},
       IDM_DIALOG_MENU,
       2},
      {"modify",
       {IDD_MODIFY_PORTRAIT, IDD_MODIFY_LANDSCAPE, IDD_MODIFY_SQUARE},
       {u"Motify Value", u"Modify", u"Modify"},
       {IDE_MODIFY_NAME, IDE_MODIFY_TYPE, IDE_MODIFY_DATA, IDOK, IDCANCEL},
       kNoMenuBar,
       3},
      {"find",
       {IDD_FIND_PORTRAIT, IDD_FIND_LANDSCAPE, IDD_FIND_SQUARE},
       {u"Find", u"Find", u"Find"},
       {IDE_FIND_TEXT, IDX_FIND_KEY, IDX_FIND_VALUE, IDX_FIND_DATA},
       IDM_DIALOG_MENU,
       1},
      {"go_to_key",
       {IDD_GO_TO_KEY_PORTRAIT, IDD_GO_TO_KEY_LANDSCAPE, IDD_GO_TO_KEY_SQUARE},
       {u"Go To Key", u"Go To Key", u"Go To Key"},
       {IDE_GO_TO_PATH, IDL_GO_TO_RECENT},
       IDM_DIALOG_MENU,
       2},
  };
  return dialogs;
}

const ScreenCase kScreens[] = {
    {240, 320, 0}, {320, 240, 1}, {240, 240, 2}, {480, 640, 0}, {640, 480, 1},
};

// A dialog procedure has no parameter for this, so the test sets it before opening the dialog and
// WM_INITDIALOG reads it.
int menuBarOfOpenDialog = kNoMenuBar;

// Sets the dialog up as its own procedure would and closes on any of the
// ways out.
INT_PTR FramedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    InitDialogFrame(dialog, menuBarOfOpenDialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const WORD command = LOWORD(wParam);
  // Accepts the ids of both the buttons and the menu bar, so dialogs with and without a bar can be
  // closed in the same way.
  if (command == IDOK || command == IDCANCEL || command == IDC_DONE || command == IDC_CANCEL) {
    EndDialog(dialog, command);
    return TRUE;
  }
  return FALSE;
}

using TemplateParam = std::tuple<int, int>;  // dialog index, screen index

class DialogTemplatesTest : public AppFixture,
                            public ::testing::WithParamInterface<TemplateParam> {};

TEST_P(DialogTemplatesTest, OpensInItsShapeWithItsControls) {
  // For example, the pair (6, 2) is "modify" on the 240x240 screen: shape 2, so IDD_MODIFY_SQUARE
  // with the caption "Modify".
  const DialogCase& dialog = Dialogs()[std::get<0>(GetParam())];
  const ScreenCase& screen = kScreens[std::get<1>(GetParam())];
  StartApp(screen.width, screen.height);
  menuBarOfOpenDialog = dialog.menuBar;

  // The checks in the hook would be skipped without a word if no dialog appeared; this flag makes
  // that a failure.
  bool opened = false;
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    opened = true;
    HWND window = modal.window;
    EXPECT_EQ(scripted::DialogTemplateId(window), dialog.templates[screen.shape]);
    EXPECT_EQ(modal.caption, dialog.captions[screen.shape]);
    EXPECT_EQ(scripted::NavigationBarTitle(), dialog.captions[screen.shape]);
    EXPECT_TRUE(scripted::IsDialogFullScreen(window));
    EXPECT_TRUE(scripted::HasTitleOkButton(window));
    for (int id : dialog.controlIds) EXPECT_NE(GetDlgItem(window, id), nullptr) << id;

    int statics = 0;
    for (HWND child : scripted::ChildWindows(window)) {
      if (scripted::WindowClassName(child) == u"STATIC") ++statics;
      // Every control lies inside the dialog.
      const RECT r = scripted::WindowRectInParent(child);
      RECT client = {};
      // The client area starts at 0,0, so its right and bottom are its width and height. A control
      // may touch the edge: in a client area 240 wide a right edge of 240 passes and 241 fails.
      GetClientRect(window, &client);
      EXPECT_GE(r.left, 0);
      EXPECT_GE(r.top, 0);
      EXPECT_LE(r.right, client.right) << GetDlgCtrlID(child);
      EXPECT_LE(r.bottom, client.bottom) << GetDlgCtrlID(child);
    }
    EXPECT_EQ(statics, dialog.staticCount);

    // Dialog name and screen size keep the pictures apart, as in dialog_find_240x320.png.
    const std::string picture = TestOutputDir() + "/dialog_" + dialog.name + "_" +
                                std::to_string(screen.width) + "x" +
                                std::to_string(screen.height) + ".png";
    EXPECT_TRUE(scripted::SaveScreenshot(picture)) << picture;
    // Pressed after the picture is taken, since this closes the dialog.
    scripted::PressTitleOk(window);
  });
  // All three templates are handed over on each screen; choosing among them is what is being
  // tested.
  RunOrientedDialog(Main(), dialog.templates[0], dialog.templates[1], dialog.templates[2],
                    FramedDialogProc);
  EXPECT_TRUE(opened);
}

// Gives names such as find_240x320. GoogleTest needs them unique and made of letters, digits and
// underscores, so a dialog name must not contain spaces or hyphens.
std::string TemplateCaseName(const ::testing::TestParamInfo<TemplateParam>& info) {
  const ScreenCase& screen = kScreens[std::get<1>(info.param)];
  return std::string(Dialogs()[std::get<0>(info.param)].name) + "_" +
         std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

// The end of a Range is excluded: dialogs 0 to 8 and screens 0 to 4 make 45 tests. A new row in
// either table is not tested until its bound here is raised.
INSTANTIATE_TEST_SUITE_P(AllDialogs, DialogTemplatesTest,
                         ::testing::Combine(::testing::Range(0, 9), ::testing::Range(0, 5)),
                         TemplateCaseName);

}  // namespace
