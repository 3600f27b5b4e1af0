// Help > About and Help > How to Use.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/dispatch_tables.h"
#include "app/help_menu.h"
#include "common/ui/app_state.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/support/app_fixture.h"
#include "tests/support/shell_fixture.h"

namespace {

class HelpMenuTest : public AppFixture {};

// One way to close the About box. press is a plain function pointer, so the lambdas in the list
// below can't capture anything.
struct AboutClose {
  const char* how;
  void (*press)(HWND);
};

class AboutCloseTest : public HelpMenuTest, public ::testing::WithParamInterface<AboutClose> {};

TEST_P(AboutCloseTest, AboutClosesWithOne) {
  StartApp();
  std::u16string caption;
  std::vector<std::u16string> bar;
  bool titleOk = false;
  bool fullScreen = false;
  int templateId = 0;
  HWND dialog = nullptr;
  // Everything about the box is read before the press, because its window is gone afterwards.
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    caption = modal.caption;
    bar = scripted::MenuBarLabels(modal.window);
    titleOk = scripted::HasTitleOkButton(modal.window);
    fullScreen = scripted::IsDialogFullScreen(modal.window);
    templateId = scripted::DialogTemplateId(modal.window);
    dialog = modal.window;
    GetParam().press(modal.window);
  });
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_ABOUT));
  EXPECT_EQ(caption, u"About Zenvek Handheld Register Editor");
  EXPECT_EQ(bar, (std::vector<std::u16string>{u"OK"}));
  EXPECT_TRUE(titleOk);
  EXPECT_TRUE(fullScreen);
  EXPECT_EQ(templateId, IDD_ABOUT_PORTRAIT);
  // Exactly one modal window was opened, so closing About doesn't bring up another.
  EXPECT_EQ(scripted::TakeModalLog().size(), 1u);
  EXPECT_FALSE(IsWindow(dialog)) << GetParam().how;
}

// Runs the dialog procedure directly, without ShowAbout in between, so that the result the dialog
// ends with can be seen: it is 1 for each way of closing, Escape included.
TEST_P(AboutCloseTest, AboutEndsWithOne) {
  StartApp();
  scripted::SetModalHook([this](const scripted::ModalWindow& modal) { GetParam().press(modal.window); });
  HGLOBAL loaded = LoadResource(AppState.Instance,
                                FindResourceW(AppState.Instance,
                                              MAKEINTRESOURCEW(IDD_ABOUT_PORTRAIT), RT_DIALOG));
  ASSERT_NE(loaded, nullptr);
  // The loaded resource is itself the dialog template and is passed on as it is.
  EXPECT_EQ(DialogBoxIndirectParamW(AppState.Instance, loaded, Main(), AboutDialogProc, 0), 1)
      << GetParam().how;
}

// Each way is run through both tests above: once from the menu and once on the bare dialog
// procedure.
INSTANTIATE_TEST_SUITE_P(
    Ways, AboutCloseTest,
    ::testing::Values(AboutClose{"title OK", [](HWND d) { scripted::PressTitleOk(d); }},
                      AboutClose{"menu bar OK",
                                 [](HWND d) { scripted::PressMenuBarButton(d, IDOK); }},
                      AboutClose{"Escape", [](HWND d) { scripted::PressKeyIn(d, VK_ESCAPE); }},
                      AboutClose{"Enter", [](HWND d) { scripted::PressKeyIn(d, VK_RETURN); }}));

// ShowAbout picks the template of the screen's shape; the ids are written
// out here, not taken from the code under test.
struct AboutScreen {
  int width;
  int height;
  int templateId;
};

class AboutScreenTest : public HelpMenuTest, public ::testing::WithParamInterface<AboutScreen> {};

TEST_P(AboutScreenTest, ShowAboutOpensTheTemplateOfTheScreensShape) {
  // The screen size has to be set at the start, before ShowAbout looks at the shape.
  StartApp(GetParam().width, GetParam().height);
  std::vector<int> opened;
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    opened.push_back(scripted::DialogTemplateId(modal.window));
    scripted::PressTitleOk(modal.window);
  });
  // The handler is called directly, with the menu left out, and answers 0 for a command it has
  // dealt with.
  EXPECT_EQ(ShowAbout(Main(), IDC_ABOUT, 0, 0), 0);
  // Comparing the whole list also checks that just one dialog was opened.
  EXPECT_EQ(opened, std::vector<int>{GetParam().templateId});
}

// Only the shape counts, not the size: 240 by 320 and 480 by 640 both give 154, the two wide
// screens give 103, and the square one has its own template, 155.
INSTANTIATE_TEST_SUITE_P(Shapes, AboutScreenTest,
                         ::testing::Values(AboutScreen{240, 320, 154}, AboutScreen{320, 240, 103},
                                           AboutScreen{240, 240, 155}, AboutScreen{480, 640, 154},
                                           AboutScreen{640, 480, 103}));

