// Dialogs: the template that fits the screen, the full-screen set-up, and
// Done, OK and Cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ui/app_state.h"
#include "common/ui/dialog_frame.h"
#include "platform/dialogs.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/support/app_fixture.h"

namespace {

// Runs dialogs through RunOrientedDialog with procedures defined here and looks at them while they
// are open. Each test starts the application, installs a modal hook, then opens the dialog; the
// hook reads the dialog's state and presses a button to end it. What the hook sees comes back in
// captured locals, and what the procedures did comes back in variables of this namespace, checked
// once the dialog has closed.
struct ShapeCase {
  int width;
  int height;
  int expectedTemplate;  // of the New Key dialog
};

// GoogleTest prints a failing parameter with this, for example as 240x320.
std::ostream& operator<<(std::ostream& out, const ShapeCase& c) {
  return out << c.width << "x" << c.height;
}

// A dialog procedure of the usual form, whose work is to keep the key
// name field's text.
std::vector<std::u16string> workDone;
// The commands that ended dialogs, in order. The procedure records them because RunNewKeyTemplate
// does not pass on the dialog's result.
std::vector<INT_PTR> endedWith;
HWND setUpBar = nullptr;

INT_PTR KeepNameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    // The bar handle is kept so that a test can compare it with the handles in AppState after the
    // dialog has closed.
    setUpBar = InitDialogFrame(dialog, IDM_DIALOG_MENU);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const WORD command = LOWORD(wParam);
  // Done in the menu bar and OK in the title send different ids but share this branch, so both
  // keep the name; each still ends the dialog with its own id.
  if (command == IDC_DONE || command == IDOK) {
    // Room for 255 characters and the terminating zero.
    WCHAR name[256] = {};
    GetDlgItemTextW(dialog, IDE_KEY_NAME, name, 256);
    workDone.push_back(name);
    EndDialog(dialog, command);
    endedWith.push_back(command);
    return TRUE;
  }
  if (command == IDC_CANCEL) {
    EndDialog(dialog, IDC_CANCEL);
    endedWith.push_back(IDC_CANCEL);
    return TRUE;
  }
  return FALSE;
}

class DialogFrameTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // These variables outlive the fixture, so entries from an earlier test would otherwise be
    // counted again.
    workDone.clear();
    endedWith.clear();
    setUpBar = nullptr;
  }
  void RunNewKeyTemplate() {
    RunOrientedDialog(Main(), IDD_NEW_KEY_PORTRAIT, IDD_NEW_KEY_LANDSCAPE, IDD_NEW_KEY_SQUARE,
                      KeepNameDialogProc);
  }
};

class TemplateChoiceTest : public DialogFrameTest,
                           public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(TemplateChoiceTest, PicksTheTemplateOfTheScreensShape) {
  StartApp(GetParam().width, GetParam().height);
  int seenTemplate = 0;
  // The flags start with the values that fail, so the test cannot pass if the hook never runs.
  bool fullScreen = false;
  bool panelDown = false;
  bool titleOk = false;
  std::vector<std::u16string> labels;
  std::u16string title;
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    seenTemplate = scripted::DialogTemplateId(modal.window);
    fullScreen = scripted::IsDialogFullScreen(modal.window);
    panelDown = scripted::IsInputPanelDown();
    titleOk = scripted::HasTitleOkButton(modal.window);
    labels = scripted::MenuBarLabels(modal.window);
    title = scripted::NavigationBarTitle();
    // Comes last, because it ends the dialog that the readings above are taken from.
    scripted::PressMenuBarButton(modal.window, IDC_CANCEL);
  });
  RunNewKeyTemplate();
  EXPECT_EQ(seenTemplate, GetParam().expectedTemplate);
  EXPECT_TRUE(fullScreen);
  EXPECT_TRUE(panelDown);
  EXPECT_TRUE(titleOk);
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"Done", u"Cancel"}));
  EXPECT_EQ(title, u"New Key");
  EXPECT_NE(setUpBar, nullptr);
  // The dialog's bar becomes the last one created, while MainMenuBar must go on naming the main
  // window's own bar.
  EXPECT_EQ(AppState.LastMenuBar, setUpBar);
  EXPECT_NE(AppState.MainMenuBar, setUpBar);
}

