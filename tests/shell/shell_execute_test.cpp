// Opening documents: device paths map into the device folder; pages open
// in the device's own browser, other documents go to the desktop; missing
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

// Each test has a device folder of its own, filled in SetUp and named to the shell through
// HIVEPAD_DEVICE_ROOT. Tests pass device paths to Open and compare the results with the real paths
// from PathOf.
class ShellExecuteTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/hivepad-device-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    root = folder;
    // Lies beside the device folder, not in it. From Windows/Hivepad, "../../../" climbs past
    // Hivepad, Windows and the root, so the page's third link names an existing file outside the
    // device.
    outside = root.string() + "-outside.htm";
    const fs::path pages = root / "Windows" / "Hivepad";
    fs::create_directories(pages);
    // The stream is a temporary that closes at the end of the statement, so the page is completely
    // written before a test opens it. The two blanks in the title are deliberate: the viewer is
    // expected to show one.
    std::ofstream(pages / "Contents.htm")
        << "<html><head><title>First  page</title></head><body>"
        << "<p><a href=\"Other.htm\">next</a></p>"
        << "<p><a href=\"Missing.htm\">missing</a></p>"
        << "<p><a href=\"../../../" << outside.filename().string() << "\">outside</a></p>"
        << "<p><a href=\"http://example.invalid/\">web</a></p>"
        << "</body></html>";
    std::ofstream(pages / "Other.htm") << "<html><head><title>Second page</title></head></html>";
    std::ofstream(pages / "Untitled.html") << "<p>No title here</p>";
    std::ofstream(pages / "Readme.txt") << "Plain text";
    std::ofstream(outside) << "<html><head><title>Outside</title></head></html>";
    setenv("HIVEPAD_DEVICE_ROOT", root.c_str(), 1);
  }
  // The outside page needs its own removal, as remove_all covers just the root. The base class's
  // TearDown is hidden by this override and so is called by name.
  void TearDown() override {
    unsetenv("HIVEPAD_DEVICE_ROOT");
    fs::remove_all(root);
    fs::remove(outside);
    ShellTest::TearDown();
  }

  // The defaults form a request to open a page with a browser named in the parameters. A test
  // changes just the argument it is about.
  static BOOL Open(const WCHAR* file, const WCHAR* verb = u"open",
                   const WCHAR* parameters = u"\\Windows\\zvbrowse.exe") {
    // Fields not set below stay zero, so the request carries no directory.
    SHELLEXECUTEINFO info{};
    info.cbSize = 60;
    info.lpVerb = verb;
    info.lpFile = file;
    info.lpParameters = parameters;
    info.nShow = SW_SHOW;
    return ShellExecuteEx(&info);
  }
  // Widens byte by byte, which is right for ASCII. The temporary folder and the names used here
  // are ASCII.
  std::u16string PathOf(const char* name) const {
    const std::string path = (root / "Windows" / "Hivepad" / name).string();
    return std::u16string(path.begin(), path.end());
  }

  fs::path root;
  fs::path outside;
};

TEST_F(ShellExecuteTest, PageForTheDeviceBrowserOpensInTheViewerUntilOk) {
  // The results are copied out of the hook, because by the time Open returns the viewer has closed
  // and the navigation bar has changed.
  scripted::ModalWindow seen{};
  std::u16string barTitle;
  bool barOk = false;
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    seen = modal;
    barTitle = scripted::NavigationBarTitle();
    barOk = scripted::NavigationBarHasOk();
    // Closes the viewer and so lets Open return. The bar has to be read before this.
    scripted::PressTitleOk(modal.window);
  });
  EXPECT_TRUE(Open(u"\\Windows\\Hivepad\\Contents.htm"));
  EXPECT_EQ(seen.kind, scripted::ModalKind::Viewer);
  EXPECT_EQ(seen.caption, u"First page");
  // For a viewer, text holds the page's real path and not the device path that was asked for.
  EXPECT_EQ(seen.text, PathOf("Contents.htm"));
  EXPECT_EQ(barTitle, u"First page");
  EXPECT_TRUE(barOk);
  // With the viewer closed, its window is gone and its title has left the bar.
  EXPECT_FALSE(IsWindow(seen.window));
  EXPECT_EQ(scripted::NavigationBarTitle(), u"");
  // The viewer in the parameters is never run, nor is anything handed on.
  EXPECT_TRUE(scripted::TakeOpenedDocuments().empty());
}

TEST_F(ShellExecuteTest, PagesOpenInTheViewerWithoutParametersToo) {
  std::vector<std::u16string> titles;
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    titles.push_back(modal.caption);
    scripted::PressTitleOk(modal.window);
  });
  // The file is written Other.htm, so this also shows that device paths match whatever their case.
  EXPECT_TRUE(Open(u"\\WINDOWS\\hivepad\\OTHER.HTM", u"open", nullptr));
  // A page without a title is named by its file.
  EXPECT_TRUE(Open(u"\\Windows\\Hivepad\\Untitled.html", nullptr, nullptr));
  // The second title also shows that a null verb opens the page just as "open" does.
  EXPECT_EQ(titles, (std::vector<std::u16string>{u"Second page", u"Untitled.html"}));
  EXPECT_TRUE(scripted::TakeOpenedDocuments().empty());
}

