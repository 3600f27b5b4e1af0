// Pictures of the device screen for a person to look at: a key expanded
// and its values listed, on a portrait screen and on the default one; the
// manual in the device's browser on the small screens.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/registry.h"
#include "platform/shell_api.h"
#include "platform/testing.h"
#include "resources/resources.h"
#include "tests/support/app_fixture.h"
#include "resources/resource_ids.h"
#include "tests/support/test_paths.h"

namespace {

// Brings the app into a state worth looking at and saves the screen as PNG files in the test
// output folder, named after the screen size. The tests check that the pictures could be saved,
// not what they look like. The first suite pictures the main window with seeded data, the second
// the manual, which has to be photographed from a modal hook while it is open.
class ScreenshotTest : public AppFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  // Adds to the default registry a key whose six values cover five types, so one picture shows how
  // each type is displayed. The subkey Recent gives that key something to expand.
  void SeedDevice() {
    Seed(std::vector<RegistrySeed>(DefaultRegistry, DefaultRegistry + DefaultRegistrySize));
    Seed({
        {u"HKEY_LOCAL_MACHINE\\Software\\Zenvek\\Hivepad", u"", REG_SZ, u"Registry editor", 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Zenvek\\Hivepad", u"InstallDir", REG_SZ,
         u"\\Windows\\Hivepad", 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Zenvek\\Hivepad", u"Path", REG_EXPAND_SZ,
         u"%windir%\\Hivepad", 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Zenvek\\Hivepad", u"Languages", REG_MULTI_SZ,
         u"English\nDeutsch", 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Zenvek\\Hivepad", u"Build", REG_DWORD, nullptr, 1126},
        {u"HKEY_LOCAL_MACHINE\\Software\\Zenvek\\Hivepad", u"Key", REG_BINARY,
         u"01 AB 00 FF 10 20", 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Zenvek\\Hivepad\\Recent", nullptr, REG_NONE, nullptr, 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Apps\\Notes", nullptr, REG_NONE, nullptr, 0},
        {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip", nullptr, REG_NONE, nullptr, 0},
    });
  }
};

TEST_P(ScreenshotTest, BrowserWithAKeyExpandedAndItsValuesListed) {
  const std::string screen = GetParam();
  // Both stay 0 for "default", which is not a size to parse, and StartApp receives the zeros.
  int width = 0;
  int height = 0;
  if (screen != "default") {
    ASSERT_TRUE(ParseScreenSize(screen, &width, &height));
  }
  SeedDevice();
  StartApp(width, height);
  HTREEITEM key = SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Zenvek\\Hivepad");
  ASSERT_NE(key, nullptr);
  scripted::ExpandTreeItem(Tree(), key);
  // At least six and not exactly six, since the default registry is seeded into the same tree.
  ASSERT_GE(scripted::ListRowCount(List()), 6);
  // Lets pending events run before the picture is taken, so that it shows the expanded key and the
  // filled list.
  scripted::ProcessEvents();
  const std::string path = TestOutputDir() + "/app_browser_" + screen + ".png";
  EXPECT_TRUE(scripted::SaveScreenshot(path)) << path;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenshotTest, ::testing::Values("240x320", "default"));

class ManualScreenshotTest : public AppFixture,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(ManualScreenshotTest, ManualInTheDevicesBrowser) {
  const std::string screen = GetParam();
  int width = 0;
  int height = 0;
  ASSERT_TRUE(ParseScreenSize(screen, &width, &height));
  StartApp(width, height);
  std::vector<bool> saved;
  // Set before the command is chosen, because the manual is modal: pictures can be taken only from
  // inside the hook, and pressing OK at its end lets the command return.
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    const std::string base = TestOutputDir() + "/app_manual_" + screen;
    saved.push_back(scripted::SaveScreenshot(base + "_top.png"));
    // Further down: tables, a file example and the keys.
    const std::pair<const char*, const char16_t*> places[] = {
        {"gestures", u"#gestures"}, {"edit-menu", u"#edit-menu"}, {"format", u"#format"}};
    for (const auto& [name, link] : places) {
      // A link that cannot be tapped adds no entry, so it fails the final comparison by leaving
      // the vector short.
      if (scripted::TapViewerLink(modal.window, link)) {
        saved.push_back(scripted::SaveScreenshot(base + "_" + name + ".png"));
      }
    }
    scripted::PressTitleOk(modal.window);
  });
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_HOW_TO_USE));
  // One picture of the top and one for each of the three links, so four successes are needed.
  EXPECT_EQ(saved, (std::vector<bool>{true, true, true, true}));
}

INSTANTIATE_TEST_SUITE_P(Screens, ManualScreenshotTest,
                         ::testing::Values("240x320", "320x240", "240x240"));

}  // namespace
