// Export, then import into an empty registry: the same keys, and the same
// values wherever the format holds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry.h"
#include "regfile/engine/reg_import.h"
#include "tests/regfile/engine/regfile_test_support.h"
#include "tests/support/registry_fixture.h"

namespace {

class RoundTrip : public RegistryTest {};

// Gives count bytes as two lowercase hex digits each. Byte i is (i * 37 + 11) & 0xFF, so the bytes
// run 11, 48, 85 and the text starts with 0b3055. As 37 is odd, all 256 byte values come up before
// the pattern repeats, so lost or swapped bytes show in a comparison.
std::u16string HexOf(int count) {
  static const char16_t digits[] = u"0123456789abcdef";
  std::u16string text;
  for (int i = 0; i < count; ++i) {
    const int b = (i * 37 + 11) & 0xFF;
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

// Every type, names and texts with the format's special characters, a long
// text, long data, a deep path.
std::vector<RegistrySeed> Everything() {
  // These are static because the rows below take c_str() pointers into them, and the vector is
  // used after this function has returned. Plain locals would leave those pointers dangling.
  static const std::u16string longText(4000, u'L');
  static const std::u16string longData = HexOf(3000);
  static const std::u16string unnamedData = HexOf(60);
  // Deep and 60 one-letter keys make 61 levels below the root, with a value on the last one only.
  static const std::u16string deep = [] {
    std::u16string path = u"HKEY_LOCAL_MACHINE\\Deep";
    for (int i = 0; i < 60; ++i) path.append(u"\\d");
    return path;
  }();
  // A null value name makes a key without values. An empty name is the key's unnamed value, which
  // must stay apart from the value whose name is the character @, so Zenvek holds both.
  return {
      {u"HKEY_CLASSES_ROOT\\.reg", u"", REG_SZ, u"regfile", 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"Sz", REG_SZ, u"Hello, world", 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"Expand", REG_EXPAND_SZ, u"%TEMP%\\x", 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"Multi", REG_MULTI_SZ, u"only", 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"Dword", REG_DWORD, nullptr, 0xdeadbeef},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"Binary", REG_BINARY, u"00ff10", 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"Empty", REG_BINARY, u"", 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"Other", 11, u"0102030405060708", 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"None", REG_NONE, u"", 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"LongText", REG_SZ, longText.c_str(), 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"LongData", REG_BINARY, longData.c_str(), 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"Brackets", REG_SZ, u"C:\\[Programs] [::1]", 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"Colon", REG_SZ, u"a:b: c", 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"say \"hi\"", REG_SZ, u"\"quoted\"", 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"a=b", REG_DWORD, nullptr, 7},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"@", REG_SZ, u"at", 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"", REG_BINARY, unnamedData.c_str(), 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"Latin", REG_SZ, u"caf\u00e9 \u00ff", 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"Spaces", REG_SZ, u"  padded  ", 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"EmptyText", REG_SZ, u"", 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek\\Odd]Name", u"V", REG_SZ, u"v", 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek\\Empty key", nullptr, REG_NONE, nullptr, 0},
      {u"HKEY_USERS\\Default", u"X", REG_DWORD, nullptr, 0},
      {deep.c_str(), u"Bottom", REG_SZ, u"b", 0},
  };
}

TEST_F(RoundTrip, EveryTypeComesBackTheSame) {
  const std::vector<RegistrySeed> seed = Everything();
  ASSERT_EQ(RegistryStoreOpen(":memory:", nullptr, 0).status, StoreOpenStatus::Ok);
  ASSERT_TRUE(RegistryStoreSeed(seed.data(), seed.size()));
  const std::string first = ExportAllText();

  // Starts again from an empty registry, so whatever is read from here on can only have come from
  // the import.
  OpenTestRegistry({});
  const ImportOutcome outcome = ImportText(first);
  EXPECT_EQ(outcome.status, ImportStatus::Ok);
  EXPECT_EQ(outcome.skipped, 0);
  // Equal exports show that nothing was lost between the two texts, but not what the first export
  // itself may have dropped. The reads below therefore compare with the seeded data directly.
  EXPECT_EQ(ExportAllText(), first);

  const std::u16string zenvek = u"\\Software\\Zenvek";
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, zenvek, u"Dword"), DwordValue(0xdeadbeef));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, zenvek, u"Other"),
            (StoredValue{11, {1, 2, 3, 4, 5, 6, 7, 8}}));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, zenvek, u"LongText"), SzValue(std::u16string(4000, u'L')));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, zenvek, u"LongData")->data.size(), 3000u);
  // One for each seeded value of Zenvek itself, the unnamed one and @ included. Two names that
  // fell together in the text would lower the count.
  EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, zenvek).size(), 19u);
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"\\Software\\Zenvek\\Empty key"));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"\\Software\\Zenvek\\Odd]Name"));
}

