// Every field of the New dialogs holds at most the 255 units its buffer
// keeps: typing stops there, so what is stored is exactly what the field
// shows. (Modify's field holds as much as the registry keeps for a string:
// modify_test.cpp.)
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/ui/app_state.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "resources/resource_ids.h"
#include "tests/edit/edit_fixture.h"

namespace {

constexpr std::size_t kFieldUnits = 255;
const std::u16string kKey = u"\\Software";

// count units of text repeated.
std::u16string Repeat(const std::u16string& text, std::size_t count) {
  std::u16string result;
  while (result.size() < count) result += text;
  result.resize(count);
  return result;
}

// The bytes of hexadecimal text as the dialogs read it: pairs of digits,
// a last lone digit a byte of its own.
std::vector<BYTE> HexBytes(const std::u16string& text) {
  auto digit = [](char16_t unit) {
    return unit <= u'9' ? unit - u'0' : (unit | 0x20) - u'a' + 10;
  };
  std::vector<BYTE> bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = digit(text[i]);
    bytes.push_back(static_cast<BYTE>(i + 1 < text.size() ? high * 16 + digit(text[i + 1]) : high));
  }
  return bytes;
}

struct LimitCase {
  const char* label;
  int command;  // 0: Modify, by a double tap on the value V
  int field;
  std::u16string typed;  // past the limit
  // The other fields, filled with short text.
  std::vector<std::pair<int, std::u16string>> others;
  // Checks the registry against what the field showed.
  std::function<void(const std::u16string& shown)> check;
};

class FieldLimitTest : public EditFixture, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(FieldLimitTest, TypingStopsWhereTheBufferEndsAndTheStoreGetsWhatWasShown) {
  const LimitCase& c = GetParam();
  Seed({{u"HKEY_LOCAL_MACHINE\\Software", u"V", REG_SZ, u"old", 0}});
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software");

  std::u16string shown;
  int limit = 0;
  BeforePress([&](HWND dialog) {
    shown = scripted::ControlText(dialog, c.field);
    limit = static_cast<int>(SendDlgItemMessageW(dialog, c.field, EM_GETLIMITTEXT, 0, 0));
  });
  DialogAction action{c.others, c.command == 0 ? Press::OkButton : Press::Done, false};
  action.fields.emplace_back(c.field, c.typed);
  if (c.command == 0) {
    ActOnDialogs(action);
    scripted::DoubleTapListRow(List(), ListRowOf(u"V"));
  } else {
    RunCommand(c.command, action);
  }

  EXPECT_EQ(DialogsOpened(), 1);
  EXPECT_EQ(limit, static_cast<int>(kFieldUnits));
  ASSERT_LE(shown.size(), kFieldUnits);
  EXPECT_GE(shown.size(), kFieldUnits - 1) << "a line break takes two units";
  EXPECT_EQ(shown, c.typed.substr(0, shown.size()));
  c.check(shown);
}

std::optional<StoredValue> Stored(const std::u16string& name) {
  return ReadValue(HKEY_LOCAL_MACHINE, kKey, name);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldLimitTest,
    ::testing::Values(
        LimitCase{"KeyName", IDC_NEW_KEY, IDE_KEY_NAME, Repeat(u"k", 300), {},
                  [](const std::u16string&) {
                    // 255 units below Software is too long a path: refused,
                    // and no key of a cut name either.
                    EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, kKey), std::vector<std::u16string>{});
                  }},
        LimitCase{"StringName", IDC_NEW_STRING, IDE_STRING_NAME, Repeat(u"n", 300),
                  {{IDE_STRING_DATA, u"d"}},
                  [](const std::u16string& shown) {
                    EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, kKey),
                              (std::vector<std::u16string>{u"V", shown}));
                    EXPECT_EQ(Stored(shown), Value(REG_SZ, PaddedText(u"d", 512)));
                  }},
        LimitCase{"StringData", IDC_NEW_STRING, IDE_STRING_DATA, Repeat(u"abc", 300),
                  {{IDE_STRING_NAME, u"S"}},
                  [](const std::u16string& shown) {
                    EXPECT_EQ(Stored(u"S"), Value(REG_SZ, PaddedText(shown, 512)));
                  }},
        LimitCase{"MultiLineData", IDC_NEW_MULTI_STRING, IDE_MULTI_DATA, Repeat(u"ab\r\n", 300),
                  {{IDE_MULTI_NAME, u"M"}},
                  [](const std::u16string& shown) {
                    // The break that did not fit is dropped whole.
                    EXPECT_EQ(shown.size(), kFieldUnits - 1);
                    EXPECT_EQ(Stored(u"M"), Value(REG_MULTI_SZ, PaddedText(shown, 512)));
                  }},
        LimitCase{"BinaryName", IDC_NEW_BINARY, IDE_BINARY_NAME, Repeat(u"b", 300),
                  {{IDE_BINARY_DATA, u"01"}},
                  [](const std::u16string& shown) {
                    EXPECT_EQ(Stored(shown), Value(REG_BINARY, {1}));
                  }},
        LimitCase{"BinaryData", IDC_NEW_BINARY, IDE_BINARY_DATA, Repeat(u"0123456789abcdef", 258),
                  {{IDE_BINARY_NAME, u"B"}},
                  [](const std::u16string& shown) {
                    EXPECT_EQ(Stored(u"B"), Value(REG_BINARY, HexBytes(shown)));
                  }},
        LimitCase{"DwordData", IDC_NEW_DWORD, IDE_DWORD_DATA, Repeat(u"123456789", 300),
                  {{IDE_DWORD_NAME, u"D"}},
                  [](const std::u16string& shown) {
                    // Only the last eight digits count: those the field shows.
                    EXPECT_EQ(shown.substr(shown.size() - 8), u"56789123");
                    EXPECT_EQ(Stored(u"D"), DwordValue(0x56789123));
                  }}),
    CaseLabel());

}  // namespace
