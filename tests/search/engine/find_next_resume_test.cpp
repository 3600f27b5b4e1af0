// Find Next going on from where the last run of its search stopped: it
// must report exactly what a walk from the root reports, in the same
// order, and walk from the root whenever the registry, the root, the text
// or the lists have changed since.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "search/engine/search_engine.h"
#include "tests/support/registry_fixture.h"

namespace {

enum class Kind { KeyNames, ValueNames, ValueData };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::KeyNames:
      return "key names";
    case Kind::ValueNames:
      return "value names";
    case Kind::ValueData:
      return "value data";
  }
  return "";
}

// The SearchState fields of one kind of search.
struct KindFields {
  void (*search)(HKEY, const WCHAR*, const WCHAR*, const WCHAR*);
  int* flag;
  std::u16string* foundPath;
  FoundList* reported;
  SearchResumePoint* resume;
};

KindFields Fields(Kind kind) {
  switch (kind) {
    case Kind::KeyNames:
      return {SearchKeyNames, &SearchState.KeyFound, &SearchState.FoundKeyPath, &SearchState.FoundKeyList,
              &SearchState.KeyResume};
    case Kind::ValueNames:
      return {SearchValueNames, &SearchState.ValueFound, &SearchState.FoundValuePath,
              &SearchState.FoundValueList, &SearchState.ValueResume};
    case Kind::ValueData:
      break;
  }
  return {SearchValueData, &SearchState.DataFound, &SearchState.FoundDataPath, &SearchState.FoundDataList,
          &SearchState.DataResume};
}

// One run of the search below root\name, as Find Next runs it; the new
// hit's path or "none".
std::u16string RunOnce(Kind kind, const std::u16string& text, HKEY root = HKEY_LOCAL_MACHINE,
                       const std::u16string& name = u"") {
  const KindFields fields = Fields(kind);
  *fields.flag = 0;
  fields.search(root, name.c_str(), u"", text.c_str());
  return *fields.flag == 1 ? *fields.foundPath : u"none";
}

// Runs until nothing new is found; with fromRoot, the resume point is
// dropped before every run, so that each walks from the root.
std::vector<std::u16string> AllHits(Kind kind, const std::u16string& text, bool fromRoot,
                                    const std::u16string& name = u"") {
  std::vector<std::u16string> hits;
  for (int run = 0; run < 200; ++run) {
    if (fromRoot) *Fields(kind).resume = SearchResumePoint{};
    const std::u16string hit = RunOnce(kind, text, HKEY_LOCAL_MACHINE, name);
    if (hit == u"none") break;
    hits.push_back(hit);
  }
  return hits;
}

// The next hit, found twice from the same state: once by a walk from the
// root and once as Find Next finds it; the test fails when they differ.
std::u16string NextHitBothWays(Kind kind, const std::u16string& text) {
  const KindFields fields = Fields(kind);
  const FoundList reported = *fields.reported;
  const SearchResumePoint resume = *fields.resume;
  *fields.resume = SearchResumePoint{};
  const std::u16string fromRoot = RunOnce(kind, text);
  *fields.reported = reported;
  *fields.resume = resume;
  const std::u16string resumed = RunOnce(kind, text);
  EXPECT_EQ(Utf8(resumed), Utf8(fromRoot)) << KindName(kind);
  return resumed;
}

class FindNextResumeTest : public RegistryTest {
 protected:
  void SetUp() override { ResetSearchState(); }
  void TearDown() override {
    RegistryTest::TearDown();
    ResetSearchState();
  }
};

