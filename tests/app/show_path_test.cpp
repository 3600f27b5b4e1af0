// View > Show Path: the selected key as the user reads it.
#include <gtest/gtest.h>

#include "common/ui/app_state.h"
#include "platform/dialogs.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/support/app_fixture.h"
#include "tests/support/shell_fixture.h"

namespace {

// Runs the Show Path command on a seeded registry and checks the message box it raises. Tests seed
// keys, start the app, select a key and only then choose the command, because the box shows the
// selection of that moment. ShowPathBox serves tests that need just the logged box; the wrapping
// test sets a modal hook instead, since laid-out lines are read from the window while it is open.
class ShowPathTest : public AppFixture {
 protected:
  // Chooses Show Path, answers its message box and returns it.
  scripted::ModalWindow ShowPathBox() {
    // Queued first because the command does not return until its modal box has been answered.
    scripted::QueueMessageBoxAnswer(IDOK);
    EXPECT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_SHOW_PATH));
    const std::vector<scripted::ModalWindow> log = scripted::TakeModalLog();
    EXPECT_EQ(log.size(), 1u);
    // EXPECT_EQ does not stop the helper, so an empty log yields a default window instead of
    // calling back() on an empty vector.
    return log.empty() ? scripted::ModalWindow{} : log.back();
  }
};

struct PathCase {
  const char16_t* select;  // null: nothing selected
  const char16_t* shown;
};

class ShowPathTextTest : public ShowPathTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ShowPathTextTest, ShowsTheSelectedPathUnderCurrentPath) {
  Seed({{u"HKEY_LOCAL_MACHINE\\Software\\Zenvek\\Hivepad", nullptr, REG_NONE, nullptr, 0}});
  StartApp();
  if (GetParam().select != nullptr) SelectKey(GetParam().select);
  const scripted::ModalWindow box = ShowPathBox();
  EXPECT_EQ(box.kind, scripted::ModalKind::MessageBox);
  EXPECT_EQ(box.caption, u"Current Path");
  EXPECT_EQ(box.text, GetParam().shown);
  // The mask leaves only the button set to compare, so an icon flag would not matter.
  EXPECT_EQ(box.flags & MB_TYPEMASK, MB_OK);
  EXPECT_EQ(box.owner, Main());
}

INSTANTIATE_TEST_SUITE_P(
    Selections, ShowPathTextTest,
    ::testing::Values(
        PathCase{nullptr, u"Please select path!"},
        PathCase{u"HKEY_LOCAL_MACHINE", u"HKEY_LOCAL_MACHINE"},
        PathCase{u"HKEY_LOCAL_MACHINE\\Software", u"HKEY_LOCAL_MACHINE\\Software"},
        PathCase{u"HKEY_LOCAL_MACHINE\\Software\\Zenvek\\Hivepad",
                 u"HKEY_LOCAL_MACHINE\\Software\\Zenvek\\Hivepad"},
        PathCase{u"HKEY_CLASSES_ROOT", u"HKEY_CLASSES_ROOT"}));

// A path that fits its buffer but not together with the root's name is
// shown cut, with a mark at the cut.
TEST_F(ShowPathTest, PathTooLongToShowWholeIsCutAndMarked) {
  const std::u16string first(124, u'a');
  const std::u16string second(124, u'b');
  const std::u16string key = u"HKEY_LOCAL_MACHINE\\" + first + u"\\" + second;
  Seed({{key.c_str(), nullptr, REG_NONE, nullptr, 0}});
  StartApp();
  SelectKey(key);
  // The key path leaves out the root's name but keeps its leading backslash: 1 + 124 + 1 + 124 =
  // 250.
  ASSERT_EQ(std::u16string(AppState.CurrentKeyPath).size(), 250u);
  const scripted::ModalWindow box = ShowPathBox();
  // The whole text would be 18 + 250 = 268 units; 254 of them are kept and the ellipsis is the
  // 255th.
  ASSERT_EQ(box.text.size(), 255u);
  EXPECT_EQ(box.text.substr(0, 254), key.substr(0, 254));
  EXPECT_EQ(box.text.back(), u'\u2026');
}

// A long path wraps after a backslash, never inside a key's name, on every
// screen shape.
TEST_F(ShowPathTest, LongPathBreaksAfterABackslash) {
  const std::u16string key =
      u"HKEY_LOCAL_MACHINE\\Comm\\Autodial\\Profiles\\Default\\Settings\\Dialing";
  const struct {
    int width, height;
  } screens[] = {{240, 320}, {320, 240}, {240, 240}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.width * 1000 + screen.height);
    Seed({{key.c_str(), nullptr, REG_NONE, nullptr, 0}});
    StartApp(screen.width, screen.height);
    SelectKey(key);
    std::vector<std::u16string> lines;
    scripted::SetModalHook([&](const scripted::ModalWindow& box) {
      // Read before the answer, which ends the box.
      lines = scripted::MessageBoxLines(box.window);
      scripted::AnswerMessageBox(box.window, IDOK);
    });
    ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_SHOW_PATH));
    scripted::ClearModalHook();
    scripted::TakeModalLog();
    ASSERT_GT(lines.size(), 1u);
    std::u16string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      joined += lines[i];
      // The last line is exempt, as it ends with the key's own name.
      if (i + 1 < lines.size()) {
        EXPECT_EQ(lines[i].back(), u'\\') << shell_test::Utf8(lines[i]);
      }
    }
    // Joining the lines must give the key back, so wrapping neither drops nor adds a character.
    EXPECT_EQ(joined, key);
    // Each screen size gets a fresh fixture; the SetUp after the last one leaves a live fixture
    // for the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

}  // namespace
