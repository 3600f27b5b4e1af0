// Enumeration order, stability, sizes, ERROR_MORE_DATA and the key summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/case_fold.h"
#include "tests/store/store_test_support.h"
#include "tests/support/registry_fixture.h"

namespace {

class StoreEnumeration : public RegistryTest {};

// Buffers are filled with these before a call, so that a unit or byte the call writes without
// leave shows up afterwards.
constexpr WCHAR kUntouchedUnit = 0xAAAA;
constexpr BYTE kUntouchedByte = 0xEE;

TEST_F(StoreEnumeration, SubkeysComeInCaseInsensitiveNameOrder) {
  OpenTestRegistry();
  // Created out of order and in mixed case. A plain comparison of code units would put ALPHA2
  // first and alpha after Beta. Ignoring case, alpha comes first as the shorter name, then the
  // ones ending in 1 and 2.
  const std::vector<std::u16string> created = {u"gamma", u"Beta", u"alpha", u"ALPHA2", u"Alpha1"};
  for (const auto& name : created) ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\T\\" + name), 0);
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\T"),
            (std::vector<std::u16string>{u"alpha", u"Alpha1", u"ALPHA2", u"Beta", u"gamma"}));
}

TEST_F(StoreEnumeration, SubkeyOrderIsTheFoldedComparisonTheTreeSortsBy) {
  OpenTestRegistry();
  // The signs [ and _ lie between the upper and lower case letters in ASCII, so their place
  // depends on which way letters are folded. The expected order is therefore computed with
  // CompareFolded and not written out by hand.
  std::vector<std::u16string> names = {u"b",      u"A",      u"_x",      u"Zeta",   u"10",
                                       u"9",      u"\u00C4", u"\u00E4b", u"a b",    u"[",
                                       u"\u0416", u"\u03A9", u"~",       u"\u4E2D", u"Z"};
  for (const auto& name : names) ASSERT_EQ(MakeKey(HKEY_USERS, u"\\S\\" + name), 0);
  std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
    return CompareFolded(a.data(), a.size(), b.data(), b.size()) < 0;
  });
  EXPECT_EQ(SubkeyNames(HKEY_USERS, u"\\S"), names);
}

TEST_F(StoreEnumeration, ValuesComeInCreationOrderAndAReplacedValueKeepsItsPlace) {
  OpenTestRegistry({{u"HKEY_CURRENT_USER\\ControlPanel\\Volume", u"Volume", REG_DWORD, nullptr, 1},
                    {u"HKEY_CURRENT_USER\\ControlPanel\\Volume", u"Clicks", REG_DWORD, nullptr, 2},
                    {u"HKEY_CURRENT_USER\\ControlPanel\\Volume", u"", REG_SZ, u"default", 0},
                    {u"HKEY_CURRENT_USER\\ControlPanel\\Volume", u"Alarm", REG_DWORD, nullptr, 3}});
  const std::u16string path = u"\\ControlPanel\\Volume";
  EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, path),
            (std::vector<std::u16string>{u"Volume", u"Clicks", u"", u"Alarm"}));
  // The name is matched without regard to case, and both type and data change from a number to a
  // string. The value keeps its second place and the spelling it was created with, Clicks and not
  // CLICKS.
  ASSERT_EQ(PutValue(HKEY_CURRENT_USER, path, u"CLICKS", SzValue(u"loud")), ERROR_SUCCESS);
  EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, path),
            (std::vector<std::u16string>{u"Volume", u"Clicks", u"", u"Alarm"}));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, path, u"clicks"), SzValue(u"loud"));
  // Deleted and set again, a value goes to the end.
  ScopedKey key;
  ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, path, &key), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteValueW(key, u"Volume"), ERROR_SUCCESS);
  // The temporary that DwordValue returns lives until the end of the full expression, so the
  // pointer into its data stays valid during the call.
  ASSERT_EQ(RegSetValueExW(key, u"Volume", 0, REG_DWORD, DwordValue(4).data.data(), 4), 0);
  EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, path),
            (std::vector<std::u16string>{u"Clicks", u"", u"Alarm", u"Volume"}));
}

