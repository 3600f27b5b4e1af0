// Names with punctuation, SQL's special characters and any UTF-16 round-trip
// unchanged, as key names and as value names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/store/store_test_support.h"
#include "tests/support/registry_fixture.h"

namespace {

// Writes difficult names and raw data through the registry calls and compares what comes back
// exactly, code unit by code unit or byte by byte. The key test and the value test draw on one
// shared list; the first compares it sorted, while the second depends on its order. Utf8 serves
// only to label failures, so names that have no valid UTF-8 form are still compared as UTF-16.
class StoreNames : public RegistryTest {};

const std::vector<std::u16string>& AwkwardNames() {
  static const std::vector<std::u16string> names = {
      u"it's",
      u"say \"hi\"",
      u"100%",
      u"%",
      u"a_c",
      u"_",
      u"x'; DROP TABLE registry_keys; --",
      u"semi;colon",
      u"/* comment */",
      u"tab\there",
      std::u16string(u"\u0001\u001F\u007F"),
      u"  spaces  ",
      u"\u4E2D\u6587\u540D\u79F0",  // CJK
      u"\u05E9\u05DC\u05D5\u05DD",  // right-to-left
      u"\U0001F41D bee",            // a surrogate pair
      std::u16string(1, char16_t(0xD800)) + u"high alone",
      u"low alone" + std::u16string(1, char16_t(0xDC00)),
      std::u16string(1, char16_t(0xDC00)) + std::u16string(1, char16_t(0xD800)),  // reversed
      u"\uFEFF\uFFFE\uFFFF",
      u"e\u0301",  // combining accent
  };
  return names;
}

TEST_F(StoreNames, KeyNamesRoundTripUnchanged) {
  OpenTestRegistry();
  for (const std::u16string& name : AwkwardNames()) {
    SCOPED_TRACE(Utf8(name));
    ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Names\\" + name), ERROR_SUCCESS);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Names\\" + name));
  }
  std::vector<std::u16string> listed = SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Names");
  std::vector<std::u16string> expected = AwkwardNames();
  // Sorting both sides leaves the order of keys out of this check; a missing, merged or altered
  // name still makes the lists differ.
  std::sort(listed.begin(), listed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
}

TEST_F(StoreNames, ValueNamesRoundTripUnchanged) {
  OpenTestRegistry();
  DWORD number = 0;
  for (const std::u16string& name : AwkwardNames()) {
    SCOPED_TRACE(Utf8(name));
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Values", name, DwordValue(++number)), 0);
  }
  // Not sorted: values must be listed in the order in which they were added.
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Values"), AwkwardNames());
  // Starting again from 0 gives each name the number it was stored with, 1 to 20, so two names
  // mixed up would show a wrong number.
  number = 0;
  for (const std::u16string& name : AwkwardNames()) {
    SCOPED_TRACE(Utf8(name));
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Values", name), DwordValue(++number));
  }
}

TEST_F(StoreNames, PatternCharactersMatchOnlyThemselves) {
  OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\P\\abc", u"abc", REG_DWORD, nullptr, 1}});
  // In an SQL LIKE pattern _ stands for any one character and % for any run of them, so a lookup
  // by pattern would find abc here.
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\P\\a_c"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\P\\a%"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\P\\*"));
  EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, u"\\P\\abc", u"a_c").has_value());
  EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, u"\\P\\abc", u"%").has_value());
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\P\\a_c"), ERROR_SUCCESS);
  // Two entries show that making a_c did not just open abc. It is listed first though made last,
  // as _ (0x5F) comes before b (0x62).
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\P"), (std::vector<std::u16string>{u"a_c", u"abc"}));
}

TEST_F(StoreNames, DataRoundTripsByteForByte) {
  OpenTestRegistry();
  std::vector<BYTE> every(512);
  // The cast wraps at 256, so the 512 bytes hold each byte value twice, zero included.
  for (std::size_t i = 0; i < every.size(); ++i) every[i] = static_cast<BYTE>(i);
  const StoredValue values[] = {{REG_BINARY, every},
                                {REG_SZ, {0, 0, 0, 0}},
                                {REG_SZ, TextBytes(u"x'; DROP TABLE registry_values; --")},
                                {REG_MULTI_SZ, {0x3D, 0xD8, 0x1D, 0xDC, 0, 0, 0, 0}}};
  for (const StoredValue& value : values) {
    // The same value is overwritten each time with another length or type, from 512 bytes down to
    // 4 for instance, so remains of the previous data would show.
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Data", u"V", value), ERROR_SUCCESS);
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Data", u"V"), value);
  }
}

}  // namespace
