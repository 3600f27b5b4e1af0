// Inside a group, keys' lists are read by one statement that goes on from
// key to key (ListScan). Whatever order the keys are asked in, each list
// must be the one a fresh query gives, and the statement it leaves open
// must never outlive the group's read or hide a write.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/store/store_test_support.h"
#include "tests/support/registry_fixture.h"

namespace {

struct KeyListing {
  std::vector<std::u16string> subkeys;
  std::vector<std::pair<std::u16string, StoredValue>> values;
  friend bool operator==(const KeyListing&, const KeyListing&) = default;
};

void PrintTo(const KeyListing& listing, std::ostream* out) {
  *out << listing.subkeys.size() << " subkeys, values:";
  for (const auto& [name, value] : listing.values) *out << " " << Utf8(name) << "/" << value.type;
}

// Everything one fresh handle enumerates of the key.
KeyListing ListKey(HKEY root, const std::u16string& path) {
  KeyListing listing;
  ScopedKey key;
  EXPECT_EQ(OpenKey(root, path, &key), ERROR_SUCCESS) << Utf8(path);
  std::vector<WCHAR> name(kMaxValueNameUnits + 1);
  std::vector<BYTE> data(1 << 16);
  for (DWORD index = 0;; ++index) {
    DWORD units = static_cast<DWORD>(name.size());
    const LONG rc = RegEnumKeyExW(key, index, name.data(), &units, nullptr, nullptr, nullptr,
                                  nullptr);
    if (rc != ERROR_SUCCESS) {
      EXPECT_EQ(rc, ERROR_NO_MORE_ITEMS);
      break;
    }
    listing.subkeys.emplace_back(name.data(), units);
  }
  for (DWORD index = 0;; ++index) {
    DWORD units = static_cast<DWORD>(name.size());
    DWORD bytes = static_cast<DWORD>(data.size());
    DWORD type = 0;
    const LONG rc = RegEnumValueW(key, index, name.data(), &units, nullptr, &type, data.data(),
                                  &bytes);
    if (rc != ERROR_SUCCESS) {
      EXPECT_EQ(rc, ERROR_NO_MORE_ITEMS);
      break;
    }
    listing.values.emplace_back(std::u16string(name.data(), units),
                                StoredValue{type, std::vector<BYTE>(data.begin(),
                                                                    data.begin() + bytes)});
  }
  return listing;
}

std::u16string Numbered(const char16_t* prefix, int number) {
  std::u16string name = prefix;
  name += static_cast<char16_t>(u'0' + number / 10);
  name += static_cast<char16_t>(u'0' + number % 10);
  return name;
}

// A tree whose ids follow neither the names nor any walk: its keys are made
// in a shuffled order, and keys of another branch, with runs of values both
// shorter and longer than a scan steps over, are made between them. Some
// keys have no values, some no subkeys.
std::vector<std::u16string> MakeShuffledTree() {
  std::vector<std::u16string> paths;
  for (int top = 0; top < 12; ++top) {
    paths.push_back(u"\\Tree\\" + Numbered(u"Top", top));
    for (int below = 0; below < top % 4; ++below) {
      paths.push_back(paths.back() + u"\\" + Numbered(u"Sub", below));
    }
  }
  std::vector<std::u16string> order = paths;
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  int made = 0;
  for (const std::u16string& path : order) {
    EXPECT_EQ(MakeKey(HKEY_LOCAL_MACHINE, path), ERROR_SUCCESS);
    for (int value = 0; value < made % 5; ++value) {
      EXPECT_EQ(PutValue(HKEY_LOCAL_MACHINE, path, Numbered(u"V", 20 - value),
                         value % 2 == 0 ? DwordValue(static_cast<DWORD>(made * 10 + value))
                                        : SzValue(path)),
                ERROR_SUCCESS);
    }
    const int between = made % 3 == 0 ? 40 : made % 3;
    for (int value = 0; value < between; ++value) {
      EXPECT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Other\\" + Numbered(u"K", made),
                         Numbered(u"W", value), DwordValue(1)),
                ERROR_SUCCESS);
    }
    ++made;
  }
  paths.insert(paths.begin(), u"\\Tree");
  return paths;
}