TEST_F(StoreEnumeration, EndsWith259AndStaysStableWhileNothingChanges) {
  // B is created before A, so getting A at index 0 shows sorting and not creation order.
  OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\Init\\B", nullptr, 0, nullptr, 0},
                    {u"HKEY_LOCAL_MACHINE\\Init\\A", nullptr, 0, nullptr, 0},
                    {u"HKEY_LOCAL_MACHINE\\Init", u"Launch10", REG_SZ, u"zvstart.exe", 0}});
  ScopedKey init;
  ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"\\Init", &init), ERROR_SUCCESS);
  // The second pass uses the same handle and must get the same answers, also after the first pass
  // has run past the end.
  for (int pass = 0; pass < 2; ++pass) {
    for (DWORD index = 0; index < 2; ++index) {
      WCHAR name[8];
      // The count goes in as the capacity with the terminator and comes back as the length without
      // it, so it has to be set anew before every call.
      DWORD units = 8;
      ASSERT_EQ(RegEnumKeyExW(init, index, name, &units, nullptr, nullptr, nullptr, nullptr), 0);
      EXPECT_EQ(std::u16string(name, units), index == 0 ? u"A" : u"B");
    }
    WCHAR name[8];
    DWORD units = 8;
    EXPECT_EQ(RegEnumKeyExW(init, 2, name, &units, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    // The largest index a DWORD holds. An implementation that added one to it before comparing
    // would wrap round to 0 and return the first subkey.
    EXPECT_EQ(RegEnumKeyExW(init, 0xFFFFFFFF, name, &units, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    units = 16;
    EXPECT_EQ(RegEnumValueW(init, 1, name, &units, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
  }
}

TEST_F(StoreEnumeration, AChangeIsSeenByTheNextEnumeration) {
  OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\Init\\B", nullptr, 0, nullptr, 0}});
  ScopedKey init;
  ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"\\Init", &init), ERROR_SUCCESS);
  WCHAR name[8];
  DWORD units = 8;
  // This makes the handle read its list while B is the only subkey. The checks further down are
  // about that list being read again.
  ASSERT_EQ(RegEnumKeyExW(init, 0, name, &units, nullptr, nullptr, nullptr, nullptr), 0);
  DWORD subKeys = 0;
  ASSERT_EQ(RegQueryInfoKeyW(init, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 1u);
  // The new key is made by its path from the root and not through the handle init, which must
  // notice it all the same.
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Init\\A"), ERROR_SUCCESS);
  ASSERT_EQ(RegQueryInfoKeyW(init, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 2u);
  // The call above left 1 here, the length of "B". As a capacity that has no room for "A" and its
  // terminator, and the call would return ERROR_MORE_DATA.
  units = 8;
  // Index 0 was B before and is A now, because the new name sorts in front of it.
  ASSERT_EQ(RegEnumKeyExW(init, 0, name, &units, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(std::u16string(name, units), u"A");
  // A new value has to show in the value count just as a new subkey does in the subkey count.
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Init", u"Depend", DwordValue(3)), ERROR_SUCCESS);
  DWORD values = 0;
  ASSERT_EQ(RegQueryInfoKeyW(init, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(values, 1u);
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\Init\\A"), ERROR_SUCCESS);
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Init"), std::vector<std::u16string>{u"B"});
}

// The copy pattern: enumerate one key by index while writing into another.
TEST_F(StoreEnumeration, EnumeratingWhileWritingElsewhereSeesEveryItemOnce) {
  OpenTestRegistry();
  for (int i = 0; i < 300; ++i) {
    // Appended unit by unit: GCC 12 at -O3 wrongly reports -Wrestrict on
    // operator+ of a literal and a std::u16string.
    std::u16string name = u"K";
    // The two letters together give back i, so all 300 names differ: 0 gives KAa, 27 gives KBb,
    // 299 gives KNl. They are not created in name order, since KBa comes before KAb, so the subkey
    // list and the value list of the source run in different orders.
    name += static_cast<char16_t>(u'A' + i % 26);
    name += static_cast<char16_t>(u'a' + i / 26);
    // Every name is used twice, for a subkey that holds a value and for a value of the source key
    // itself. Putting a value also makes the keys missing on its path.
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Source\\" + name, u"N", DwordValue(i)), 0);
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Source", name, DwordValue(i)), 0);
  }
  ScopedKey source;
  ScopedKey target;
  ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"\\Source", &source), ERROR_SUCCESS);
  ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"\\Target", &target), ERROR_SUCCESS);
  // Each round writes a key below the target between two reads of the source. If such a write
  // shifted the source's list, an index would skip an item or return it twice.
  for (DWORD i = 0;; ++i) {
    WCHAR name[260];
    DWORD units = 260;
    const LONG result = RegEnumKeyExW(source, i, name, &units, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(result, ERROR_SUCCESS);
    ScopedKey made;
    // The subkey is made relative to the open target handle, with the length taken from the count
    // that came back.
    ASSERT_EQ(CreateKey(target, std::u16string(name, units), &made), ERROR_SUCCESS);
  }
  for (DWORD i = 0;; ++i) {
    WCHAR name[260];
    DWORD units = 260;
    BYTE data[4096];
    // Both counts are declared inside the loop, so each call starts with the full capacities and
    // not with the sizes of the item before.
    DWORD bytes = sizeof data;
    DWORD type = 0;
    const LONG result = RegEnumValueW(source, i, name, &units, nullptr, &type, data, &bytes);
    if (result == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(result, ERROR_SUCCESS);
    // The name is passed without a length, so this relies on the terminator that RegEnumValueW
    // wrote after it.
    ASSERT_EQ(RegSetValueExW(target, name, 0, type, data, bytes), ERROR_SUCCESS);
  }
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Target"),
            SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Source"));
  // Values are listed in creation order, so equal lists show that they were also read and written
  // in the source's order.
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Target"),
            ValueNames(HKEY_LOCAL_MACHINE, u"\\Source"));
  // Equal lists alone would also pass if both were short, so the number is checked too.
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Target").size(), 300u);
}

TEST_F(StoreEnumeration, ASubkeyNameThatDoesNotFitLeavesTheBufferAlone) {
  OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\P\\Fives", nullptr, 0, nullptr, 0}});
  ScopedKey key;
  ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"\\P", &key), ERROR_SUCCESS);
  struct Case {
    DWORD capacity;
    LONG expected;
  };
  // "Fives" has five units and needs a sixth for the terminator: a capacity of 5 fails, 6 fits
  // exactly, and 7 leaves one unit unused.
  for (const Case c : {Case{0, ERROR_MORE_DATA}, Case{5, ERROR_MORE_DATA}, Case{6, ERROR_SUCCESS},
                       Case{7, ERROR_SUCCESS}}) {
    SCOPED_TRACE(c.capacity);
    WCHAR name[8];
    std::fill(std::begin(name), std::end(name), kUntouchedUnit);
    // The class, its length and the time start out non-zero, so the zeros expected after a
    // successful call must have been written by it.
    WCHAR keyClass[4] = {u'x', u'y', u'z', 0};
    DWORD classUnits = 4;
    FILETIME time{7, 7};
    DWORD units = c.capacity;
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &units, nullptr, keyClass, &classUnits, &time),
              c.expected);
    if (c.expected == ERROR_MORE_DATA) {
      // On failure the count stays at the capacity passed in. It does not give the size needed, so
      // a caller cannot size its buffer from it.
      EXPECT_EQ(units, c.capacity);
      EXPECT_TRUE(std::all_of(std::begin(name), std::end(name),
                              [](WCHAR unit) { return unit == kUntouchedUnit; }));
    } else {
      EXPECT_EQ(units, 5u);
      // The length argument keeps the terminator in the string, so it is compared along with the
      // five letters.
      EXPECT_EQ(std::u16string(name, 6), std::u16string(u"Fives\0", 6));
      // Nothing is written after the terminator.
      EXPECT_EQ(name[6], kUntouchedUnit);
      EXPECT_EQ(keyClass[0], 0);
      EXPECT_EQ(classUnits, 0u);
      EXPECT_EQ(time.dwLowDateTime, 0u);
    }
  }
  WCHAR name[8];
  // A name buffer without a count has no known size, so the call is refused.
  EXPECT_EQ(RegEnumKeyExW(key, 0, name, nullptr, nullptr, nullptr, nullptr, nullptr),
            ERROR_INVALID_PARAMETER);
}

TEST_F(StoreEnumeration, AValueThatDoesNotFitLeavesBothBuffersAloneAndGivesItsSize) {
  OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\P", u"Name", REG_BINARY, u"01 02 03 04 05 06", 0}});
  ScopedKey key;
  ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"\\P", &key), ERROR_SUCCESS);
  struct Case {
    const char* what;
    DWORD nameCapacity;
    DWORD dataCapacity;
    LONG expected;
  };
  // "Name" needs five units with its terminator and the data is six bytes. Each of the two limits
  // is missed by one in turn, then both at once.
  const Case cases[] = {
      {"both fit exactly", 5, 6, ERROR_SUCCESS},
      {"data one byte short", 5, 5, ERROR_MORE_DATA},
      {"name without room for its terminator", 4, 6, ERROR_MORE_DATA},
      {"neither fits", 1, 0, ERROR_MORE_DATA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WCHAR name[8];
    std::fill(std::begin(name), std::end(name), kUntouchedUnit);
    BYTE data[8];
    std::fill(std::begin(data), std::end(data), kUntouchedByte);
    DWORD units = c.nameCapacity;
    DWORD bytes = c.dataCapacity;
    // Differs from the type expected below, so the check proves that the call sets it.
    DWORD type = 99;
    EXPECT_EQ(RegEnumValueW(key, 0, name, &units, nullptr, &type, data, &bytes), c.expected);
    // The size and the type of the data come back in every case, even when only the name was too
    // long. A caller can size its data buffer from a failed call.
    EXPECT_EQ(bytes, 6u);
    EXPECT_EQ(type, REG_BINARY);
    if (c.expected == ERROR_MORE_DATA) {
      // Unlike the byte count, the name count is left at the capacity passed in.
      EXPECT_EQ(units, c.nameCapacity);
      EXPECT_TRUE(std::all_of(std::begin(name), std::end(name),
                              [](WCHAR unit) { return unit == kUntouchedUnit; }));
      EXPECT_TRUE(std::all_of(std::begin(data), std::end(data),
                              [](BYTE byte) { return byte == kUntouchedByte; }));
    } else {
      EXPECT_EQ(units, 4u);
      EXPECT_EQ(std::u16string(name, 5), std::u16string(u"Name\0", 5));
      EXPECT_EQ(name[5], kUntouchedUnit);
      // Compares one byte more than the data has: the filler in seventh place shows that the copy
      // stopped after six.
      EXPECT_EQ(std::vector<BYTE>(data, data + 7),
                (std::vector<BYTE>{1, 2, 3, 4, 5, 6, kUntouchedByte}));
    }
  }
}

TEST_F(StoreEnumeration, AValueEnumeratedWithoutADataBufferGivesItsSizeOnly) {
  OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\P", u"Text", REG_SZ, u"abc", 0}});
  ScopedKey key;
  ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"\\P", &key), ERROR_SUCCESS);
  WCHAR name[8];
  DWORD units = 8;
  DWORD bytes = 0;
  DWORD type = 0;
  // A byte count of 0 is no error here. Without a data buffer nothing can be too small, so the
  // call succeeds and only reports the size.
  EXPECT_EQ(RegEnumValueW(key, 0, name, &units, nullptr, &type, nullptr, &bytes), ERROR_SUCCESS);
  // Three letters and the terminator, two bytes each.
  EXPECT_EQ(bytes, 8u);
  EXPECT_EQ(type, REG_SZ);
  units = 8;
  // Leaving out the type and the size as well is allowed, and then only the name is returned.
  EXPECT_EQ(RegEnumValueW(key, 0, name, &units, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(std::u16string(name, units), u"Text");
  BYTE data[16];
  units = 8;
  // A data buffer needs its size and the name is not optional: both this call and the next are
  // refused.
  EXPECT_EQ(RegEnumValueW(key, 0, name, &units, nullptr, &type, data, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegEnumValueW(key, 0, nullptr, &units, nullptr, &type, nullptr, nullptr),
            ERROR_INVALID_PARAMETER);
}

// Data too large to keep with the handle's list is read when enumerated.
TEST_F(StoreEnumeration, LargeDataEnumeratesWhole) {
  OpenTestRegistry();
  std::vector<StoredValue> stored;
  for (int i = 0; i < 300; ++i) {
    // Value 7 has 70,000 bytes and the others have 4,000 to 4,299, about 1.3 million in all. So
    // there is one value that is large by itself and many that are large only together.
    StoredValue value{REG_BINARY, std::vector<BYTE>(i == 7 ? 70000 : 4000 + i)};
    // Each byte depends on its position and on the value's number, so data that is shifted or
    // taken from another value does not match. Byte 40 of value 7 is 287, stored as 31.
    for (std::size_t b = 0; b < value.data.size(); ++b)
      value.data[b] = static_cast<BYTE>(b * 7 + i);
    std::u16string name = u"V";
    // One distinct unit per value, from 0x4E00 to 0x4F2B, so each name is two units long and fits
    // the buffer used below.
    name += static_cast<char16_t>(0x4E00 + i);
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Big", name, value), ERROR_SUCCESS);
    stored.push_back(value);
  }
  ScopedKey key;
  ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"\\Big", &key), ERROR_SUCCESS);
  // Larger than the largest value, so no call ends with ERROR_MORE_DATA.
  std::vector<BYTE> data(80000);
  // Values are listed in the order they were created, so index i must give the value stored as
  // number i.
  for (DWORD i = 0; i < stored.size(); ++i) {
    WCHAR name[8];
    DWORD units = 8;
    DWORD bytes = static_cast<DWORD>(data.size());
    DWORD type = 0;
    ASSERT_EQ(RegEnumValueW(key, i, name, &units, nullptr, &type, data.data(), &bytes), 0);
    // The sizes are compared first, and a mismatch ends the test, so the comparison of the bytes
    // covers the whole value.
    ASSERT_EQ(bytes, stored[i].data.size());
    ASSERT_TRUE(std::equal(stored[i].data.begin(), stored[i].data.end(), data.begin())) << i;
  }
}

