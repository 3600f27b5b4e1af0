// Pictures of the device screen for a person to look at: a key expanded
// and its values listed, on a portrait screen and on the default one.
#include <gtest/gtest.h>

#include <string>

#include "platform/registry.h"
#include "platform/shell_api.h"
#include "platform/testing.h"
#include "resources/resources.h"
#include "tests/support/app_fixture.h"
#include "tests/support/test_paths.h"

namespace {

class ScreenshotTest : public AppFixture, public ::testing::WithParamInterface<const char*> {
 protected:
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
  ASSERT_GE(scripted::ListRowCount(List()), 6);
  scripted::ProcessEvents();
  const std::string path = TestOutputDir() + "/app_browser_" + screen + ".png";
  EXPECT_TRUE(scripted::SaveScreenshot(path)) << path;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenshotTest, ::testing::Values("240x320", "default"));

}  // namespace