// Taller than wide is portrait, wider than tall is landscape, equal sides are square. The two
// larger screens show that the shape decides and not the size: 480x640 gets the same template as
// 240x320.
INSTANTIATE_TEST_SUITE_P(Screens, TemplateChoiceTest,
                         ::testing::Values(ShapeCase{240, 320, IDD_NEW_KEY_PORTRAIT},
                                           ShapeCase{320, 240, IDD_NEW_KEY_LANDSCAPE},
                                           ShapeCase{240, 240, IDD_NEW_KEY_SQUARE},
                                           ShapeCase{480, 640, IDD_NEW_KEY_PORTRAIT},
                                           ShapeCase{640, 480, IDD_NEW_KEY_LANDSCAPE}));

TEST_F(DialogFrameTest, DoneAndTitleOkDoTheSameWorkAndCancelNone) {
  StartApp();
  struct Press {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*press)(HWND);
    bool works;
    INT_PTR ends;
  };
  const Press presses[] = {
      {"Done", [](HWND d) { scripted::PressDone(d); }, true, IDC_DONE},
      {"title OK", [](HWND d) { scripted::PressTitleOk(d); }, true, IDOK},
      {"Cancel", [](HWND d) { scripted::PressMenuBarButton(d, IDC_CANCEL); }, false, IDC_CANCEL},
  };
  for (const Press& press : presses) {
    // SetUp runs once for the whole test, so each pass of the loop has to clear the records
    // itself.
    workDone.clear();
    endedWith.clear();
    scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
      // The name is typed before Cancel too, so an empty workDone means the text was ignored and
      // not that the field was empty.
      scripted::TypeText(modal.window, IDE_KEY_NAME, u"typed");
      press.press(modal.window);
    });
    RunNewKeyTemplate();
    if (press.works) {
      EXPECT_EQ(workDone, (std::vector<std::u16string>{u"typed"})) << press.name;
    } else {
      EXPECT_TRUE(workDone.empty()) << press.name;
    }
    EXPECT_EQ(endedWith, (std::vector<INT_PTR>{press.ends})) << press.name;
  }
  // The main window is active again.
  EXPECT_EQ(scripted::NavigationBarTitle(), u"Zenvek Hivepad");
  EXPECT_EQ(scripted::MenuBarLabels(Main()).size(), 4u);
}

HWND modifyBar = nullptr;

INT_PTR NoBarDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    modifyBar = InitDialogFrame(dialog, kNoMenuBar);
    return TRUE;
  }
  // IDCANCEL is the one command that ends this dialog, so the hook has to press that button.
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

TEST_F(DialogFrameTest, DialogWithoutMenuBarGetsNone) {
  StartApp();
  // A handle that is not null to begin with: the null found at the end must then have been
  // returned by InitDialogFrame. The "?" in bar below serves the same purpose.
  modifyBar = reinterpret_cast<HWND>(1);
  const HWND lastBefore = AppState.LastMenuBar;
  bool fullScreen = false;
  bool titleOk = false;
  std::vector<std::u16string> bar = {u"?"};
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    fullScreen = scripted::IsDialogFullScreen(modal.window);
    titleOk = scripted::HasTitleOkButton(modal.window);
    bar = scripted::MenuBarLabels(modal.window);
    scripted::PressButton(modal.window, IDCANCEL);
  });
  RunOrientedDialog(Main(), IDD_MODIFY_PORTRAIT, IDD_MODIFY_LANDSCAPE, IDD_MODIFY_SQUARE,
                    NoBarDialogProc);
  EXPECT_TRUE(fullScreen);
  EXPECT_TRUE(titleOk);
  EXPECT_TRUE(bar.empty());
  EXPECT_EQ(modifyBar, nullptr);
  // Setting up a dialog without a bar must leave the record of the last bar as it was.
  EXPECT_EQ(AppState.LastMenuBar, lastBefore);
}

}  // namespace
