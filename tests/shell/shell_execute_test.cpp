// Opening documents: device paths map into the device folder; missing
// files, other verbs and paths that climb out fail.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/shell_api.h"
#include "platform/testing.h"
#include "tests/support/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

class ShellExecuteTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/hivepad-device-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    root = folder;
    fs::create_directories(root / "Windows" / "Hivepad");
    std::ofstream(root / "Windows" / "Hivepad" / "Contents.htm") << "<html></html>";
    setenv("HIVEPAD_DEVICE_ROOT", root.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("HIVEPAD_DEVICE_ROOT");
    fs::remove_all(root);
    ShellTest::TearDown();
  }

  static BOOL Open(const WCHAR* file, const WCHAR* verb = u"open") {
    SHELLEXECUTEINFO info{};
    info.cbSize = 60;
    info.lpVerb = verb;
    info.lpFile = file;
    info.lpParameters = u"\\Windows\\iexplore.exe";
    info.nShow = SW_SHOW;
    return ShellExecuteEx(&info);
  }
  std::u16string Expected() const {
    const std::string path = (root / "Windows" / "Hivepad" / "Contents.htm").string();
    return std::u16string(path.begin(), path.end());
  }

  fs::path root;
};

TEST_F(ShellExecuteTest, DevicePathOpensTheFileInTheDeviceFolder) {
  EXPECT_TRUE(Open(u"\\Windows\\Hivepad\\Contents.htm"));
  // Only the document: the viewer in the parameters is never run.
  EXPECT_EQ(scripted::TakeOpenedDocuments(), std::vector<std::u16string>{Expected()});
}

TEST_F(ShellExecuteTest, DevicePathsIgnoreCase) {
  EXPECT_TRUE(Open(u"\\WINDOWS\\hivepad\\CONTENTS.HTM"));
  EXPECT_EQ(scripted::TakeOpenedDocuments(), std::vector<std::u16string>{Expected()});
}

TEST_F(ShellExecuteTest, RefusesWhatItCannotOpen) {
  const WCHAR* refused[] = {
      u"\\Windows\\Hivepad\\Missing.htm",       // no such file
      u"\\Windows\\Hivepad",                    // a folder
      u"Windows\\Hivepad\\Contents.htm",        // not a device path
      u"\\Windows\\..\\..\\etc\\passwd",        // climbs out
      u"\\",                                    // nothing
      u"",
  };
  for (const WCHAR* file : refused) EXPECT_FALSE(Open(file));
  EXPECT_FALSE(Open(u"\\Windows\\Hivepad\\Contents.htm", u"edit"));
  EXPECT_FALSE(Open(nullptr));
  EXPECT_FALSE(ShellExecuteEx(nullptr));
  EXPECT_TRUE(scripted::TakeOpenedDocuments().empty());
}

TEST_F(ShellExecuteTest, DesktopWithoutAHandlerFails) {
  scripted::SetDocumentOpeningFails(true);
  EXPECT_FALSE(Open(u"\\Windows\\Hivepad\\Contents.htm"));
  EXPECT_TRUE(scripted::TakeOpenedDocuments().empty());
}

TEST_F(ShellExecuteTest, WithoutTheSettingTheSourceDeviceFolderServes) {
  unsetenv("HIVEPAD_DEVICE_ROOT");
  // The source tree's folder holds no such file.
  EXPECT_FALSE(Open(u"\\Windows\\Hivepad\\No Such Page.htm"));
}

}  // namespace