TEST_F(StoreEnumeration, QueryInfoReportsCountsAndLongestEntries) {
  // The numbers expected below come from these entries. Below is a grandchild and does not count
  // as a subkey. AMuchLongerName has 15 units and LongestValueName 16, both without a terminator.
  // "twelve chars" is stored as 12 units and a terminator, 26 bytes.
  OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\Q\\Short", nullptr, 0, nullptr, 0},
                    {u"HKEY_LOCAL_MACHINE\\Q\\AMuchLongerName", nullptr, 0, nullptr, 0},
                    {u"HKEY_LOCAL_MACHINE\\Q\\Mid\\Below", nullptr, 0, nullptr, 0},
                    {u"HKEY_LOCAL_MACHINE\\Q", u"", REG_SZ, u"twelve chars", 0},
                    {u"HKEY_LOCAL_MACHINE\\Q", u"LongestValueName", REG_DWORD, nullptr, 1},
                    {u"HKEY_LOCAL_MACHINE\\Q", u"B", REG_BINARY, u"00 01", 0}});
  ScopedKey key;
  ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"\\Q", &key), ERROR_SUCCESS);
  // All start at a number that is not expected for any of them, so an output the call leaves unset
  // is noticed.
  DWORD subKeys = 99, maxSubKey = 99, maxClass = 99, values = 99, maxName = 99, maxData = 99;
  DWORD security = 99;
  WCHAR keyClass[4] = {u'x', 0};
  DWORD classUnits = 4;
  FILETIME time{5, 5};
  ASSERT_EQ(RegQueryInfoKeyW(key, keyClass, &classUnits, nullptr, &subKeys, &maxSubKey, &maxClass,
                             &values, &maxName, &maxData, &security, &time),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 3u);
  EXPECT_EQ(maxSubKey, 15u);
  EXPECT_EQ(values, 3u);
  EXPECT_EQ(maxName, 16u);
  EXPECT_EQ(maxData, 26u);
  EXPECT_EQ(maxClass, 0u);
  EXPECT_EQ(classUnits, 0u);
  EXPECT_EQ(keyClass[0], 0);

  // Each out-parameter alone.
  DWORD only = 0;
  // Asks for one of the five numbers and passes null for the rest. The start value 12345 tells an
  // output that was not written from a right answer.
  const auto info = [&](int which) {
    only = 12345;
    DWORD* slot[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    slot[which] = &only;
    return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, slot[0], slot[1], nullptr, slot[2],
                            slot[3], slot[4], nullptr, nullptr);
  };
  const DWORD expected[5] = {3, 15, 3, 16, 26};
  for (int which = 0; which < 5; ++which) {
    ASSERT_EQ(info(which), ERROR_SUCCESS);
    EXPECT_EQ(only, expected[which]) << which;
  }
  // All outputs are optional, even all of them together.
  EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);

  ScopedKey empty;
  ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"\\Q\\Short", &empty), ERROR_SUCCESS);
  // The five variables still hold 3, 15, 3, 16 and 26 from the first query, so the zeros below
  // must come from this call.
  ASSERT_EQ(RegQueryInfoKeyW(empty, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr,
                             &values, &maxName, &maxData, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys + maxSubKey + values + maxName + maxData, 0u);
}

}  // namespace