TEST_F(RoundTrip, WhatTheFormatCannotHold) {
  // Only a multi-string's first string, and each unit's low byte.
  OpenTestRegistry({
      {u"HKEY_USERS\\K", u"Multi", REG_MULTI_SZ, u"one\ntwo", 0},
      {u"HKEY_USERS\\K", u"Wide", REG_SZ, u"\u0141\u0100", 0},
  });
  // The text has to be taken before the next line puts an empty registry in place of this one.
  const std::string text = ExportText(u"HKEY_USERS", u"\\K");
  OpenTestRegistry({});
  ASSERT_EQ(ImportText(text).status, ImportStatus::Ok);
  std::vector<BYTE> multi = TextBytes(u"one");
  // A short text comes back as 256 bytes, the rest filled with zeros, so the expected data is
  // padded to that size. The second string is gone.
  multi.resize(256, 0);
  EXPECT_EQ(ReadValue(HKEY_USERS, u"\\K", u"Multi"), (StoredValue{REG_MULTI_SZ, multi}));
  // U+0141 has the low byte 0x41, which is A. The low byte of U+0100 is zero, and a question mark
  // stands in for it.
  std::vector<BYTE> wide = TextBytes(u"A?");
  wide.resize(256, 0);
  EXPECT_EQ(ReadValue(HKEY_USERS, u"\\K", u"Wide"), (StoredValue{REG_SZ, wide}));
}

// A key name unit whose low byte is a backslash (U+305C, U+015C) is no
// separator: the key comes back as one key, also at the end of a path,
// under the name the format can hold ('?' for that unit).
TEST_F(RoundTrip, AUnitWithABackslashLowByteDoesNotSplitTheKey) {
  OpenTestRegistry({
      {u"HKEY_CURRENT_USER\\App\u305cdata", u"V", REG_SZ, u"inner", 0},
      {u"HKEY_CURRENT_USER\\Tail\u015c", u"W", REG_DWORD, nullptr, 9},
      {u"HKEY_CURRENT_USER\\Values", u"name\u305cpart", REG_SZ, u"text\u305c", 0},
  });
  // An empty key path exports everything below the root, so one text holds all three keys.
  const std::string text = ExportText(u"HKEY_CURRENT_USER", u"");
  // The line breaks around the brackets make this match a whole header line, not a part of a
  // longer one.
  EXPECT_NE(text.find("\n[HKEY_CURRENT_USER\\App?data]\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n[HKEY_CURRENT_USER\\Tail?]\n"), std::string::npos) << text;

  OpenTestRegistry({});
  const ImportOutcome outcome = ImportText(text);
  ASSERT_EQ(outcome.status, ImportStatus::Ok);
  EXPECT_EQ(outcome.skipped, 0);
  EXPECT_EQ(SubkeyNames(HKEY_CURRENT_USER, u""),
            (std::vector<std::u16string>{u"App?data", u"Tail?", u"Values"}));
  // Had the unit been taken for a separator, a key named data would be found here.
  EXPECT_TRUE(SubkeyNames(HKEY_CURRENT_USER, u"\\App?data").empty());
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\App?data", u"V")->type, DWORD{REG_SZ});
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Tail?", u"W"), DwordValue(9));
  // In a value's name and text a backslash separates nothing: the unit's
  // low byte is kept there, as every other unit's is.
  EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, u"\\Values"),
            std::vector<std::u16string>{u"name\\part"});
  std::vector<BYTE> data = TextBytes(u"text\\");
  data.resize(256, 0);
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Values", u"name\\part"),
            (StoredValue{REG_SZ, data}));
}

// A REG_DWORD whose data is not four bytes keeps every byte, and its size.
TEST_F(RoundTrip, ADwordOfAnotherSizeComesBackWhole) {
  OpenTestRegistry({});
  // PutValue takes raw bytes, so a REG_DWORD can be stored with a size other than four.
  const StoredValue eight{REG_DWORD, {1, 2, 3, 4, 5, 6, 7, 8}};
  const StoredValue two{REG_DWORD, {0xAB, 0xCD}};
  const StoredValue none{REG_DWORD, {}};
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\K", u"Eight", eight), ERROR_SUCCESS);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\K", u"Two", two), ERROR_SUCCESS);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\K", u"None", none), ERROR_SUCCESS);
  // Little-endian, this is 01 02 03 04, the same as the first four bytes of Eight. The two values
  // differ in size alone, so an import that cut Eight to four bytes would be noticed.
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\K", u"Four", DwordValue(0x04030201)),
            ERROR_SUCCESS);
  const std::string text = ExportText(u"HKEY_LOCAL_MACHINE", u"\\K");

  OpenTestRegistry({});
  const ImportOutcome outcome = ImportText(text);
  ASSERT_EQ(outcome.status, ImportStatus::Ok);
  EXPECT_EQ(outcome.skipped, 0);
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\K", u"Eight"), eight);
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\K", u"Two"), two);
  // ReadValue gives an optional, so this asks for a value that exists with no data; a missing
  // value would not compare equal.
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\K", u"None"), none);
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\K", u"Four"), DwordValue(0x04030201));
}

}  // namespace