TEST_F(ShellExecuteTest, LinksLeadToOtherPagesOfTheDeviceOnly) {
  std::vector<bool> tapped;
  std::vector<std::u16string> pages;
  std::vector<std::u16string> titles;
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    // Spelled as in the page's own href, which is how the link to tap is picked out.
    const std::u16string outsideLink =
        u"../../../" + fs::path(outside).filename().u16string();
    // Nowhere to go: the page stays.
    const std::u16string nowhere[] = {u"Missing.htm", outsideLink, u"http://example.invalid/"};
    for (const std::u16string& href : nowhere) {
      // The tap is expected to give true even where the page stays, so its result alone proves
      // nothing. The page and the title are noted after each tap as well.
      tapped.push_back(scripted::TapViewerLink(modal.window, href));
      pages.push_back(scripted::ViewerPage(modal.window));
      titles.push_back(scripted::NavigationBarTitle());
    }
    // Comes last because it leaves Contents.htm, and Other.htm has none of these links.
    tapped.push_back(scripted::TapViewerLink(modal.window, u"Other.htm"));
    pages.push_back(scripted::ViewerPage(modal.window));
    titles.push_back(scripted::NavigationBarTitle());
    scripted::PressTitleOk(modal.window);
  });
  EXPECT_TRUE(Open(u"\\Windows\\Hivepad\\Contents.htm"));
  EXPECT_EQ(tapped, (std::vector<bool>{true, true, true, true}));
  const std::u16string first = PathOf("Contents.htm");
  EXPECT_EQ(pages, (std::vector<std::u16string>{first, first, first, PathOf("Other.htm")}));
  EXPECT_EQ(titles, (std::vector<std::u16string>{u"First page", u"First page", u"First page",
                                                 u"Second page"}));
}

TEST_F(ShellExecuteTest, AViewerLeftOpenIsClosedAndReported) {
  // No hook is set, so nothing in the test closes the viewer. The call still succeeds, and the
  // viewer shows up both in the modal log and among the unexpected ones.
  EXPECT_TRUE(Open(u"\\Windows\\Hivepad\\Contents.htm"));
  const std::vector<scripted::ModalWindow> log = scripted::TakeModalLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_FALSE(IsWindow(log[0].window));
  const std::vector<std::u16string> unexpected = scripted::TakeUnexpectedModals();
  ASSERT_EQ(unexpected.size(), 1u);
  // The report gives the kind of window, its caption in quotes and then its text, which is the
  // page's path.
  EXPECT_EQ(unexpected[0], u"page viewer \"First page\": " + PathOf("Contents.htm"));
}

TEST_F(ShellExecuteTest, OtherDocumentsGoToTheDesktop) {
  EXPECT_TRUE(Open(u"\\Windows\\Hivepad\\Readme.txt", u"open", nullptr));
  EXPECT_TRUE(Open(u"\\WINDOWS\\hivepad\\README.TXT", u"open", nullptr));
  // Both spellings arrive as the same real path, with the case the file has on disk.
  EXPECT_EQ(scripted::TakeOpenedDocuments(),
            (std::vector<std::u16string>{PathOf("Readme.txt"), PathOf("Readme.txt")}));
  EXPECT_TRUE(scripted::TakeModalLog().empty());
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
  // The verb and parameters are the defaults that open a page elsewhere, so the path is the reason
  // for each refusal.
  for (const WCHAR* file : refused) EXPECT_FALSE(Open(file));
  // This page exists and opens with the default verb, so here it is the verb that is refused.
  EXPECT_FALSE(Open(u"\\Windows\\Hivepad\\Contents.htm", u"edit"));
  EXPECT_FALSE(Open(nullptr));
  EXPECT_FALSE(ShellExecuteEx(nullptr));
  // A refusal leaves nothing behind: no document reached the desktop and no viewer was opened.
  EXPECT_TRUE(scripted::TakeOpenedDocuments().empty());
  EXPECT_TRUE(scripted::TakeModalLog().empty());
}

TEST_F(ShellExecuteTest, DesktopWithoutAHandlerFails) {
  // The same file opens in the test of other documents, so the failure comes from the desktop and
  // not from the path.
  scripted::SetDocumentOpeningFails(true);
  EXPECT_FALSE(Open(u"\\Windows\\Hivepad\\Readme.txt", u"open", nullptr));
  EXPECT_TRUE(scripted::TakeOpenedDocuments().empty());
}

TEST_F(ShellExecuteTest, RecordsWhatItWasAsked) {
  // Empties the list of requests, so that exactly one is expected after the call below.
  scripted::TakeShellExecuteRequests();
  // The file is missing on purpose: a request is recorded even when it fails.
  EXPECT_FALSE(Open(u"\\Windows\\Hivepad\\Missing.htm", u"open", nullptr));
  const std::vector<scripted::ShellExecuteRequest> asked = scripted::TakeShellExecuteRequests();
  ASSERT_EQ(asked.size(), 1u);
  // The fields are kept as they were passed, so file is still the device path and not a real one.
  EXPECT_EQ(asked[0].size, 60u);
  EXPECT_EQ(asked[0].verb, u"open");
  EXPECT_EQ(asked[0].file, u"\\Windows\\Hivepad\\Missing.htm");
  // Open passed null for the parameters and left the directory null, which is recorded as not
  // having them.
  EXPECT_FALSE(asked[0].hasParameters);
  EXPECT_FALSE(asked[0].hasDirectory);
  EXPECT_EQ(asked[0].show, SW_SHOW);
}

TEST_F(ShellExecuteTest, WithoutTheSettingTheSourceDeviceFolderServes) {
  // Takes back what SetUp has set. TearDown does it once more, which does no harm, as unsetenv
  // accepts a name that is not set.
  unsetenv("HIVEPAD_DEVICE_ROOT");
  // The source tree's folder holds no such file.
  EXPECT_FALSE(Open(u"\\Windows\\Hivepad\\No Such Page.htm"));
}

}  // namespace