class ListScanTest : public RegistryTest {};

TEST_F(ListScanTest, ListsReadInAGroupMatchFreshQueriesInEveryOrder) {
  OpenTestRegistry();
  std::vector<std::u16string> paths = MakeShuffledTree();
  std::vector<KeyListing> expected;
  for (const std::u16string& path : paths) expected.push_back(ListKey(HKEY_LOCAL_MACHINE, path));

  std::vector<std::size_t> byName(paths.size());
  for (std::size_t i = 0; i < byName.size(); ++i) byName[i] = i;
  std::sort(byName.begin(), byName.end(), [&](std::size_t a, std::size_t b) {
    return paths[a] < paths[b];
  });
  std::vector<std::size_t> reversed(byName.rbegin(), byName.rend());
  std::vector<std::size_t> shuffled = byName;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(11));
  std::vector<std::size_t> twice;
  for (std::size_t i : byName) twice.insert(twice.end(), {i, i});
  const std::pair<const char*, std::vector<std::size_t>> orders[] = {
      {"names", byName}, {"reversed", reversed}, {"shuffled", shuffled}, {"each twice", twice}};

  for (const auto& [what, order] : orders) {
    SCOPED_TRACE(what);
    RegistryStoreBeginGroup();
    for (const std::size_t i : order) {
      EXPECT_EQ(ListKey(HKEY_LOCAL_MACHINE, paths[i]), expected[i]) << Utf8(paths[i]);
    }
    EXPECT_TRUE(RegistryStoreCommitGroup().saved);
  }
}

TEST_F(ListScanTest, AWriteInTheGroupIsSeenByTheListsReadAfterIt) {
  OpenTestRegistry();
  for (const char16_t* path : {u"\\A", u"\\B", u"\\C"}) {
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, path, u"First", DwordValue(1)), ERROR_SUCCESS);
  }
  RegistryStoreBeginGroup();
  // The scan stands on B's first value once A is read.
  ASSERT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\A"), std::vector<std::u16string>{u"First"});
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\B", u"Second", DwordValue(2)), ERROR_SUCCESS);
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\B\\Child"), ERROR_SUCCESS);
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\B"),
            (std::vector<std::u16string>{u"First", u"Second"}));
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\B"), std::vector<std::u16string>{u"Child"});
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\C"), std::vector<std::u16string>{u"First"});
  EXPECT_TRUE(RegistryStoreCommitGroup().saved);
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\B"),
            (std::vector<std::u16string>{u"First", u"Second"}));
}

TEST_F(ListScanTest, AGroupLeavesNoReadOpenAndSeesOthersCommitsNextTime) {
  TempFolder folder;
  const std::string path = folder.File("registry.db");
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  for (const char16_t* key : {u"\\A", u"\\B"}) {
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, key, u"V", DwordValue(1)), ERROR_SUCCESS);
  }
  RegistryStoreBeginGroup();
  ASSERT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\A"), std::vector<std::u16string>{u"V"});
  EXPECT_TRUE(RegistryStoreCommitGroup().saved);
  // Another program can write at once, and the next group sees what it wrote.
  ASSERT_EQ(TryWriteLock(path), SQLITE_OK);
  ASSERT_EQ(ExecuteOnFile(path, "DELETE FROM registry_values"), SQLITE_OK);
  RegistryStoreBeginGroup();
  EXPECT_TRUE(ValueNames(HKEY_LOCAL_MACHINE, u"\\B").empty());
  EXPECT_TRUE(ValueNames(HKEY_LOCAL_MACHINE, u"\\A").empty());
  EXPECT_TRUE(RegistryStoreCommitGroup().saved);
}

}  // namespace
