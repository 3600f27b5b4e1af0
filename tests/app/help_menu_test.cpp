// Help > About and Help > How to Use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/app_state.h"
#include "app/dispatch_tables.h"
#include "app/help_menu.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/support/app_fixture.h"

namespace {

class HelpMenuTest : public AppFixture {};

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
  EXPECT_EQ(caption, u"About Zenvek PocketPC Register Editor");
  EXPECT_EQ(bar, (std::vector<std::u16string>{u"OK"}));
  EXPECT_TRUE(titleOk);
  EXPECT_TRUE(fullScreen);
  EXPECT_EQ(templateId, IDD_ABOUT_PORTRAIT);
  EXPECT_EQ(scripted::TakeModalLog().size(), 1u);
  EXPECT_FALSE(IsWindow(dialog)) << GetParam().how;
}

TEST_P(AboutCloseTest, AboutEndsWithOne) {
  StartApp();
  scripted::SetModalHook([this](const scripted::ModalWindow& modal) { GetParam().press(modal.window); });
  HGLOBAL loaded = LoadResource(AppState.Instance,
                                FindResourceW(AppState.Instance,
                                              MAKEINTRESOURCEW(IDD_ABOUT_PORTRAIT), RT_DIALOG));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(DialogBoxIndirectParamW(AppState.Instance, loaded, Main(), AboutDialogProc, 0), 1)
      << GetParam().how;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AboutCloseTest,
    ::testing::Values(AboutClose{"title OK", [](HWND d) { scripted::PressTitleOk(d); }},
                      AboutClose{"menu bar OK",
                                 [](HWND d) { scripted::PressMenuBarButton(d, IDOK); }}));

TEST(AboutDialogProcTest, ClosesWithOneOnlyForOk) {
  // Any command but OK is left alone; other messages are not handled.
  EXPECT_EQ(AboutDialogProc(nullptr, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0), FALSE);
  EXPECT_EQ(AboutDialogProc(nullptr, WM_COMMAND, MAKEWPARAM(IDC_DONE, 0), 0), FALSE);
  EXPECT_EQ(AboutDialogProc(nullptr, WM_SIZE, 0, 0), FALSE);
}

TEST_F(HelpMenuTest, HowToUseOpensTheInstalledManual) {
  StartApp();
  scripted::TakeOpenedDocuments();
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_HOW_TO_USE));
  const std::vector<std::u16string> opened = scripted::TakeOpenedDocuments();
  ASSERT_EQ(opened.size(), 1u);
  const std::u16string suffix = u"/Hivepad/Contents.htm";
  ASSERT_GE(opened[0].size(), suffix.size());
  EXPECT_EQ(opened[0].substr(opened[0].size() - suffix.size()), suffix);
  EXPECT_TRUE(scripted::TakeModalLog().empty());
}

TEST_F(HelpMenuTest, HowToUseSaysWhereToLookWhenTheManualCannotOpen) {
  StartApp();
  scripted::SetDocumentOpeningFails(true);
  scripted::QueueMessageBoxAnswer(IDOK);
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_HOW_TO_USE));
  scripted::SetDocumentOpeningFails(false);
  const std::vector<scripted::ModalWindow> log = scripted::TakeModalLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, scripted::ModalKind::MessageBox);
  EXPECT_EQ(log[0].text,
            u"If you can't open user manual, please open it under installation directory.");
  EXPECT_EQ(log[0].caption, u"Prompt");
  EXPECT_EQ(log[0].flags, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(log[0].owner, Main());
}

TEST(HelpCommandRows, AboutAndHowToUseArePluggedIn) {
  bool about = false;
  bool help = false;
  for (const CommandRow& row : CommandTable) {
    if (row.commandId == static_cast<UINT>(IDC_ABOUT)) about = row.handler == ShowAbout;
    if (row.commandId == static_cast<UINT>(IDC_HOW_TO_USE)) help = row.handler == ShowHelp;
  }
  EXPECT_TRUE(about);
  EXPECT_TRUE(help);
}

}  // namespace