// Hits of every kind: in the root itself, below other hits, siblings, a
// long path, and keys without hits between them.
void OpenNestedHits() {
  OpenTestRegistry({
      {u"HKEY_LOCAL_MACHINE", u"Needle", REG_SZ, u"needle in the root", 0},
      {u"HKEY_LOCAL_MACHINE\\A0", u"other", REG_SZ, u"hay", 0},
      {u"HKEY_LOCAL_MACHINE\\A\\Needle", u"Needle", REG_SZ, u"needle", 0},
      {u"HKEY_LOCAL_MACHINE\\A\\Needle\\Needle", u"Needle", REG_SZ, u"NEEDLE", 0},
      {u"HKEY_LOCAL_MACHINE\\A\\Needle\\Deep\\Needle", u"v", REG_SZ, u"needles", 0},
      {u"HKEY_LOCAL_MACHINE\\A\\Needle\\Hay", u"v", REG_SZ, u"hay", 0},
      {u"HKEY_LOCAL_MACHINE\\A\\Other", u"x", REG_SZ, u"needle too", 0},
      {u"HKEY_LOCAL_MACHINE\\A\\Other", u"needle", REG_DWORD, nullptr, 7},
      {u"HKEY_LOCAL_MACHINE\\B\\C\\D\\E\\F\\G\\H\\I\\J\\K\\L\\M\\N\\O\\Needle", u"Needle",
       REG_BINARY, u"6E 00 65 00 65 00 64 00 6C 00 65 00", 0},
      {u"HKEY_LOCAL_MACHINE\\B\\C\\D\\Needle", nullptr, REG_NONE, nullptr, 0},
      {u"HKEY_LOCAL_MACHINE\\B\\Empty", nullptr, REG_NONE, nullptr, 0},
      {u"HKEY_LOCAL_MACHINE\\S\\one\\Needle", u"NEEDLE", REG_SZ, u"needle", 0},
      {u"HKEY_LOCAL_MACHINE\\S\\two\\needle", u"v", REG_SZ, u"needle", 0},
      {u"HKEY_LOCAL_MACHINE\\S\\Three", u"Needle", REG_MULTI_SZ, u"needle\nhay", 0},
      {u"HKEY_LOCAL_MACHINE\\S\\Three\\Needle", u"Needle", REG_SZ, u"n", 0},
      {u"HKEY_LOCAL_MACHINE\\Z", u"v", REG_SZ, u"hay", 0},
  });
}

struct EquivalenceCase {
  Kind kind;
  const char16_t* text;
  const char16_t* below;  // the search's root below HKEY_LOCAL_MACHINE
  std::size_t atLeast;    // hits the fixture holds, so the case tests something
};

std::ostream& operator<<(std::ostream& out, const EquivalenceCase& c) {
  return out << KindName(c.kind) << " '" << Utf8(c.text) << "' below '" << Utf8(c.below) << "'";
}

class ResumeEquivalenceTest : public FindNextResumeTest,
                              public ::testing::WithParamInterface<EquivalenceCase> {};

