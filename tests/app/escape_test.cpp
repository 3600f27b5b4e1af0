// Escape on the keyboard cancels every dialog, wherever the focus is in it:
// the dialog closes and nothing it would have done happens.
#include <gtest/gtest.h>

#include <string>

#include "common/ui/app_state.h"
#include "platform/accelerators.h"
#include "platform/registry.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/support/app_fixture.h"

namespace {

// One dialog and the action that Escape must keep from happening. made is null where Done would
// leave no key or value to look for, as with Find. A row with isKey set needs a made name, because
// KeyExists joins it to a path without testing for null.
struct EscapeCase {
  const char* dialog;
  int command;           // 0: a double tap on the value's row (Modify)
  int field;             // typed into and focused before Escape
  const char16_t* text;  // what Done would have used
  const char16_t* made;  // a key (below Software) or value that Done would have made
  bool isKey;
};

class EscapeTest : public AppFixture, public ::testing::WithParamInterface<EscapeCase> {
 protected:
  // Software is both the key that KeyExists and ValueText look under and the one selected when a
  // dialog opens. V is the row that the Modify case double taps, and its text "old" is what must
  // survive.
  void SetUp() override {
    AppFixture::SetUp();
    Seed({{u"HKEY_LOCAL_MACHINE\\Software", u"V", REG_SZ, u"old", 0}});
    StartApp();
    SelectKey(u"HKEY_LOCAL_MACHINE\\Software");
  }

  // Any failure to open counts as absent, not only a missing key. The handle is closed at once,
  // since only the outcome of the open matters.
  static bool KeyExists(const char16_t* name) {
    HKEY key = nullptr;
    const std::u16string path = std::u16string(u"Software\\") + name;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return false;
    }
    RegCloseKey(key);
    return true;
  }

  // Keeps two failures apart: "?" when Software itself can't be opened, which equals neither text
  // the test expects, and an empty string when the query fails. The buffer holds 64 units with the
  // terminator, so longer text fails the query and reads as empty too.
  static std::u16string ValueText(const char16_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return u"?";
    }
    WCHAR data[64] = {};
    DWORD size = sizeof data;
    const LONG status = RegQueryValueExW(key, name, nullptr, nullptr,
                                         reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::u16string(data) : std::u16string();
  }
};

TEST_P(EscapeTest, EscapeCancelsTheDialog) {
  const EscapeCase& c = GetParam();
  HWND opened = nullptr;
  int shown = 0;
  // The hook runs while the dialog is open, inside the command or double tap below. The text goes
  // in first so that Done would have had something to use, and the focus is then put on the same
  // field so that Escape is pressed with an edit control focused.
  scripted::SetModalHook([&](const scripted::ModalWindow& modal) {
    ++shown;
    opened = modal.window;
    scripted::TypeText(modal.window, c.field, c.text);
    scripted::FocusWindow(GetDlgItem(modal.window, c.field));
    scripted::PressKeyIn(modal.window, VK_ESCAPE);
  });
  if (c.command != 0) {
    ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), c.command));
  } else {
    scripted::DoubleTapListRow(List(), ListRowOf(u"V"));
  }
  // Lets messages still queued be handled before the checks, so that work put off until after the
  // dialog closed would show up too.
  scripted::ProcessEvents();
  EXPECT_EQ(shown, 1) << c.dialog;
  // opened stays null if no dialog came up, and IsWindow is false for null. The count above is
  // what catches that case.
  EXPECT_FALSE(IsWindow(opened)) << c.dialog << " is still open";
  if (c.isKey) {
    EXPECT_FALSE(KeyExists(c.made)) << c.dialog;
  } else if (c.made != nullptr) {
    // Command 0 is the Modify case: "new" was typed over the data, and V must still read "old".
    EXPECT_EQ(ValueText(c.made), c.command == 0 ? u"old" : u"") << c.dialog;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, EscapeTest,
    ::testing::Values(EscapeCase{"New Key", IDC_NEW_KEY, IDE_KEY_NAME, u"Made", u"Made", true},
                      EscapeCase{"New String Value", IDC_NEW_STRING, IDE_STRING_NAME, u"S", u"S",
                                 false},
                      EscapeCase{"New Multi Line Value", IDC_NEW_MULTI_STRING, IDE_MULTI_NAME,
                                 u"M", u"M", false},
                      EscapeCase{"New Binary Value", IDC_NEW_BINARY, IDE_BINARY_NAME, u"B", u"B",
                                 false},
                      EscapeCase{"New Dword Value", IDC_NEW_DWORD, IDE_DWORD_NAME, u"D", u"D",
                                 false},
                      EscapeCase{"Modify", 0, IDE_MODIFY_DATA, u"new", u"V", false},
                      EscapeCase{"Find", IDC_FIND, IDE_FIND_TEXT, u"Software", nullptr, false}),
    [](const auto& param) {
      // Test names can't hold blanks, so they are dropped: "New Multi Line Value" becomes
      // NewMultiLineValue.
      std::string name;
      for (const char* c = param.param.dialog; *c != 0; ++c) {
        if (*c != ' ') name += *c;
      }
      return name;
    });

class FindEscapeTest : public AppFixture {};

TEST_F(FindEscapeTest, EscapeMarksTheSearchCancelled) {
  // The key searched for is really there, so a search that ran in spite of Escape would have
  // something to find.
  Seed({{u"HKEY_LOCAL_MACHINE\\Software", nullptr, REG_NONE, nullptr, 0}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software");
  scripted::SetModalHook([](const scripted::ModalWindow& modal) {
    scripted::TypeText(modal.window, IDE_FIND_TEXT, u"Software");
    scripted::PressKeyIn(modal.window, VK_ESCAPE);
  });
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_FIND));
  scripted::ProcessEvents();
  EXPECT_EQ(AppState.FindCancelled, 1);
  EXPECT_EQ(AppState.AnythingFound, 0);
}

}  // namespace