// The procedure is called without a window, so what is checked is its return value: TRUE for a
// message it handled, FALSE for one it leaves to the system.
TEST(AboutDialogProcTest, ClosesOnlyForOkAndEscape) {
  // Escape on the keyboard comes as IDCANCEL and closes it too; any other
  // command is left alone, and other messages are not handled.
  EXPECT_EQ(AboutDialogProc(nullptr, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0), TRUE);
  EXPECT_EQ(AboutDialogProc(nullptr, WM_COMMAND, MAKEWPARAM(IDC_DONE, 0), 0), FALSE);
  EXPECT_EQ(AboutDialogProc(nullptr, WM_SIZE, 0, 0), FALSE);
}

// How to Use runs against the shell's own device folder, whose page the
// test reads too, or against an empty one.
class HowToUseTest : public HelpMenuTest {
 protected:
  // The variable belongs to the whole process, so it is removed before another test can start with
  // it. The folder is deleted only if this test made one.
  void TearDown() override {
    unsetenv("HIVEPAD_DEVICE_ROOT");
    if (!emptyRoot_.empty()) std::filesystem::remove_all(emptyRoot_);
    HelpMenuTest::TearDown();
  }
  void UseEmptyDevice() {
    // mkdtemp writes the final name over the X characters, so this must be an array that can be
    // changed and not a pointer to a literal.
    char folder[] = "/tmp/hivepad-empty-device-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // Noted before the variable is set, so that TearDown can find the folder.
    emptyRoot_ = folder;
    setenv("HIVEPAD_DEVICE_ROOT", folder, 1);
  }
  // The manual's title as its file states it, blanks made single.
  static std::u16string ManualTitle() {
    std::ifstream file(scripted::DeviceFilePath(u"\\Windows\\Hivepad\\Contents.htm"),
                       std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    const std::string html = content.str();
    const std::size_t open = html.find("<title>");
    const std::size_t close = html.find("</title>");
    // A page without a proper title gives an empty string, which the test that uses it must rule
    // out before comparing.
    if (open == std::string::npos || close == std::string::npos || close < open) return u"";
    std::string title;
    // 7 is the length of the opening tag, so the text starts right after it and ends where the
    // closing tag begins.
    for (char c : html.substr(open + 7, close - open - 7)) {
      const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
      // Skips blanks at the start and after another blank, so "\n  My\n  page " becomes "My page "
      // here. The loop below takes off the last blank.
      if (blank && (title.empty() || title.back() == ' ')) continue;
      title += blank ? ' ' : c;
    }
    while (!title.empty() && title.back() == ' ') title.pop_back();
    return FromUtf8(title);
  }
  // Decodes characters of one to three bytes, each of which fits one UTF-16 unit.
  static std::u16string FromUtf8(const std::string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
      const auto byte = static_cast<unsigned char>(text[i]);
      // The first byte tells how many follow, and its marker bits are masked off. For the bytes C3
      // A9, one follows: C3 leaves 3, shifted by six bits that is C0, and the 29 from A9 makes E9.
      const int extra = byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
      char32_t unit = extra == 2 ? byte & 0x0F : extra == 1 ? byte & 0x1F : byte;
      // The second condition stops a sequence cut off at the end of the text from being read past
      // it.
      for (int k = 1; k <= extra && i + k < text.size(); ++k) {
        unit = (unit << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      }
      out += static_cast<char16_t>(unit);
      i += 1 + extra;
    }
    return out;
  }
  static bool EndsWith(const std::u16string& text, const std::u16string& end) {
    // The length is compared first, because the subtraction would wrap round for a text shorter
    // than its ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  }

 private:
  // Empty as long as the test uses the shell's own device folder.
  std::string emptyRoot_;
};

TEST_F(HowToUseTest, ShowsTheManualInTheDevicesBrowserUntilOk) {
  const std::u16string title = ManualTitle();
  // An empty title would let the checks below pass against a window that has no caption.
  ASSERT_FALSE(title.empty());
  StartApp();
  // Called to throw away what is already recorded, so the check at the end sees only what this
  // command opened.
  scripted::TakeOpenedDocuments();
  scripted::ModalWindow seen{};
  std::u16string barTitle;
  bool barOk = false;
  bool fullScreen = false;
  std::u16string page;
  // The navigation bar shows the title of the window in front, so it is read while the viewer is
  // open. The press comes last because it closes the viewer.
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    seen = modal;
    barTitle = scripted::NavigationBarTitle();
    barOk = scripted::NavigationBarHasOk();
    fullScreen = scripted::IsDialogFullScreen(modal.window);
    page = scripted::ViewerPage(modal.window);
    scripted::PressTitleOk(modal.window);
  });
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_HOW_TO_USE));
  EXPECT_EQ(seen.kind, scripted::ModalKind::Viewer);
  EXPECT_EQ(seen.caption, title);
  EXPECT_EQ(barTitle, title);
  EXPECT_TRUE(barOk);
  EXPECT_TRUE(fullScreen);
  EXPECT_TRUE(EndsWith(page, u"/Windows/Hivepad/Contents.htm")) << shell_test::Utf8(page);
  // Closed by its OK: gone, and the main window is in front again.
  EXPECT_FALSE(IsWindow(seen.window));
  EXPECT_EQ(scripted::TakeModalLog().size(), 1u);
  // With the viewer closed, the bar has the program's own title again.
  EXPECT_EQ(scripted::NavigationBarTitle(), u"Zenvek Hivepad");
  EXPECT_TRUE(scripted::TakeOpenedDocuments().empty()) << "nothing goes to the desktop";
}

