// The search engine against seeded registries: matching, walk order, the
// lists of reported hits, and keys, values and paths beyond the usual sizes.
#include "search/engine/search_engine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "tests/support/registry_fixture.h"

namespace {

// Runs the three searches against a seeded registry, one hit per run, and checks what each run
// leaves in the shared SearchState. RunOnce clears the found flags but not the lists of reported
// hits, so the next run goes on to the next hit, and AllHits repeats it until a run comes back
// empty. Because that state outlives a single search, the fixture resets it before and after each
// test, and a test that looks for another text in the same keys empties the list in between. The
// matchers themselves, NameMatches and DataMatches, are tested directly with tables of cases.
enum class Kind { KeyNames, ValueNames, ValueData };

// Runs one search of the kind below HKEY_LOCAL_MACHINE; the new hit's path,
// or "none".
std::u16string RunOnce(Kind kind, const std::u16string& text) {
  // A flag left at 1 by the run before would make a miss return the old path again. The lists of
  // reported hits stay untouched, since they are what moves repeated runs forward.
  SearchState.KeyFound = SearchState.ValueFound = SearchState.DataFound = 0;
  switch (kind) {
    case Kind::KeyNames:
      SearchKeyNames(HKEY_LOCAL_MACHINE, u"", u"", text.c_str());
      return SearchState.KeyFound == 1 ? SearchState.FoundKeyPath : u"none";
    case Kind::ValueNames:
      SearchValueNames(HKEY_LOCAL_MACHINE, u"", u"", text.c_str());
      // A hit in the root's own values has the empty path, so a miss needs a word of its own and
      // cannot be shown by an empty string.
      return SearchState.ValueFound == 1 ? SearchState.FoundValuePath : u"none";
    case Kind::ValueData:
      SearchValueData(HKEY_LOCAL_MACHINE, u"", u"", text.c_str());
      return SearchState.DataFound == 1 ? SearchState.FoundDataPath : u"none";
  }
  // Each enumerator returns inside the switch; this line is for the compiler, as an enum may hold
  // other values.
  return u"none";
}

// Every hit in the order repeated runs report them, ending at the first run
// that finds nothing new.
std::vector<std::u16string> AllHits(Kind kind, const std::u16string& text) {
  std::vector<std::u16string> hits;
  // The bound stops a search that keeps reporting the same hit; the overlong list then fails the
  // comparison. It has to stay above the largest number of hits a test expects, now 120.
  for (int run = 0; run < 200; ++run) {
    const std::u16string hit = RunOnce(kind, text);
    if (hit == u"none") break;
    hits.push_back(hit);
  }
  return hits;
}

class SearchEngineTest : public RegistryTest {
 protected:
  void SetUp() override { ResetSearchState(); }
  void TearDown() override {
    RegistryTest::TearDown();
    ResetSearchState();
  }
};

// ---- Matching ----------------------------------------------------------------------------

struct NameCase {
  const char16_t* a;
  const char16_t* b;
  int expected;
};

class NameMatchesTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameMatchesTest, FoldsOnlyAsciiLetters) {
  EXPECT_EQ(NameMatches(GetParam().a, GetParam().b), GetParam().expected);
  // The match has to be symmetric: with the arguments swapped, the longer name comes first, so a
  // prefix is tested from both sides.
  EXPECT_EQ(NameMatches(GetParam().b, GetParam().a), GetParam().expected);
}

// '[' and '{' (0x5B, 0x7B), '@' and '`' (0x40, 0x60) and U+00C4 and U+00E4 differ by 0x20 just as
// 'A' and 'a' do. A fold that flips that bit without checking for an ASCII letter would match
// them.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameMatchesTest,
    ::testing::Values(NameCase{u"Software", u"Software", 1}, NameCase{u"Software", u"SOFTWARE", 1},
                      NameCase{u"software", u"SoFtWaRe", 1}, NameCase{u"Soft", u"Software", 0},
                      NameCase{u"Software", u"Softwar", 0}, NameCase{u"", u"", 1},
                      NameCase{u"", u"a", 0}, NameCase{u"\u00c4", u"\u00e4", 0},
                      NameCase{u"[", u"{", 0}, NameCase{u"@", u"`", 0},
                      NameCase{u"Key1", u"KEY1", 1}));

