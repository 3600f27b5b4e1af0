// Where the editor opens (the key of --key, else the last key) and the keys
// that later starts hand over to the running copy (WM_COPYDATA), which is
// outside input: whatever it carries can do no more than a Go To.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/start_key.h"
#include "common/ui/app_state.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/settings.h"
#include "platform/testing.h"
#include "tests/support/app_fixture.h"

namespace {

class StartKeyTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // The setting outlasts a single run of the app, so a leftover value would decide where the
    // next test opens.
    ASSERT_TRUE(WriteProgramSetting("last-key", u""));
    Seed({
        {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Parms", u"Mtu", REG_DWORD, nullptr, 1500},
        {u"HKEY_CURRENT_USER\\Software", nullptr, REG_NONE, nullptr, 0},
    });
  }
  void TearDown() override {
    AppFixture::TearDown();
    // Cleared after the base teardown, so that a last key stored while the window closes goes too.
    WriteProgramSetting("last-key", u"");
  }

  std::u16string Selected() const {
    // A null root means nothing is selected, which gives an empty string. Otherwise the key path
    // brings its own leading backslash, so plain joining makes the full path.
    if (AppState.CurrentRoot == nullptr) return {};
    return std::u16string(AppState.CurrentRootName) + AppState.CurrentKeyPath;
  }

  // Counts message boxes, answering each with OK.
  void CountMessageBoxes() {
    scripted::SetModalHook([this](const scripted::ModalWindow& modal) {
      boxes_.push_back(modal.text);
      scripted::AnswerMessageBox(modal.window, IDOK);
    });
  }

  // Ends the program's main window as Exit does.
  void EndProgram() {
    SendMessageW(Main(), WM_CLOSE, 0, 0);
    scripted::ProcessEvents();
  }

  std::vector<std::u16string> boxes_;
};