TEST_F(HowToUseTest, AsksForTheManualWithTheBrowserAsParameters) {
  StartApp();
  scripted::SetModalHook([](const scripted::ModalWindow& modal) {
    scripted::PressTitleOk(modal.window);
  });
  // Drops requests made during the start, so that exactly one is left to look at after the
  // command.
  scripted::TakeShellExecuteRequests();
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_HOW_TO_USE));
  const std::vector<scripted::ShellExecuteRequest> asked = scripted::TakeShellExecuteRequests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].size, 60u);
  EXPECT_EQ(asked[0].mask, 0u);
  // The request names no owner window.
  EXPECT_EQ(asked[0].window, nullptr);
  EXPECT_EQ(asked[0].verb, u"open");
  EXPECT_EQ(asked[0].file, u"\\Windows\\Hivepad\\Contents.htm");
  EXPECT_EQ(asked[0].parameters, u"\\Windows\\zvbrowse.exe");
  EXPECT_FALSE(asked[0].hasDirectory);
  EXPECT_EQ(asked[0].show, SW_SHOW);
}

TEST_F(HowToUseTest, TapsOnALinkInTheManualJumpInsideIt) {
  const std::u16string title = ManualTitle();
  StartApp();
  bool tapped = false;
  std::u16string page;
  // Both start at -1, so the check that after is greater can't pass if the hook never ran.
  int before = -1;
  int after = -1;
  std::u16string barTitle;
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    // The position before the tap has to be read first, since the jump to the link changes it.
    before = scripted::ViewerScrollTop(modal.window);
    tapped = scripted::TapViewerLink(modal.window, u"#dialogs");
    page = scripted::ViewerPage(modal.window);
    after = scripted::ViewerScrollTop(modal.window);
    barTitle = scripted::NavigationBarTitle();
    scripted::PressTitleOk(modal.window);
  });
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_HOW_TO_USE));
  ASSERT_TRUE(tapped) << "the manual's contents link to its dialogs section";
  // The address is still the manual's, with the section added, and the page has scrolled down: the
  // link moved within the page and opened no other.
  EXPECT_TRUE(EndsWith(page, u"/Windows/Hivepad/Contents.htm#dialogs")) << shell_test::Utf8(page);
  EXPECT_GT(after, before);
  EXPECT_EQ(barTitle, title);
}

TEST_F(HowToUseTest, SaysWhereToLookWhenTheManualIsMissing) {
  // The device folder is switched before the program starts, so the whole run sees one without a
  // manual.
  UseEmptyDevice();
  StartApp();
  // The answer is queued ahead of the command because the message box holds up the command until
  // it is answered.
  scripted::QueueMessageBoxAnswer(IDOK);
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_HOW_TO_USE));
  const std::vector<scripted::ModalWindow> log = scripted::TakeModalLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, scripted::ModalKind::MessageBox);
  EXPECT_EQ(log[0].text,
            u"If you can't open user manual, please open it under installation directory.");
  EXPECT_EQ(log[0].caption, u"Prompt");
  EXPECT_EQ(log[0].flags, MB_OK | MB_ICONEXCLAMATION);
  // The box is owned by the main window, which therefore can't be used until the box is answered.
  EXPECT_EQ(log[0].owner, Main());
}

TEST(HelpCommandRows, AboutAndHowToUseArePluggedIn) {
  bool about = false;
  bool help = false;
  // A command without a row leaves its flag false and fails the test. If an id had two rows, the
  // later one would decide.
  for (const CommandRow& row : CommandTable) {
    if (row.commandId == static_cast<UINT>(IDC_ABOUT)) about = row.handler == ShowAbout;
    if (row.commandId == static_cast<UINT>(IDC_HOW_TO_USE)) help = row.handler == ShowHelp;
  }
  EXPECT_TRUE(about);
  EXPECT_TRUE(help);
}

}  // namespace