struct DataCase {
  const char* label;
  const char16_t* text;
  std::vector<BYTE> data;
  int expected;
};

// GoogleTest prints a failing parameter through this operator; without it the message would show
// the raw bytes of the struct. It must stay in the namespace of DataCase to be found.
std::ostream& operator<<(std::ostream& out, const DataCase& c) {
  return out << c.label;
}

class DataMatchesTest : public ::testing::TestWithParam<DataCase> {};

// Unit i of the text is compared with byte 2 * i of the data, and the odd bytes are ignored
// whatever the value's type. Text "AB" matches 41 ff 42 00: 'A' meets byte 0, 'B' meets byte 2,
// and ff is never looked at.
TEST_P(DataMatchesTest, PairsTextUnitsWithEvenBytes) {
  // A buffer of the data's exact size: a read past it is caught.
  std::vector<BYTE> exact = GetParam().data;
  // For an empty vector data() may be null, so the size alone must keep the matcher from reading.
  EXPECT_EQ(DataMatches(GetParam().text, exact.data(), static_cast<DWORD>(exact.size())),
            GetParam().expected);
}

// Three bytes are enough for "ab", as 'b' lies at offset 2, but two are not. U+0161 is compared as
// a whole unit with a single byte, 0x61, so it does not match even its own data, while "a" does
// match that byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataMatchesTest,
    ::testing::Values(
        DataCase{"string prefix", u"App", TextBytes(u"apple"), 1},
        DataCase{"string whole", u"apple", TextBytes(u"APPLE"), 1},
        DataCase{"string differs", u"apx", TextBytes(u"apple"), 0},
        DataCase{"text longer than data", u"apples", {'a', 0, 'p', 0, 'p', 0, 'l', 0, 'e', 0}, 0},
        DataCase{"odd last byte", u"ab", {'a', 0, 'b'}, 1},
        DataCase{"data ends before pair", u"ab", {'a', 'b'}, 0},
        DataCase{"empty data", u"a", {}, 0}, DataCase{"empty text", u"", {}, 1},
        DataCase{"dword low byte upper", u"A", {0x41, 0, 0, 0}, 1},
        DataCase{"dword low byte lower", u"A", {0x61, 0, 0, 0}, 1},
        DataCase{"dword other", u"A", {0x42, 0x41, 0, 0}, 0},
        DataCase{"dword even offsets", u"AB", {0x41, 0xff, 0x42, 0}, 1},
        DataCase{"binary first byte", u"a", {0x41, 0x99}, 1},
        DataCase{"binary odd byte ignored", u"ab", {0x61, 0x62, 0x62}, 1},
        DataCase{"text above U+00FF", u"\u0161", TextBytes(u"\u0161"), 0},
        DataCase{"low byte of wide data", u"a", TextBytes(u"\u0161"), 1},
        DataCase{"latin-1 folds no further", u"\u00c4", {0xe4, 0}, 0},
        DataCase{"latin-1 exact", u"\u00e4", {0xe4, 0}, 1}));

// ---- Walks ---------------------------------------------------------------------------------

struct WalkCase {
  const char* label;
  std::vector<RegistrySeed> seed;
  // The kind decides what happens below a hit. Later key-name and value-name runs step over the
  // subtree of a key reported below the root, so \A\X hides \A\X\X; data runs go down into it and
  // report both. A hit in the root's own values hides nothing below it.
  Kind kind;
  const char16_t* text;
  std::vector<std::u16string> hits;  // in the order the runs report them
};

std::ostream& operator<<(std::ostream& out, const WalkCase& c) {
  return out << c.label;
}

// SearchEngineTest already brings in GoogleTest's Test base, so the parameter comes through
// WithParamInterface; TestWithParam would add a second one.
class WalkTest : public SearchEngineTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkTest, ReportsEveryHitOnceInPreOrder) {
  const WalkCase& c = GetParam();
  OpenTestRegistry();
  ASSERT_TRUE(RegistryStoreSeed(c.seed.data(), c.seed.size()));
  EXPECT_EQ(AllHits(c.kind, c.text), c.hits);
  // Once every hit is reported, further runs find nothing.
  EXPECT_EQ(RunOnce(c.kind, c.text), u"none");
}

