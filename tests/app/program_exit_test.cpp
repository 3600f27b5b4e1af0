// The program's exit codes: 0 after File > Exit, 16 when no main window is
// made.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "common/ui/app_state.h"
#include "platform/shell_api.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "tests/support/app_fixture.h"

namespace {

// Runs the real WinMain inside the test process and checks its exit code together with the window
// it leaves behind. WinMain returns only once its window is closed, so an idle handler chooses
// Exit from within.
class ProgramExitTest : public AppFixture {
 protected:
  // The handler goes first, so that it cannot run during the base teardown or in a later test.
  void TearDown() override {
    SetIdleHandler(nullptr);
    AppFixture::TearDown();
  }
};

// Shared with a plain function that can capture nothing, so it is reset before the run.
bool exitChosen = false;

// Chooses File > Exit as soon as the main window waits for input.
void ChooseExitWhenIdle() {
  // Idle calls can come before the window exists and again after Exit was chosen.
  if (exitChosen || AppState.MainWindow == nullptr) return;
  exitChosen = true;
  EXPECT_TRUE(scripted::ChooseMenuCommand(AppState.MainWindow, IDC_EXIT));
}

TEST_F(ProgramExitTest, ExitFromTheFileMenuEndsWithZero) {
  SetScreenSize(240, 320);
  exitChosen = false;
  SetIdleHandler(ChooseExitWhenIdle);
  const int exitCode = WinMain(&HivepadResources, nullptr, nullptr, SW_SHOW);
  EXPECT_TRUE(exitChosen);
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(IsWindow(AppState.MainWindow));
  EXPECT_EQ(AppState.Instance, &HivepadResources);
}

TEST_F(ProgramExitTest, ExitCommandDestroysTheMainWindow) {
  StartApp();
  EXPECT_EQ(SendCommand(IDC_EXIT), 0);
  EXPECT_FALSE(IsWindow(Main()));
}

TEST_F(ProgramExitTest, StartWhileAWindowRunsEndsWith16) {
  StartApp();
  // The refused second start must leave the first window and its AppState entry alone.
  EXPECT_EQ(WinMain(&HivepadResources, nullptr, nullptr, SW_SHOW), kExitNoWindow);
  EXPECT_TRUE(IsWindow(Main()));
  EXPECT_EQ(AppState.MainWindow, Main());
}

}  // namespace
