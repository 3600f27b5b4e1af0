// The conversions of hexadecimal text typed into the DWORD and binary data
// fields, with the warning for a unit that is no digit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ui/hex_text.h"
#include "platform/dialogs.h"
#include "platform/testing.h"
#include "tests/support/shell_fixture.h"

namespace {

class HexTextTest : public shell_test::ShellTest {
 protected:
  // Each message box is recorded as caption, colon and text, then answered with OK so that the
  // conversion can return. Tests judge the warning by this list.
  void SetUp() override {
    scripted::SetModalHook([this](const scripted::ModalWindow& modal) {
      warnings.push_back(modal.caption + u": " + modal.text);
      scripted::AnswerMessageBox(modal.window, IDOK);
    });
  }
  std::vector<std::u16string> warnings;
};

const std::u16string kWarning = u"Warning!: The input should be 0 to 9, or a(A)to f(F)!";

// number counts only when valid is true; the refused rows carry a 0 that is not compared.
struct NumberCase {
  std::u16string text;
  bool valid;
  DWORD number;
};

class HexToNumberTest : public HexTextTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(HexToNumberTest, ConvertsOrWarns) {
  const NumberCase& c = GetParam();
  // A marker no valid row expects, so a write on the failure path shows up.
  DWORD number = 0xDEADBEEF;
  EXPECT_EQ(HexToNumber(c.text.c_str(), nullptr, &number), c.valid ? 1 : 0);
  if (c.valid) {
    EXPECT_EQ(number, c.number);
    EXPECT_TRUE(warnings.empty());
  } else {
    EXPECT_EQ(number, 0xDEADBEEFu) << "written on failure";
    EXPECT_EQ(warnings, std::vector<std::u16string>{kWarning});
  }
}

// Empty text converts to 0. Nine digits are accepted and the last eight kept, so 123456789 gives
// 0x23456789. A prefix, a sign, a leading space and a digit outside ASCII each count as a unit
// that is no digit.
INSTANTIATE_TEST_SUITE_P(Cases, HexToNumberTest,
                         ::testing::Values(NumberCase{u"", true, 0}, NumberCase{u"0", true, 0},
                                           NumberCase{u"1a", true, 26}, NumberCase{u"1A", true, 26},
                                           NumberCase{u"aBcDeF", true, 0xABCDEF},
                                           NumberCase{u"FFFFFFFF", true, 0xFFFFFFFFu},
                                           NumberCase{u"123456789", true, 0x23456789u},
                                           NumberCase{u"0x1", false, 0}, NumberCase{u"1g", false, 0},
                                           NumberCase{u" 1", false, 0}, NumberCase{u"-1", false, 0},
                                           NumberCase{u"\u0661", false, 0}));

// For a refused text bytes is empty, and the test compares it in both cases.
struct BytesCase {
  std::u16string text;
  bool valid;
  std::vector<BYTE> bytes;
};

class HexFieldToBytesTest : public HexTextTest, public ::testing::WithParamInterface<BytesCase> {};

TEST_P(HexFieldToBytesTest, ConvertsOrWarnsWithNoBytesLeft) {
  const BytesCase& c = GetParam();
  // Starts with two bytes so that leftovers are noticed. Success must replace them and failure
  // must clear them, unlike HexToNumber, which leaves its output alone.
  std::vector<BYTE> bytes = {9, 9};
  EXPECT_EQ(HexFieldToBytes(c.text.c_str(), nullptr, &bytes), c.valid ? 1 : 0);
  EXPECT_EQ(bytes, c.bytes);
  EXPECT_EQ(warnings.size(), c.valid ? 0u : 1u);
}

// Digits pair from the left and a last lone digit is a byte of its own: ABC gives AB, 171, and C,
// 12. In 12g the first pair is valid, yet no byte may remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, HexFieldToBytesTest,
    ::testing::Values(BytesCase{u"", true, {}}, BytesCase{u"01ab00", true, {1, 171, 0}},
                      BytesCase{u"ABC", true, {171, 12}}, BytesCase{u"f", true, {15}},
                      BytesCase{u"0a0B", true, {10, 11}}, BytesCase{u"12 34", false, {}},
                      BytesCase{u"1", true, {1}}, BytesCase{u"12g", false, {}},
                      BytesCase{u"g", false, {}}));

}  // namespace