// The macros below repeat the root's name because they join adjacent string literals, which a
// constant cannot take part in. Their path must be a literal for the same reason.
constexpr const char16_t* kMachine = u"HKEY_LOCAL_MACHINE";
// A null name with REG_NONE seeds a key without a value.
#define KEY(path)                                             \
  RegistrySeed {                                              \
    u"HKEY_LOCAL_MACHINE" path, nullptr, REG_NONE, nullptr, 0 \
  }
#define SZ(path, name, text)                          \
  RegistrySeed {                                      \
    u"HKEY_LOCAL_MACHINE" path, name, REG_SZ, text, 0 \
  }
// The number is matched by its stored bytes, lowest first: 0x41 is 41 00 00 00 and matches "A",
// while 0x4100 is 00 41 00 00 and does not.
#define DW(path, name, number)                                   \
  RegistrySeed {                                                 \
    u"HKEY_LOCAL_MACHINE" path, name, REG_DWORD, nullptr, number \
  }
#define BIN(path, name, hex)                             \
  RegistrySeed {                                         \
    u"HKEY_LOCAL_MACHINE" path, name, REG_BINARY, hex, 0 \
  }

// The expected lists depend on sibling order, which ignores case: "one" comes before "Two",
// although 'T' (0x54) is below 'o' (0x6F) and \P\Two is seeded first. Likewise \Other and
// \Software come before \x, whose match lies one level deeper.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkTest,
    ::testing::Values(
        WalkCase{"key names fold case",
                 {KEY(u"\\x\\software"), KEY(u"\\Software"), KEY(u"\\Other\\SOFTWARE")},
                 Kind::KeyNames,
                 u"Software",
                 {u"\\Other\\SOFTWARE", u"\\Software", u"\\x\\software"}},
        WalkCase{"a name's beginning is no hit", {KEY(u"\\Software")}, Kind::KeyNames, u"Soft", {}},
        WalkCase{"the root never hits by name",
                 {KEY(u"\\a")},
                 Kind::KeyNames,
                 u"HKEY_LOCAL_MACHINE",
                 {}},
        WalkCase{"pre-order, reported key's subtree stepped over",
                 {KEY(u"\\A\\X\\X"), KEY(u"\\B\\X"), KEY(u"\\A\\Y\\X")},
                 Kind::KeyNames,
                 u"X",
                 {u"\\A\\X", u"\\A\\Y\\X", u"\\B\\X"}},
        WalkCase{"data search goes below a reported key",
                 {SZ(u"\\A\\X\\X", u"v", u"x2"), SZ(u"\\A\\X", u"v", u"x1")},
                 Kind::ValueData,
                 u"x",
                 {u"\\A\\X", u"\\A\\X\\X"}},
        WalkCase{"value names stop at a hit's subtree",
                 {SZ(u"\\A", u"Name", u""), SZ(u"\\A\\B", u"Name", u""), SZ(u"\\C", u"NAME", u"")},
                 Kind::ValueNames,
                 u"name",
                 {u"\\A", u"\\C"}},
        WalkCase{"siblings in enumeration order, not creation order",
                 {SZ(u"\\P\\Two", u"v", u"hit"), SZ(u"\\P\\one", u"v", u"hit")},
                 Kind::ValueData,
                 u"hit",
                 {u"\\P\\one", u"\\P\\Two"}},
        WalkCase{"the letter A in string, dword and binary data",
                 {SZ(u"\\1", u"s", u"apple"), DW(u"\\2", u"d", 0x41), DW(u"\\3", u"d", 0x61),
                  BIN(u"\\4", u"b", u"41 00"), DW(u"\\5", u"d", 0x4100),
                  BIN(u"\\6", u"b", u"00 41"), SZ(u"\\7", u"s", u"Banana")},
                 Kind::ValueData,
                 u"A",
                 {u"\\1", u"\\2", u"\\3", u"\\4"}},
        WalkCase{"text above U+00FF finds no data",
                 {SZ(u"\\1", u"s", u"\u0161ip"), SZ(u"\\2", u"s", u"aip")},
                 Kind::ValueData,
                 u"\u0161ip",
                 {}},
        WalkCase{"low byte of wide data matches",
                 {SZ(u"\\1", u"s", u"\u0161ip"), SZ(u"\\2", u"s", u"bip")},
                 Kind::ValueData,
                 u"aip",
                 {u"\\1"}},
        WalkCase{"later values of a key are searched",
                 {SZ(u"\\K", u"first", u"no"), SZ(u"\\K", u"second", u"yes")},
                 Kind::ValueData,
                 u"yes",
                 {u"\\K"}},
        WalkCase{"root's own value name, then below",
                 {SZ(u"", u"Needle", u"1"), SZ(u"\\Sub", u"Needle", u"2")},
                 Kind::ValueNames,
                 u"Needle",
                 {u"", u"\\Sub"}},
        WalkCase{"root's own data, then below",
                 {SZ(u"", u"v", u"needle"), SZ(u"\\Sub", u"v", u"needle")},
                 Kind::ValueData,
                 u"needle",
                 {u"", u"\\Sub"}}),
    [](const ::testing::TestParamInfo<WalkCase>& param) {
      // GoogleTest takes just letters, digits and underscores in a test name, so everything else
      // is dropped from the label. Labels must still differ afterwards, as two equal names are
      // refused.
      std::string name;
      for (const char* c = param.param.label; *c != 0; ++c) {
        // isalnum is undefined for a negative char, hence the cast.
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

// ---- Beyond the usual sizes ----------------------------------------------------------------

TEST_F(SearchEngineTest, EveryOneOfManyHitsIsReportedOnce) {
  OpenTestRegistry();
  std::vector<std::u16string> keys;
  std::vector<RegistrySeed> seed;
  for (int i = 0; i < 120; ++i) {
    std::u16string number;
    // Starting at 1000 gives each number four digits, so name order equals creation order and hits
    // can be compared by index. Counting from 0 would put K10 before K2.
    for (const char c : std::to_string(1000 + i)) number += static_cast<char16_t>(c);
    keys.push_back(u"HKEY_LOCAL_MACHINE\\K" + number);
  }
  // The seeds hold pointers into the strings of keys, so they are taken after keys is complete;
  // growing the vector moves its strings and can leave such pointers dangling.
  for (const std::u16string& key : keys) {
    seed.push_back({key.c_str(), u"Hit", REG_SZ, u"hit", 0});
  }
  ASSERT_TRUE(RegistryStoreSeed(seed.data(), seed.size()));
  for (const Kind kind : {Kind::ValueNames, Kind::ValueData}) {
    const std::vector<std::u16string> hits =
        AllHits(kind, kind == Kind::ValueNames ? u"Hit" : u"hit");
    // The loop below indexes hits by the size of keys, so a shorter list has to end the test here.
    ASSERT_EQ(hits.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(std::u16string(kMachine) + hits[i], keys[i]);
    }
  }
  // Each kind keeps its own list: the 120 keys reported by value name were all reported again by
  // data.
  EXPECT_EQ(SearchState.FoundValueList.size(), keys.size());
  EXPECT_EQ(SearchState.FoundDataList.size(), keys.size());
}

TEST_F(SearchEngineTest, ValueBeyondTheWorkingAreaIsTestedAndLaterValuesToo) {
  OpenTestRegistry();
  std::vector<BYTE> big(5000, 0x20);
  // With 'Z' at byte 0 and 'z' at byte 2, "zz" matches the beginning after folding; the 0x20
  // between them is an odd byte and is skipped.
  big[0] = 'Z';
  big[2] = 'z';
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Big", u"large", {REG_BINARY, big}), ERROR_SUCCESS);
  ASSERT_EQ(
      PutValue(HKEY_LOCAL_MACHINE, u"\\Big", std::u16string(300, u'n'), SzValue(u"long name")),
      ERROR_SUCCESS);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Big", u"after", SzValue(u"target")), ERROR_SUCCESS);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Next", u"v", SzValue(u"target")), ERROR_SUCCESS);

  EXPECT_EQ(AllHits(Kind::ValueData, u"zz"), (std::vector<std::u16string>{u"\\Big"}));
  // The list holds key paths and not the text they were found by. With \Big still in it, the next
  // search would step over that key.
  SearchState.FoundDataList.clear();
  EXPECT_EQ(AllHits(Kind::ValueData, u"long"), (std::vector<std::u16string>{u"\\Big"}));
  SearchState.FoundDataList.clear();
  EXPECT_EQ(AllHits(Kind::ValueData, u"target"),
            (std::vector<std::u16string>{u"\\Big", u"\\Next"}));
}

