// The device screen: sizes, the main window's fit, turning the screen,
// the navigation bar, screenshots.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cstdio>

#include "platform/menus.h"
#include "platform/shell/window_record.h"
#include "platform/shell_api.h"
#include "platform/testing.h"
#include "tests/shell/recording_window.h"
#include "tests/shell/test_resources.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// width and height count only where accepted is true; refused texts carry zeros that are not
// compared.
struct SizeCase {
  const char* text;
  bool accepted;
  int width;
  int height;
};

class ScreenSizeParsing : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ScreenSizeParsing, AcceptsOnlySizesTheScreenCanTake) {
  // No accepted size is negative, so -1 shows whether a refused text has written to the outputs.
  int width = -1;
  int height = -1;
  EXPECT_EQ(ParseScreenSize(GetParam().text, &width, &height), GetParam().accepted)
      << GetParam().text;
  if (GetParam().accepted) {
    EXPECT_EQ(width, GetParam().width);
    EXPECT_EQ(height, GetParam().height);
  } else {
    EXPECT_EQ(width, -1);  // untouched
    EXPECT_EQ(height, -1);
  }
}

// The limits are tested from both sides: 160 and 4096 pass, 159 and 4097 do not. The x may be of
// either case, but signs, blanks and a third number are refused. The number of twenty nines is
// larger than 64 bits can hold, so it must be refused and not wrapped into range.
INSTANTIATE_TEST_SUITE_P(
    Texts, ScreenSizeParsing,
    ::testing::Values(SizeCase{"240x320", true, 240, 320}, SizeCase{"320X240", true, 320, 240},
                      SizeCase{"160x160", true, 160, 160}, SizeCase{"4096x4096", true, 4096, 4096},
                      SizeCase{"1024x640", true, 1024, 640}, SizeCase{"0x0", false, 0, 0},
                      SizeCase{"159x320", false, 0, 0}, SizeCase{"100000x5", false, 0, 0},
                      SizeCase{"4097x300", false, 0, 0}, SizeCase{"240", false, 0, 0},
                      SizeCase{"x320", false, 0, 0}, SizeCase{"240x", false, 0, 0},
                      SizeCase{" 240x320", false, 0, 0}, SizeCase{"240x320 ", false, 0, 0},
                      SizeCase{"+240x320", false, 0, 0}, SizeCase{"-240x320", false, 0, 0},
                      SizeCase{"240x320x2", false, 0, 0}, SizeCase{"240*320", false, 0, 0},
                      SizeCase{"99999999999999999999x240", false, 0, 0},
                      SizeCase{"", false, 0, 0}));

class ScreenTest : public shell_test::ShellTest {
 protected:
  void SetUp() override { ASSERT_NE(recording::RegisterRecordingClass(), 0); }

  // What the program does at start: a full-screen main window with its
  // menu bar, lowered by the bar's height.
  static HWND MainWindowWithBar(HWND* bar) {
    HWND main = recording::MakeMainWindow(u"Zenvek Hivepad");
    SHMENUBARINFO info{};
    info.cbSize = 36;
    info.hwndParent = main;
    info.nToolBarId = test_resources::kMainBar;
    info.hInstRes = &test_resources::Module;
    // Fills in hwndMB, which is therefore read only after the call.
    SHCreateMenuBar(&info);
    *bar = info.hwndMB;
    RECT window, barRect;
    GetWindowRect(main, &window);
    GetWindowRect(*bar, &barRect);
    // On a 240x320 screen the window spans 26 to 320. Less a bar of 26 its bottom becomes 294,
    // which leaves a height of 268.
    window.bottom -= barRect.bottom - barRect.top;
    // MoveWindow takes a width and a height, not a right and a bottom edge, hence the
    // subtractions.
    MoveWindow(main, window.left, window.top, window.right - window.left,
               window.bottom - window.top, FALSE);
    return main;
  }
};

TEST_F(ScreenTest, DefaultWindowFillsTheScreenBelowTheNavigationBar) {
  SetScreenSize(240, 320);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);
  HWND main = recording::MakeMainWindow(u"Zenvek Hivepad");
  RECT rect;
  GetWindowRect(main, &rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 26);
  EXPECT_EQ(rect.right, 240);
  EXPECT_EQ(rect.bottom, 320);
  // Client coordinates start at 0, so right and bottom are the width and height: 320 - 26 = 294,
  // with the navigation bar taken off.
  GetClientRect(main, &rect);
  EXPECT_EQ(rect.right, 240);
  EXPECT_EQ(rect.bottom, 294);
}

