// Seed entries: how each type is written, and malformed entries refused.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "resources/resources.h"
#include "tests/store/store_test_support.h"
#include "tests/support/registry_fixture.h"

namespace {

// Runs on the registry fixture with no additions. The tests call OpenTestRegistry themselves, so a
// loop over cases can open it again for each one.
class StoreSeed : public RegistryTest {};

// Seeds one entry at a time and compares the type and raw bytes read back. Strings are expected as
// little-endian UTF-16 with a two-byte terminator, so u"ab" becomes six bytes, and a null string
// gives the same bytes as an empty one.
TEST_F(StoreSeed, EachTypeIsWrittenAsDocumented) {
  struct Case {
    const char* what;
    RegistrySeed entry;
    StoredValue expected;
  };
  // In a multi-string the newline separates the parts: u"a\nbc" is stored as a, NUL, b, c, NUL,
  // NUL, twelve bytes in all, while an empty one is a single NUL. A DWORD comes from the number
  // and ignores the text, lowest byte first. REG_BINARY and unlisted types such as 11 are read as
  // hex.
  const std::vector<Case> cases = {
      {"string",
       {u"HKEY_LOCAL_MACHINE\\S", u"V", REG_SZ, u"ab", 0},
       {REG_SZ, {'a', 0, 'b', 0, 0, 0}}},
      {"empty string", {u"HKEY_LOCAL_MACHINE\\S", u"V", REG_SZ, u"", 0}, {REG_SZ, {0, 0}}},
      {"null string", {u"HKEY_LOCAL_MACHINE\\S", u"V", REG_SZ, nullptr, 0}, {REG_SZ, {0, 0}}},
      {"expandable string",
       {u"HKEY_LOCAL_MACHINE\\S", u"V", REG_EXPAND_SZ, u"%x", 0},
       {REG_EXPAND_SZ, {'%', 0, 'x', 0, 0, 0}}},
      {"multi-string",
       {u"HKEY_LOCAL_MACHINE\\S", u"V", REG_MULTI_SZ, u"a\nbc", 0},
       {REG_MULTI_SZ, {'a', 0, 0, 0, 'b', 0, 'c', 0, 0, 0, 0, 0}}},
      {"empty multi-string",
       {u"HKEY_LOCAL_MACHINE\\S", u"V", REG_MULTI_SZ, u"", 0},
       {REG_MULTI_SZ, {0, 0}}},
      {"dword",
       {u"HKEY_LOCAL_MACHINE\\S", u"V", REG_DWORD, u"ignored", 0x12345678},
       {REG_DWORD, {0x78, 0x56, 0x34, 0x12}}},
      {"binary with blanks",
       {u"HKEY_LOCAL_MACHINE\\S", u"V", REG_BINARY, u" 00 fF\t1a  2B ", 0},
       {REG_BINARY, {0x00, 0xFF, 0x1A, 0x2B}}},
      {"binary without blanks",
       {u"HKEY_LOCAL_MACHINE\\S", u"V", REG_BINARY, u"0a0B0c", 0},
       {REG_BINARY, {0x0A, 0x0B, 0x0C}}},
      {"empty binary", {u"HKEY_LOCAL_MACHINE\\S", u"V", REG_BINARY, u"", 0}, {REG_BINARY, {}}},
      {"other type as hex", {u"HKEY_LOCAL_MACHINE\\S", u"V", 11, u"01 02", 0}, {11, {1, 2}}},
      {"unnamed value", {u"HKEY_LOCAL_MACHINE\\S", u"", REG_DWORD, nullptr, 1}, DwordValue(1)},
      {"value on a root", {u"HKEY_LOCAL_MACHINE", u"V", REG_DWORD, nullptr, 2}, DwordValue(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenTestRegistry();
    ASSERT_TRUE(RegistryStoreSeed(&c.entry, 1));
    const std::u16string key(c.entry.key);
    // Cuts off the 18 units of the root's name, leaving "\\S", or an empty path for the value on
    // the root itself. Each case must therefore name a key under HKEY_LOCAL_MACHINE.
    const std::u16string path = key.substr(std::u16string(u"HKEY_LOCAL_MACHINE").size());
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, path, c.entry.name), c.expected);
  }
}

// A null value name asks for the key alone. One entry is enough for a nested path: the keys above
// Parms have no entries of their own.
TEST_F(StoreSeed, KeysWithoutValuesAndEveryRoot) {
  const RegistrySeed seed[] = {
      {u"HKEY_CLASSES_ROOT\\.txt", nullptr, 0, nullptr, 0},
      {u"HKEY_CURRENT_USER\\Settings", nullptr, 0, nullptr, 0},
      {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Parms", nullptr, 0, nullptr, 0},
      {u"HKEY_USERS\\.Default", nullptr, 0, nullptr, 0},
  };
  OpenTestRegistry();
  ASSERT_TRUE(RegistryStoreSeed(seed, 4));
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, u"\\.txt"));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"\\Settings"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip\\Parms"));
  EXPECT_TRUE(KeyExists(HKEY_USERS, u"\\.Default"));
  // A null name must not be taken for the unnamed value, which is spelled u"" in a seed entry.
  EXPECT_TRUE(ValueNames(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip\\Parms").empty());
}

// A seed is all or nothing: one bad entry makes the call fail and keeps the good entry beside it
// out of the registry too.
TEST_F(StoreSeed, AMalformedEntryIsRefusedAndNothingIsWritten) {
  struct Case {
    const char* what;
    RegistrySeed entry;
  };
  // Root names must match exactly, case included, and no path component may be empty. In hex data
  // blanks may stand between bytes but not inside one: "01 2" ends with half a byte, and "0 1"
  // splits one.
  const std::vector<Case> cases = {
      {"unknown root", {u"HKEY_LOCAL_MACHINES\\X", nullptr, 0, nullptr, 0}},
      {"root in another case", {u"hkey_local_machine\\X", nullptr, 0, nullptr, 0}},
      {"no key", {nullptr, nullptr, 0, nullptr, 0}},
      {"trailing backslash", {u"HKEY_LOCAL_MACHINE\\X\\", nullptr, 0, nullptr, 0}},
      {"root with a backslash only", {u"HKEY_LOCAL_MACHINE\\", nullptr, 0, nullptr, 0}},
      {"doubled backslash", {u"HKEY_LOCAL_MACHINE\\X\\\\Y", nullptr, 0, nullptr, 0}},
      {"odd hex digit", {u"HKEY_LOCAL_MACHINE\\X", u"V", REG_BINARY, u"01 2", 0}},
      {"blank inside a byte", {u"HKEY_LOCAL_MACHINE\\X", u"V", REG_BINARY, u"0 1", 0}},
      {"not hex", {u"HKEY_LOCAL_MACHINE\\X", u"V", REG_BINARY, u"0g", 0}},
      {"hex prefix", {u"HKEY_LOCAL_MACHINE\\X", u"V", REG_BINARY, u"0x01", 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenTestRegistry();
    // The good entry comes first, so a seed that wrote entries as it went would leave the key Good
    // behind and fail the check below.
    const RegistrySeed entries[] = {{u"HKEY_LOCAL_MACHINE\\Good", u"V", REG_DWORD, nullptr, 1},
                                    c.entry};
    EXPECT_FALSE(RegistryStoreSeed(entries, 2));
    EXPECT_TRUE(SubkeyNames(HKEY_LOCAL_MACHINE, u"").empty());
  }
}

// A null table counts as nothing to seed, even with a count of 3, and succeeds. Once the store is
// closed, even a well-formed entry is refused.
TEST_F(StoreSeed, NothingToSeedIsFine) {
  OpenTestRegistry();
  EXPECT_TRUE(RegistryStoreSeed(nullptr, 0));
  EXPECT_TRUE(RegistryStoreSeed(nullptr, 3));
  RegistryStoreClose();
  const RegistrySeed entry = {u"HKEY_LOCAL_MACHINE\\X", nullptr, 0, nullptr, 0};
  EXPECT_FALSE(RegistryStoreSeed(&entry, 1));  // no store open
}

// Walks a root depth-first, counting keys, values and the types met.
void Tally(HKEY parent, const std::u16string& path, int* keys, int* values,
           std::set<DWORD>* types) {
  // The key counts itself before its subkeys are visited, so a root without subkeys still tallies
  // 1. A failed ASSERT_EQ below leaves only this call; the callers go on with their own loops.
  ++*keys;
  ScopedKey key;
  ASSERT_EQ(OpenKey(parent, path, &key), ERROR_SUCCESS);
  for (DWORD i = 0;; ++i) {
    WCHAR name[260];
    // The call takes the buffer's size in units and overwrites it with the name's length, so it
    // has to be set again on each turn.
    DWORD units = 260;
    DWORD type = 0;
    // Any result but success ends the loop, so an error stops the count just as the end of the
    // list does.
    if (RegEnumValueW(key, i, name, &units, nullptr, &type, nullptr, nullptr) != 0) break;
    ++*values;
    types->insert(type);
  }
  for (DWORD i = 0;; ++i) {
    WCHAR name[260];
    DWORD units = 260;
    if (RegEnumKeyExW(key, i, name, &units, nullptr, nullptr, nullptr, nullptr) != 0) break;
    // The subkey is opened relative to this key, by its bare name without a leading backslash.
    // This key's handle stays open during the recursion, so one handle is held for each level of
    // depth.
    Tally(key, std::u16string(name, units), keys, values, types);
  }
}

TEST_F(StoreSeed, TheDefaultRegistryIsAPlausibleDevice) {
  ASSERT_EQ(RegistryStoreOpen(":memory:", DefaultRegistry, DefaultRegistrySize).status,
            StoreOpenStatus::Ok);
  int keys = 0;
  int values = 0;
  std::set<DWORD> types;
  for (const HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS}) {
    // Keys are counted afresh for each root so that each can be checked alone, while values and
    // types add up over all four.
    int rootKeys = 0;
    Tally(root, u"", &rootKeys, &values, &types);
    // The root itself accounts for 1, so more than 1 means at least one subkey.
    EXPECT_GT(rootKeys, 1) << "every root has keys";
    keys += rootKeys;
  }
  EXPECT_GE(keys, 150);
  EXPECT_GE(values, 200);
  // Equality works both ways: each of the five types must occur in the default registry, and no
  // other may.
  EXPECT_EQ(types, (std::set<DWORD>{REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ}));
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, u"\\regfile\\Shell\\Open\\Command"));
  EXPECT_TRUE(ReadValue(HKEY_LOCAL_MACHINE, u"\\Ident", u"Name").has_value());
}

}  // namespace