// The largest value the store keeps, under the longest name, is tested by
// its beginning as any value is, and the values after it still are.
TEST_F(SearchEngineTest, LargestValueUnderTheLongestNameIsSearchedAndLaterValuesToo) {
  OpenTestRegistry();
  std::vector<BYTE> largest(kMaxValueDataBytes, 0);
  const std::u16string start = u"Needle";
  // Writing each letter to an even offset of a zeroed buffer gives "Needle" as little-endian
  // UTF-16, followed by zeros.
  for (std::size_t i = 0; i < start.size(); ++i) largest[2 * i] = static_cast<BYTE>(start[i]);
  const std::u16string longestName(kMaxValueNameUnits, u'n');
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Big", u"small", SzValue(u"other")), ERROR_SUCCESS);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Big", longestName, {REG_SZ, largest}),
            ERROR_SUCCESS);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Big", u"after", SzValue(u"later")), ERROR_SUCCESS);

  EXPECT_EQ(AllHits(Kind::ValueData, u"needle"), (std::vector<std::u16string>{u"\\Big"}));
  SearchState.FoundDataList.clear();
  // "later" sits in the value after the largest one, so a walk that gave up on the key there would
  // miss it.
  EXPECT_EQ(AllHits(Kind::ValueData, u"later"), (std::vector<std::u16string>{u"\\Big"}));
  SearchState.FoundDataList.clear();
  // Only the beginning counts: text deep inside the data is no hit.
  EXPECT_EQ(AllHits(Kind::ValueData, u"eedle"), std::vector<std::u16string>{});
  // No list is emptied before this search: it is the first by value name, and the data hits are
  // kept elsewhere.
  EXPECT_EQ(AllHits(Kind::ValueNames, longestName), (std::vector<std::u16string>{u"\\Big"}));
}

