// Values: exact bytes, the unnamed value, replacing, types and limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/store/store_test_support.h"
#include "tests/support/registry_fixture.h"

namespace {

// Keeps one handle to Ident open for the length of each test. Tests write through the handle or by
// path, and Read looks the value up by path, so a result does not depend on the handle that wrote
// it.
class StoreValues : public RegistryTest {
 protected:
  void SetUp() override {
    OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\Ident", nullptr, 0, nullptr, 0}});
    ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"\\Ident", &ident_), ERROR_SUCCESS);
  }
  void TearDown() override {
    RegCloseKey(ident_.key);
    // The fixture's members are destroyed after TearDown, so the handle is cleared here to keep
    // ScopedKey from closing it a second time.
    ident_.key = nullptr;
    RegistryTest::TearDown();
  }
  std::optional<StoredValue> Read(std::u16string_view name) {
    return ReadValue(HKEY_LOCAL_MACHINE, u"\\Ident", name);
  }
  ScopedKey ident_;
};

// The byte count alone decides what is stored: text is neither cut at its terminator nor given
// one.
TEST_F(StoreValues, StoresExactlyTheStatedNumberOfBytes) {
  // A dialog's 256-byte text field holding a short string: all 256 bytes.
  BYTE field[256] = {};
  const std::vector<BYTE> text = TextBytes(u"Quillet");
  std::copy(text.begin(), text.end(), field);
  // The text and its terminator fill the first 16 bytes, so this byte lies well past them and
  // would be lost if the store stopped at the NUL.
  field[200] = 0x5A;
  ASSERT_EQ(RegSetValueExW(ident_, u"Name", 0, REG_SZ, field, 256), ERROR_SUCCESS);
  EXPECT_EQ(Read(u"Name"), (StoredValue{REG_SZ, std::vector<BYTE>(field, field + 256)}));

  const BYTE odd[3] = {0, 0xFF, 0};
  ASSERT_EQ(RegSetValueExW(ident_, u"Odd", 0, REG_BINARY, odd, 3), ERROR_SUCCESS);
  EXPECT_EQ(Read(u"Odd"), (StoredValue{REG_BINARY, {0, 0xFF, 0}}));

  // A null pointer is accepted when the count is 0. With a real pointer and count 0, as below,
  // nothing is read from it and the REG_SZ value stays without even a terminator.
  ASSERT_EQ(RegSetValueExW(ident_, u"Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  EXPECT_EQ(Read(u"Empty"), (StoredValue{REG_BINARY, {}}));
  ASSERT_EQ(RegSetValueExW(ident_, u"EmptyToo", 0, REG_SZ, odd, 0), ERROR_SUCCESS);
  EXPECT_EQ(Read(u"EmptyToo"), (StoredValue{REG_SZ, {}}));
}

// Null and u"" name the same value in setting, querying and deleting. The sizes include the
// terminator: "first" is 6 units or 12 bytes, "second" 7 units or 14 bytes.
TEST_F(StoreValues, TheUnnamedValueIsTheEmptyNameAndTheNullName) {
  ASSERT_EQ(RegSetValueExW(ident_, nullptr, 0, REG_SZ, TextBytes(u"first").data(), 12), 0);
  EXPECT_EQ(Read(u""), SzValue(u"first"));
  ASSERT_EQ(RegSetValueExW(ident_, u"", 0, REG_SZ, TextBytes(u"second").data(), 14), 0);
  // One empty name in the list shows that the second write replaced the first value instead of
  // adding another.
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Ident"), std::vector<std::u16string>{u""});
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(ident_, nullptr, nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 14u);
  EXPECT_EQ(RegDeleteValueW(ident_, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(ident_, u"", nullptr, nullptr, nullptr, nullptr),
            ERROR_FILE_NOT_FOUND);
}

// Names are matched without regard to case. A second write under another spelling replaces type
// and data, but the listing keeps the spelling that created the value.
TEST_F(StoreValues, ReplacingChangesTypeAndDataAndKeepsTheFirstSpelling) {
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Ident", u"OrigName", SzValue(u"Hivepad")), 0);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Ident", u"ORIGNAME", DwordValue(0xDEADBEEF)), 0);
  EXPECT_EQ(Read(u"origname"), DwordValue(0xDEADBEEF));
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Ident"), std::vector<std::u16string>{u"OrigName"});
}

TEST_F(StoreValues, AnyTypeCodeIsStoredAsGiven) {
  const DWORD types[] = {REG_NONE,     REG_SZ, REG_EXPAND_SZ, REG_BINARY,  REG_DWORD,  5,
                         REG_MULTI_SZ, 11,     0x7FFFFFFF,    0x80000000u, 0xFFFFFFFFu};
  for (const DWORD type : types) {
    // Builds a different name for each type, since all the values share one key. Type 11 gives
    // "TL" and U+4E00; 0x80000000 gives "TY" and U+5600, as 0x80000000 % 26 is 24 and the shift
    // leaves 0x800.
    std::u16string name = u"T";
    name += static_cast<char16_t>(u'A' + type % 26);
    name += static_cast<char16_t>(0x4E00 + (type >> 20));
    SCOPED_TRACE(type);
    // Two bytes are stored under every type, REG_DWORD included, so the length is not checked
    // against the type.
    const BYTE data[2] = {static_cast<BYTE>(type), 1};
    ASSERT_EQ(RegSetValueExW(ident_, name.c_str(), 0, type, data, 2), ERROR_SUCCESS);
    EXPECT_EQ(Read(name), (StoredValue{type, {data[0], 1}}));
  }
}

// Goes through the combinations of out parameters. "handheld" takes 9 units with its terminator,
// hence the 18 bytes expected throughout.
TEST_F(StoreValues, QueryWithAndWithoutOutParameters) {
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Ident", u"Desc", SzValue(u"handheld")), 0);
  EXPECT_EQ(RegQueryValueExW(ident_, u"Desc", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(ident_, u"DESC", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(ident_, u"Des", nullptr, nullptr, nullptr, nullptr),
            ERROR_FILE_NOT_FOUND);

  DWORD type = 0;
  EXPECT_EQ(RegQueryValueExW(ident_, u"Desc", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);

  BYTE data[32];
  // The filler shows which bytes a query has touched.
  std::fill(std::begin(data), std::end(data), 0xEE);
  // A buffer without a size is refused, because the call could not know how much room there is.
  EXPECT_EQ(RegQueryValueExW(ident_, u"Desc", nullptr, &type, data, nullptr),
            ERROR_INVALID_PARAMETER);

  DWORD size = 17;  // one byte short
  type = 0;
  // When the buffer is too small, the needed size and the type are still reported, but no part of
  // the data is copied.
  EXPECT_EQ(RegQueryValueExW(ident_, u"Desc", nullptr, &type, data, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 18u);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_TRUE(std::all_of(std::begin(data), std::end(data), [](BYTE b) { return b == 0xEE; }));

  size = 18;
  EXPECT_EQ(RegQueryValueExW(ident_, u"Desc", nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::vector<BYTE>(data, data + 18), TextBytes(u"handheld"));
  // The first byte after the 18 copied ones still holds the filler.
  EXPECT_EQ(data[18], 0xEE);

  // Size only, as an import asks whether a DWORD exists.
  size = 4;
  // Without a buffer the incoming 4 is no limit: the call succeeds and replaces it with the full
  // size.
  EXPECT_EQ(RegQueryValueExW(ident_, u"Desc", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 18u);
}

TEST_F(StoreValues, DeleteRemovesOneValueByItsFoldedName) {
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Ident", u"Name", SzValue(u"a")), 0);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Ident", u"Desc", SzValue(u"b")), 0);
  EXPECT_EQ(RegDeleteValueW(ident_, u"NAME"), ERROR_SUCCESS);
  // The original spelling is tried after deleting by another one, to show that the value itself is
  // gone.
  EXPECT_EQ(RegDeleteValueW(ident_, u"Name"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Ident"), std::vector<std::u16string>{u"Desc"});
}

// A backslash in a value name is an ordinary character, not a path separator, so no subkey
// appears. Case is still ignored in such names.
TEST_F(StoreValues, ValueNamesMayHoldBackslashes) {
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Ident", u"\\Windows\\zvstart.exe", DwordValue(1)), 0);
  EXPECT_EQ(Read(u"\\windows\\ZVSTART.EXE"), DwordValue(1));
  EXPECT_TRUE(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Ident").empty());
}

// Tries each limit at its last allowed size and one past it.
TEST_F(StoreValues, NameAndDataLimits) {
  const std::u16string longest(kMaxValueNameUnits, u'v');
  const std::u16string tooLong(kMaxValueNameUnits + 1, u'v');
  const BYTE byte = 1;
  EXPECT_EQ(RegSetValueExW(ident_, longest.c_str(), 0, REG_BINARY, &byte, 1), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(ident_, tooLong.c_str(), 0, REG_BINARY, &byte, 1),
            ERROR_INVALID_PARAMETER);
  // An overlong name is an invalid parameter in a query as well, not merely a value that is not
  // found.
  EXPECT_EQ(RegQueryValueExW(ident_, tooLong.c_str(), nullptr, nullptr, nullptr, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Ident"), std::vector<std::u16string>{longest});
  DWORD longestName = 0;
  ASSERT_EQ(RegQueryInfoKeyW(ident_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             &longestName, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  // The length is reported in units, without the terminator.
  EXPECT_EQ(longestName, kMaxValueNameUnits);

  std::vector<BYTE> data(kMaxValueDataBytes + 1);
  // The byte goes up by one every 251 positions, so the pattern does not line up with power-of-two
  // block sizes, and data misplaced by such a block would show.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i / 251);
  // The refused write comes first, so the value read back can only come from the second one.
  EXPECT_EQ(RegSetValueExW(ident_, u"Big", 0, REG_BINARY, data.data(), kMaxValueDataBytes + 1),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueExW(ident_, u"Big", 0, REG_BINARY, data.data(), kMaxValueDataBytes),
            ERROR_SUCCESS);
  data.pop_back();
  EXPECT_EQ(Read(u"Big"), (StoredValue{REG_BINARY, data}));
  // A null pointer with a count above 0 is refused, and the query after it shows that no empty
  // value was left behind.
  EXPECT_EQ(RegSetValueExW(ident_, u"Null", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueExW(ident_, u"Null", nullptr, nullptr, nullptr, nullptr),
            ERROR_FILE_NOT_FOUND);
}

// A root handle can be used without opening it, and an empty path reads the root itself. The last
// check shows that a value on one root does not appear on another.
TEST_F(StoreValues, RootsHoldValuesToo) {
  ASSERT_EQ(RegSetValueExW(HKEY_CURRENT_USER, u"Root", 0, REG_DWORD, DwordValue(3).data.data(), 4),
            ERROR_SUCCESS);
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"", u"Root"), DwordValue(3));
  EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, u"", u"Root").has_value());
}

}  // namespace