TEST_F(ScreenTest, MainWindowLoweredByItsBarHasTheClientAreaAboveIt) {
  SetScreenSize(240, 320);
  HWND bar = nullptr;
  recording::Log().clear();
  HWND main = MainWindowWithBar(&bar);
  RECT client;
  GetClientRect(main, &client);
  EXPECT_EQ(client.right, 240);
  // 320 less 26 for the navigation bar and 26 for the menu bar.
  EXPECT_EQ(client.bottom, 268);
  EXPECT_EQ(scripted::NavigationBarTitle(), u"Zenvek Hivepad");
  EXPECT_EQ(shell::DeviceScreenWidget()->windowTitle(), QStringLiteral("Zenvek Hivepad"));
}

TEST_F(ScreenTest, TurningTheScreenRefitsTheMainWindowAndSendsWmSize) {
  SetScreenSize(240, 320);
  HWND bar = nullptr;
  HWND main = MainWindowWithBar(&bar);
  // Drops the messages from creating and moving the window, so that what follows comes from the
  // turn alone.
  recording::Log().clear();
  SetScreenSize(320, 240);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 240);
  // Compares the whole list: one WM_SIZE and no other message.
  ASSERT_EQ(recording::MessagesTo(main), std::vector<UINT>{WM_SIZE});
  // WM_SIZE packs the client width into the low word and the height into the high word. Here these
  // are 320 and 240 - 26 - 26 = 188, so the window is still lowered by its bar after the turn.
  const auto size = static_cast<std::uintptr_t>(recording::Log().back().lParam);
  EXPECT_EQ(LOWORD(size), 320);
  EXPECT_EQ(HIWORD(size), 240 - 26 - 26);
  RECT barRect;
  GetWindowRect(bar, &barRect);
  // The bar has moved with the screen's lower edge, to 214, and spans the new width.
  EXPECT_EQ(barRect.top, 240 - 26);
  EXPECT_EQ(barRect.right, 320);
  // The same size again changes nothing.
  recording::Log().clear();
  SetScreenSize(320, 240);
  EXPECT_TRUE(recording::MessagesTo(main).empty());
}

TEST_F(ScreenTest, ResizingTheScreenWindowTurnsTheDevice) {
  SetScreenSize(240, 320);
  HWND main = recording::MakeMainWindow(u"Main");
  recording::Log().clear();
  shell::DeviceScreenWidget()->resize(480, 640);
  // Lets Qt deliver what the resize has queued before the new metrics are read.
  scripted::ProcessEvents();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 480);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 640);
  RECT client;
  GetClientRect(main, &client);
  EXPECT_EQ(client.right, 480);
  EXPECT_EQ(client.bottom, 640 - 26);
  EXPECT_EQ(recording::MessagesTo(main), std::vector<UINT>{WM_SIZE});
}

TEST_F(ScreenTest, ResetRestoresTheStartSize) {
  // Read before anything changes the size, as the start size is not a fixed number here.
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_GT(width, height);  // a landscape desktop screen by default
  // A square differs from the start size, which was just found wider than high, so the reset has
  // something to restore.
  SetScreenSize(240, 240);
  scripted::ResetShell();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), width);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), height);
}

TEST_F(ScreenTest, ScreenshotIsThePictureOfTheScreen) {
  SetScreenSize(240, 320);
  HWND bar = nullptr;
  MainWindowWithBar(&bar);
  const std::string path = TestOutputDir() + "/shell-screen-240x320.png";
  ASSERT_TRUE(scripted::SaveScreenshot(path));
  // Reads the file back from disk, so a picture that was saved but cannot be decoded fails too.
  QImage picture(QString::fromStdString(path));
  ASSERT_FALSE(picture.isNull());
  // deviceIndependentSize gives floating-point numbers, so they are rounded to a QSize for the
  // comparison.
  EXPECT_EQ(picture.deviceIndependentSize().toSize(), QSize(240, 320));
  // A folder that does not exist makes the save report false.
  EXPECT_FALSE(scripted::SaveScreenshot("/nonexistent-folder/x.png"));
}

}  // namespace