TEST_P(ResumeEquivalenceTest, FindNextReportsWhatWalksFromTheRootReport) {
  const EquivalenceCase& c = GetParam();
  OpenNestedHits();
  const std::vector<std::u16string> fromRoot = AllHits(c.kind, c.text, true, c.below);
  ASSERT_GE(fromRoot.size(), c.atLeast);
  EmptyFoundLists();

  const KindFields fields = Fields(c.kind);
  std::vector<std::u16string> resumed;
  for (int run = 0; run < 200; ++run) {
    const std::u16string hit = RunOnce(c.kind, c.text, HKEY_LOCAL_MACHINE, c.below);
    if (hit == u"none") {
      EXPECT_TRUE(fields.resume->valid && fields.resume->exhausted) << "a miss is remembered";
      break;
    }
    resumed.push_back(hit);
    EXPECT_TRUE(fields.resume->valid) << Utf8(hit);
    EXPECT_EQ(Utf8(fields.resume->hitPath), Utf8(hit));
  }
  std::vector<std::string> expected;
  std::vector<std::string> actual;
  for (const std::u16string& hit : fromRoot) expected.push_back(Utf8(hit));
  for (const std::u16string& hit : resumed) actual.push_back(Utf8(hit));
  EXPECT_EQ(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResumeEquivalenceTest,
                         ::testing::Values(EquivalenceCase{Kind::KeyNames, u"needle", u"", 6},
                                           EquivalenceCase{Kind::ValueNames, u"Needle", u"", 6},
                                           EquivalenceCase{Kind::ValueData, u"needle", u"", 9},
                                           EquivalenceCase{Kind::ValueData, u"N", u"", 10},
                                           EquivalenceCase{Kind::ValueNames, u"v", u"", 4},
                                           EquivalenceCase{Kind::KeyNames, u"needle", u"\\A", 1},
                                           EquivalenceCase{Kind::ValueData, u"needle", u"\\A", 4},
                                           EquivalenceCase{Kind::ValueNames, u"Needle",
                                                           u"\\A\\Needle", 2},
                                           EquivalenceCase{Kind::KeyNames, u"d", u"\\B\\C", 1}));

// ---- Changes between two runs -------------------------------------------------------------

// The hit with the longest path in the fixture.
#define LONG_HIT u"\\B\\C\\D\\E\\F\\G\\H\\I\\J\\K\\L\\M\\N\\O\\Needle"

struct ChangeCase {
  const char* label;
  Kind kind;
  const char16_t* text;
  int runsBefore;  // runs before the change
  void (*change)();
  std::vector<std::u16string> after;  // every hit reported after the change
};

std::ostream& operator<<(std::ostream& out, const ChangeCase& c) {
  return out << c.label;
}

class ResumeAfterChangeTest : public FindNextResumeTest,
                              public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ResumeAfterChangeTest, TheNextRunSeesTheChangeAsAWalkFromTheRootDoes) {
  const ChangeCase& c = GetParam();
  OpenNestedHits();
  for (int run = 0; run < c.runsBefore; ++run) {
    ASSERT_NE(RunOnce(c.kind, c.text), u"none");
    ASSERT_TRUE(Fields(c.kind).resume->valid);
  }
  c.change();
  std::vector<std::u16string> after;
  for (int run = 0; run < 200; ++run) {
    const std::u16string hit = NextHitBothWays(c.kind, c.text);
    if (hit == u"none") break;
    after.push_back(hit);
  }
  std::vector<std::string> expected;
  std::vector<std::string> actual;
  for (const std::u16string& hit : c.after) expected.push_back(Utf8(hit));
  for (const std::u16string& hit : after) actual.push_back(Utf8(hit));
  EXPECT_EQ(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResumeAfterChangeTest,
    ::testing::Values(
        // The last hit is the long one below \B: a new hit below \A leaves
        // every index on the way to it as it was.
        ChangeCase{
            "key added before the last hit",
            Kind::KeyNames,
            u"needle",
            2,
            [] { ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\A\\Other\\Needle"), ERROR_SUCCESS); },
            {u"\\A\\Other\\Needle", u"\\B\\C\\D\\Needle", u"\\S\\one\\Needle",
             u"\\S\\Three\\Needle", u"\\S\\two\\needle"}},
        ChangeCase{
            "key added before a component of the last hit's path",
            Kind::KeyNames,
            u"needle",
            2,
            [] { ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\B\\Aa\\Needle"), ERROR_SUCCESS); },
            {u"\\B\\Aa\\Needle", u"\\B\\C\\D\\Needle", u"\\S\\one\\Needle", u"\\S\\Three\\Needle",
             u"\\S\\two\\needle"}},
        ChangeCase{"key added after the last hit",
                   Kind::ValueNames,
                   u"Needle",
                   3,
                   [] {
                     ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\A0\\New", u"Needle", SzValue(u"")),
                               ERROR_SUCCESS);
                   },
                   {u"\\A0\\New", LONG_HIT, u"\\S\\one\\Needle", u"\\S\\Three"}},
        ChangeCase{"the last hit deleted",
                   Kind::ValueData,
                   u"needle",
                   3,
                   [] {
                     ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\A\\Needle\\Deep"),
                               ERROR_SUCCESS);
                   },
                   {u"\\A\\Needle\\Needle", u"\\A\\Other", LONG_HIT, u"\\S\\one\\Needle",
                    u"\\S\\Three", u"\\S\\two\\needle"}},
        ChangeCase{"a later hit deleted",
                   Kind::ValueData,
                   u"needle",
                   3,
                   [] { ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\B"), ERROR_SUCCESS); },
                   {u"\\A\\Needle\\Needle", u"\\A\\Other", u"\\S\\one\\Needle", u"\\S\\Three",
                    u"\\S\\two\\needle"}},
        ChangeCase{"a value before the last hit changed to match",
                   Kind::ValueData,
                   u"needle",
                   4,
                   [] {
                     ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\A\\Needle\\Hay", u"v",
                                        SzValue(u"needle now")),
                               ERROR_SUCCESS);
                   },
                   {u"\\A\\Needle\\Hay", u"\\A\\Other", LONG_HIT, u"\\S\\one\\Needle",
                    u"\\S\\Three", u"\\S\\two\\needle"}},
        ChangeCase{
            "a value of the root changed to match no more",
            Kind::ValueData,
            u"needle",
            1,
            [] {
              ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"", u"Needle", SzValue(u"hay")),
                        ERROR_SUCCESS);
            },
            {u"\\A\\Needle", u"\\A\\Needle\\Deep\\Needle", u"\\A\\Needle\\Needle", u"\\A\\Other",
             LONG_HIT, u"\\S\\one\\Needle", u"\\S\\Three", u"\\S\\two\\needle"}}),
    [](const ::testing::TestParamInfo<ChangeCase>& param) {
      std::string name;
      for (const char* c = param.param.label; *c != 0; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

// ---- Other roots, texts and lists ---------------------------------------------------------------

TEST_F(FindNextResumeTest, AnotherRootIsWalkedFromItsTop) {
  // The same chain of names under both roots, but under HKEY_CURRENT_USER
  // an earlier hit too.
  OpenTestRegistry({
      {u"HKEY_LOCAL_MACHINE\\A", nullptr, REG_NONE, nullptr, 0},
      {u"HKEY_LOCAL_MACHINE\\B\\Needle", nullptr, REG_NONE, nullptr, 0},
      {u"HKEY_CURRENT_USER\\A\\Needle", nullptr, REG_NONE, nullptr, 0},
      {u"HKEY_CURRENT_USER\\B\\Needle", nullptr, REG_NONE, nullptr, 0},
  });
  EXPECT_EQ(RunOnce(Kind::KeyNames, u"needle"), u"\\B\\Needle");
  EXPECT_EQ(RunOnce(Kind::KeyNames, u"needle", HKEY_CURRENT_USER), u"\\A\\Needle");
  // \B\Needle was reported under the other root: stepped over.
  EXPECT_EQ(RunOnce(Kind::KeyNames, u"needle", HKEY_CURRENT_USER), u"none");
}

TEST_F(FindNextResumeTest, AnotherTextIsSearchedFromTheTop) {
  OpenTestRegistry({
      {u"HKEY_LOCAL_MACHINE\\A\\Needle", nullptr, REG_NONE, nullptr, 0},
      {u"HKEY_LOCAL_MACHINE\\B\\Needle", nullptr, REG_NONE, nullptr, 0},
  });
  EXPECT_EQ(RunOnce(Kind::KeyNames, u"needle"), u"\\A\\Needle");
  EXPECT_EQ(RunOnce(Kind::KeyNames, u"a"), u"\\A");
}

TEST_F(FindNextResumeTest, EmptiedListsDropThePointsAndTheWalkStartsAgain) {
  OpenNestedHits();
  EXPECT_EQ(RunOnce(Kind::ValueNames, u"Needle"), u"");
  EXPECT_EQ(RunOnce(Kind::ValueNames, u"Needle"), u"\\A\\Needle");
  EmptyFoundLists();
  EXPECT_FALSE(SearchState.ValueResume.valid);
  EXPECT_EQ(RunOnce(Kind::ValueNames, u"Needle"), u"");
  // Lists emptied behind the engine's back are noticed too.
  SearchState.FoundValueList.clear();
  EXPECT_EQ(RunOnce(Kind::ValueNames, u"Needle"), u"");
}

TEST_F(FindNextResumeTest, AMissHoldsUntilTheRegistryOrTheListChanges) {
  OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\A\\Needle", nullptr, REG_NONE, nullptr, 0}});
  EXPECT_EQ(RunOnce(Kind::KeyNames, u"needle"), u"\\A\\Needle");
  EXPECT_TRUE(SearchState.KeyResume.valid);
  EXPECT_FALSE(SearchState.KeyResume.exhausted);
  EXPECT_EQ(RunOnce(Kind::KeyNames, u"needle"), u"none");
  EXPECT_TRUE(SearchState.KeyResume.valid);
  EXPECT_TRUE(SearchState.KeyResume.exhausted);
  EXPECT_EQ(RunOnce(Kind::KeyNames, u"needle"), u"none");
  // A new key of that name is found by the next run.
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\B\\Needle"), ERROR_SUCCESS);
  EXPECT_EQ(RunOnce(Kind::KeyNames, u"needle"), u"\\B\\Needle");
  EXPECT_EQ(RunOnce(Kind::KeyNames, u"needle"), u"none");
  // So is a reported one, once the list is emptied.
  SearchState.FoundKeyList.clear();
  EXPECT_EQ(RunOnce(Kind::KeyNames, u"needle"), u"\\A\\Needle");
  // Another text is another search.
  EXPECT_EQ(RunOnce(Kind::KeyNames, u"A"), u"\\A");
}

TEST_F(FindNextResumeTest, APointThatNoLongerMatchesTheTreeIsNotTrusted) {
  OpenNestedHits();
  EXPECT_EQ(RunOnce(Kind::KeyNames, u"needle"), u"\\A\\Needle");
  // The indexes now lead to \S\one, not to the key named: the run must
  // walk from the root, not go on after \S\one.
  SearchState.KeyResume.indexes = {3, 0};
  EXPECT_EQ(RunOnce(Kind::KeyNames, u"needle"), LONG_HIT);
  // An index past the last subkey.
  SearchState.KeyResume.indexes[0] = 1000;
  EXPECT_EQ(RunOnce(Kind::KeyNames, u"needle"), u"\\B\\C\\D\\Needle");
}

TEST_F(FindNextResumeTest, FindNextWalksOnlyWhatLiesAfterTheLastHit) {
  // 6,000 keys; hits in the first and the last. A walk from the root
  // reports progress once every 4,096 keys it visits.
  OpenTestRegistry();
  std::vector<std::u16string> keys;
  for (int i = 0; i < 6000; ++i) {
    std::u16string number;
    for (const char c : std::to_string(10000 + i)) number += static_cast<char16_t>(c);
    keys.push_back(u"HKEY_LOCAL_MACHINE\\K" + number);
  }
  std::vector<RegistrySeed> seed;
  for (const std::u16string& key : keys) seed.push_back({key.c_str(), u"v", REG_SZ, u"hay", 0});
  seed.front().text = u"needle";
  seed[4500].text = u"needle";
  seed.back().text = u"needle";
  ASSERT_TRUE(RegistryStoreSeed(seed.data(), seed.size()));
  static int calls;
  calls = 0;
  SearchState.SearchProgress = [] { ++calls; };

  EXPECT_EQ(RunOnce(Kind::ValueData, u"needle"), u"\\K10000");
  EXPECT_EQ(RunOnce(Kind::ValueData, u"needle"), u"\\K14500");
  EXPECT_EQ(calls, 1);  // 4,500 keys from the last hit on
  EXPECT_EQ(RunOnce(Kind::ValueData, u"needle"), u"\\K15999");
  EXPECT_EQ(calls, 1);  // 1,500 more
  EXPECT_EQ(RunOnce(Kind::ValueData, u"needle"), u"none");
  EXPECT_EQ(calls, 1);  // the miss went on from the last hit: nothing left
  EXPECT_EQ(RunOnce(Kind::ValueData, u"needle"), u"none");
  EXPECT_EQ(calls, 1);  // nothing changed since the miss: no walk at all
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\K10001", u"v", SzValue(u"hay")), ERROR_SUCCESS);
  EXPECT_EQ(RunOnce(Kind::ValueData, u"needle"), u"none");
  EXPECT_EQ(calls, 2);  // the registry changed: the walk starts at the root
}

}  // namespace
