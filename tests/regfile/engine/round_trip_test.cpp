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
  static const std::u16string longText(4000, u'L');
  static const std::u16string longData = HexOf(3000);
  static const std::u16string unnamedData = HexOf(60);
  static const std::u16string deep = [] {
    std::u16string path = u"HKEY_LOCAL_MACHINE\\Deep";
    for (int i = 0; i < 60; ++i) path.append(u"\\d");
    return path;
  }();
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

  OpenTestRegistry({});
  const ImportOutcome outcome = ImportText(first);
  EXPECT_EQ(outcome.status, ImportStatus::Ok);
  EXPECT_EQ(outcome.skipped, 0);
  EXPECT_EQ(ExportAllText(), first);

  const std::u16string zenvek = u"\\Software\\Zenvek";
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, zenvek, u"Dword"), DwordValue(0xdeadbeef));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, zenvek, u"Other"),
            (StoredValue{11, {1, 2, 3, 4, 5, 6, 7, 8}}));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, zenvek, u"LongText"), SzValue(std::u16string(4000, u'L')));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, zenvek, u"LongData")->data.size(), 3000u);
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
  const std::string text = ExportText(u"HKEY_USERS", u"\\K");
  OpenTestRegistry({});
  ASSERT_EQ(ImportText(text).status, ImportStatus::Ok);
  std::vector<BYTE> multi = TextBytes(u"one");
  multi.resize(256, 0);
  EXPECT_EQ(ReadValue(HKEY_USERS, u"\\K", u"Multi"), (StoredValue{REG_MULTI_SZ, multi}));
  std::vector<BYTE> wide = TextBytes(u"A?");
  wide.resize(256, 0);
  EXPECT_EQ(ReadValue(HKEY_USERS, u"\\K", u"Wide"), (StoredValue{REG_SZ, wide}));
}

}  // namespace