TEST_F(StartKeyTest, TheKeySelectedAtExitOpensAtTheNextStart) {
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Parms");
  EndProgram();
  EXPECT_EQ(ReadProgramSetting("last-key"), u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Parms");

  // A new run of the program: a fresh shell, state and main window.
  scripted::ResetShell();
  // Without this reset the first run's selection would still be in the state, and the checks below
  // could pass although nothing was reopened. Only the stored setting links the two runs.
  ResetAppState();
  StartApp();
  OpenAtStartKey(Main());
  EXPECT_EQ(Selected(), u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Parms");
  EXPECT_EQ(AppState.CurrentTreeItem, ItemAt(u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Parms"));
  // The parent has to be expanded for the reopened key to be visible in the tree.
  EXPECT_TRUE(scripted::IsTreeItemExpanded(Tree(), ItemAt(u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip")));
  EXPECT_EQ(ListColumn(0), std::vector<std::u16string>{u"Mtu"});
}

TEST_F(StartKeyTest, ALastKeyThatIsGoneOpensQuietlyAtTheRoots) {
  ASSERT_TRUE(WriteProgramSetting("last-key", u"HKEY_LOCAL_MACHINE\\Comm\\Gone"));
  StartApp();
  OpenAtStartKey(Main());  // a message box would count as unexpected
  EXPECT_EQ(AppState.CurrentRoot, nullptr);
  EXPECT_EQ(RootItems().size(), 4u);
}

TEST_F(StartKeyTest, ExitWithNothingSelectedForgetsTheLastKey) {
  ASSERT_TRUE(WriteProgramSetting("last-key", u"HKEY_CURRENT_USER\\Software"));
  StartApp();
  EndProgram();
  // Exit overwrites the old setting even when there is no selection, so the next start does not
  // return to a stale key.
  EXPECT_EQ(ReadProgramSetting("last-key"), u"");
}

TEST_F(StartKeyTest, TheStartKeyWinsOverTheLastKey) {
  ASSERT_TRUE(WriteProgramSetting("last-key", u"HKEY_CURRENT_USER\\Software"));
  // Short root name, wrong case and a value's name at the end, all in one path: the key that holds
  // the value is selected, in the registry's own spelling.
  AppState.StartKeyPath = u"hklm\\comm\\TCPIP\\parms\\mtu";
  StartApp();
  OpenAtStartKey(Main());
  EXPECT_EQ(Selected(), u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Parms");
  EXPECT_EQ(ListRowOf(u"Mtu"), 0);
}

TEST_F(StartKeyTest, AStartKeyThatNamesNothingSaysWhy) {
  AppState.StartKeyPath = u"HKLM\\Comm\\Nothing";
  StartApp();
  CountMessageBoxes();
  OpenAtStartKey(Main());
  ASSERT_EQ(boxes_.size(), 1u);
  // The message gives the deepest key that exists, with the root's name written out, and then the
  // first part that is missing.
  EXPECT_EQ(boxes_[0], u"HKEY_LOCAL_MACHINE\\Comm has no key named Nothing.");
  EXPECT_EQ(AppState.CurrentRoot, nullptr);
}

// The structure only points into the vector, which must therefore outlive the SendMessageW call.
// The size is in bytes, not in UTF-16 units.
COPYDATASTRUCT HandOver(UINT_PTR tag, const std::vector<unsigned char>& bytes) {
  return COPYDATASTRUCT{tag, static_cast<DWORD>(bytes.size()), bytes.data()};
}

// Low byte first whatever the host's byte order: u'K' (0x004B) becomes 4B 00.
std::vector<unsigned char> LittleEndian(const std::u16string& text) {
  std::vector<unsigned char> bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
    bytes.push_back(static_cast<unsigned char>(unit >> 8));
  }
  return bytes;
}

TEST_F(StartKeyTest, AHandedOverKeyIsSelected) {
  StartApp();
  // Starting on another key makes the later selection proof that the hand-over moved it.
  SelectKey(u"HKEY_CURRENT_USER\\Software");
  const std::vector<unsigned char> bytes = LittleEndian(u"HKLM\\Comm\\Tcpip");
  COPYDATASTRUCT data = HandOver(kKeyHandOverTag, bytes);
  EXPECT_EQ(SendMessageW(Main(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), TRUE);
  EXPECT_EQ(Selected(), u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip");
}

// The flag tells input dropped without a word from input that gets as far as a lookup and fails
// there; both leave the selection alone.
struct HostileCase {
  const char* what;
  UINT_PTR tag;
  std::vector<unsigned char> bytes;
  bool says;  // a message box says the path names nothing
};

class HostileHandOverTest : public StartKeyTest,
                            public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileHandOverTest, DoesNoMoreThanAGoToThatFails) {
  StartApp();
  SelectKey(u"HKEY_CURRENT_USER\\Software");
  CountMessageBoxes();
  COPYDATASTRUCT data = HandOver(GetParam().tag, GetParam().bytes);
  // The result is FALSE in both kinds of case, so only the box count below tells them apart.
  EXPECT_EQ(SendMessageW(Main(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), FALSE);
  EXPECT_EQ(Selected(), u"HKEY_CURRENT_USER\\Software") << GetParam().what;
  EXPECT_EQ(boxes_.size(), GetParam().says ? 1u : 0u) << GetParam().what;
  // Even a name of 100000 units must not reach the message at full length.
  for (const std::u16string& text : boxes_) EXPECT_LE(text.size(), 400u);
}

// A generator with a fixed seed, so each run sends the same bytes. Setting the low bit keeps every
// byte nonzero; a zero unit would get the data refused before the lookup this case is meant to
// reach.
std::vector<unsigned char> Garbage(std::size_t size) {
  std::vector<unsigned char> bytes(size);
  unsigned value = 12345;
  for (unsigned char& byte : bytes) {
    value = value * 1103515245u + 12345u;
    byte = static_cast<unsigned char>((value >> 16) | 1);  // never a zero unit
  }
  return bytes;
}

// The first five cases are refused silently, the last three fail as a Go To with a box. The wrong
// tag carries a valid path, so only the tag can cause the refusal. In the zero unit case the part
// before the zero names a real key, so reading it as a terminated string would wrongly select
// HKLM\Comm. The overlong path exceeds the limit by the five units of its root prefix. Tests are
// named by index because test names cannot contain the spaces in the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileHandOverTest,
    ::testing::Values(
        HostileCase{"another tag", kKeyHandOverTag + 1, LittleEndian(u"HKLM\\Comm"), false},
        HostileCase{"no bytes", kKeyHandOverTag, {}, false},
        HostileCase{"an odd byte", kKeyHandOverTag, {0x48, 0x00, 0x4B}, false},
        HostileCase{"a zero unit cutting the path short", kKeyHandOverTag,
                    LittleEndian(std::u16string(u"HKLM\\Comm") + u'\0' + u"\\Nothing"), false},
        HostileCase{"longer than any path", kKeyHandOverTag,
                    LittleEndian(u"HKLM\\" + std::u16string(kMaxHandedOverKeyUnits, u'a')), false},
        HostileCase{"binary bytes", kKeyHandOverTag, Garbage(4096), true},
        HostileCase{"a huge name below a real key", kKeyHandOverTag,
                    LittleEndian(u"HKLM\\Comm\\" + std::u16string(100000, u'n')), true},
        HostileCase{"an unpaired surrogate", kKeyHandOverTag,
                    LittleEndian(u"HKLM\\Comm\\" + std::u16string(1, char16_t{0xD800})), true}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

}  // namespace