TEST_F(SearchEngineTest, KeysWithTheLongestNamesAreSearchedWithEverythingBelowThem) {
  // 255 units: the longest name the store keeps.
  OpenTestRegistry();
  // A name of 'A's sorts before "B", so the walk meets the long key first and must get past it to
  // reach \Parent\B.
  const std::u16string longName(255, u'A');
  const std::u16string longKey = u"\\Parent\\" + longName;
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Parent", u"v", SzValue(u"hit")), ERROR_SUCCESS);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, longKey, u"v", SzValue(u"hit")), ERROR_SUCCESS);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, longKey + u"\\Below", u"v", SzValue(u"hit")),
            ERROR_SUCCESS);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Parent\\B", u"v", SzValue(u"hit")), ERROR_SUCCESS);
  ASSERT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Parent"),
            (std::vector<std::u16string>{longName, u"B"}));

  EXPECT_EQ(AllHits(Kind::ValueData, u"hit"),
            (std::vector<std::u16string>{u"\\Parent", longKey, longKey + u"\\Below",
                                         u"\\Parent\\B"}));
  // The same value name exists in all four keys, but the hit in \Parent hides the other three from
  // later runs.
  EXPECT_EQ(AllHits(Kind::ValueNames, u"v"),
            (std::vector<std::u16string>{u"\\Parent"}));
  EXPECT_EQ(AllHits(Kind::KeyNames, longName), (std::vector<std::u16string>{longKey}));
  // longKey is still in the list from the search before, yet the walk goes below it: its name does
  // not match this text, and a subtree is stepped over when its key both matches and was reported.
  EXPECT_EQ(AllHits(Kind::KeyNames, u"Below"),
            (std::vector<std::u16string>{longKey + u"\\Below"}));
  // "Below" begins with the searched letter and is no hit, as names are compared whole.
  EXPECT_EQ(AllHits(Kind::KeyNames, u"B"), (std::vector<std::u16string>{u"\\Parent\\B"}));
}

// A chain of count keys, each named with width units; its full path.
std::u16string MakeChain(int count, int width, char16_t letter) {
  std::u16string path;
  for (int i = 0; i < count; ++i) {
    std::u16string name = u"k";
    for (const char c : std::to_string(i)) name += static_cast<char16_t>(c);
    // Pads the name to width and would also cut it, so width must leave room for "k" and the
    // digits: k0 is followed by 18 letters at width 20. The digits keep the names distinct, so a
    // search for one of them has a single hit.
    name.resize(static_cast<std::size_t>(width), letter);
    path += u'\\' + name;
  }
  // EXPECT, because the ASSERT macros return without a value and cannot be used in a function that
  // returns a string.
  EXPECT_EQ(MakeKey(HKEY_LOCAL_MACHINE, path), ERROR_SUCCESS);
  return path;
}

TEST_F(SearchEngineTest, LongAndDeepPathsAreSearchedAndReportedWhole) {
  OpenTestRegistry();
  const std::u16string path = MakeChain(30, 20, u'x');  // 630 units, 30 deep
  ASSERT_GT(path.size(), 255u);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, path, u"Deep", SzValue(u"bottom")), ERROR_SUCCESS);
  const std::u16string last = path.substr(path.rfind(u'\\') + 1);

  EXPECT_EQ(AllHits(Kind::KeyNames, last), (std::vector<std::u16string>{path}));
  EXPECT_EQ(AllHits(Kind::ValueNames, u"Deep"), (std::vector<std::u16string>{path}));
  EXPECT_EQ(AllHits(Kind::ValueData, u"bottom"), (std::vector<std::u16string>{path}));
}

TEST_F(SearchEngineTest, SearchBelowAKeyBuildsPathsFromTheGivenOne) {
  OpenTestRegistry({SZ(u"\\Top\\Mid\\Low", u"v", u"hit")});
  HKEY top = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\Top", 0, KEY_READ, &top), ERROR_SUCCESS);
  // The third argument is the path reported for the starting key, and names found below are
  // appended to it: "\Top\Mid" plus "\Low". The search does not work it out from the handle, so
  // the caller must pass a path that fits the first two.
  SearchValueData(top, u"Mid", u"\\Top\\Mid", u"hit");
  RegCloseKey(top);
  EXPECT_EQ(SearchState.DataFound, 1);
  EXPECT_EQ(SearchState.FoundDataPath, u"\\Top\\Mid\\Low");
}

TEST_F(SearchEngineTest, ProgressIsReportedDuringLongWalks) {
  OpenTestRegistry();
  std::vector<std::u16string> keys;
  for (int i = 0; i < 5000; ++i) {
    std::u16string number;
    for (const char c : std::to_string(i)) number += static_cast<char16_t>(c);
    keys.push_back(u"HKEY_LOCAL_MACHINE\\K" + number);
  }
  std::vector<RegistrySeed> seed;
  for (const std::u16string& key : keys)
    seed.push_back({key.c_str(), nullptr, REG_NONE, nullptr, 0});
  ASSERT_TRUE(RegistryStoreSeed(seed.data(), seed.size()));
  // Static, so that the lambda can count without a capture; the reset below is needed when the
  // test is repeated in one process.
  static int calls;
  calls = 0;
  SearchState.SearchProgress = [] { ++calls; };
  // The text must match no key: a hit would end the walk early. With 5,000 keys the count passes
  // 4,096 once and stays short of 8,192.
  EXPECT_EQ(RunOnce(Kind::KeyNames, u"absent"), u"none");
  EXPECT_EQ(calls, 1);  // every 4,096 keys
}

}  // namespace
