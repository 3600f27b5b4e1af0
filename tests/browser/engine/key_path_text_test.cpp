// Key paths as people type and paste them, resolved against a registry:
// every spelling of a root, letter case, stray backslashes, value names,
// and what is said about a path that names nothing.
#include "browser/engine/key_path_text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "browser/engine/recent_paths.h"
#include "tests/support/registry_fixture.h"

namespace {

// Resolves typed paths with ResolveKeyPathText against a small registry that SetUp opens for each
// test. Success fills a KeyPathTarget with the root, the path in its stored spelling and, if the
// path names a value, that value's name; failure gives a sentence for the user. Two tables cover
// the accepted and the refused forms, and separate tests cover long names and a key with many
// siblings. The last two tests need no registry: one turns targets back into text, the other
// checks the list of recent paths.
class KeyPathTextTest : public RegistryTest {
 protected:
  void SetUp() override {
    // Comm holds both a key and a value named Tcpip, so one path can mean either. It also holds a
    // value named a\b, whose path looks just like that of a key two levels down.
    OpenTestRegistry({
        {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip", u"Mtu", REG_DWORD, nullptr, 1500},
        {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Parms", nullptr, REG_NONE, nullptr, 0},
        {u"HKEY_LOCAL_MACHINE\\Comm", u"Tcpip", REG_SZ, u"value beside the key", 0},
        {u"HKEY_LOCAL_MACHINE\\Comm", u"a\\b", REG_SZ, u"a name with a backslash", 0},
        {u"HKEY_CURRENT_USER\\Software\\Zenvek", nullptr, REG_NONE, nullptr, 0},
        {u"HKEY_CLASSES_ROOT\\.reg", nullptr, REG_NONE, nullptr, 0},
        {u"HKEY_USERS\\Default", nullptr, REG_NONE, nullptr, 0},
    });
  }
};

// The stored path begins with a backslash and leaves out the root, so it is empty when the root
// itself is meant.
struct FoundCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores,
  // and no two cases in a table may share one.
  const char* label;
  const char16_t* typed;
  HKEY root;
  const char16_t* keyPath;      // as stored
  const char16_t* valueName;    // null: the path names a key
};

class KeyPathTextFoundTest : public KeyPathTextTest,
                             public ::testing::WithParamInterface<FoundCase> {};

TEST_P(KeyPathTextFoundTest, ResolvesToTheStoredNames) {
  const FoundCase& c = GetParam();
  KeyPathTarget target;
  std::u16string failure;
  // The target has meaning only after success, so a failure ends the test here and prints the
  // sentence the user would have seen.
  ASSERT_TRUE(ResolveKeyPathText(c.typed, &target, &failure)) << Utf8(failure);
  EXPECT_EQ(target.root, c.root);
  EXPECT_EQ(target.keyPath, c.keyPath);
  EXPECT_EQ(target.namesValue, c.valueName != nullptr);
  // A path that names a key must leave the value name empty, so the field can be compared in both
  // cases.
  EXPECT_EQ(target.valueName, c.valueName != nullptr ? c.valueName : u"");
}

// For HKLM\Comm\A\B there is no key A below Comm, so the whole rest, A\B, is matched against the
// value names regardless of case and found as a\b. The target then holds the path \Comm and the
// value name in its stored spelling.
INSTANTIATE_TEST_SUITE_P(
    Forms, KeyPathTextFoundTest,
    ::testing::Values(
        FoundCase{"FullRoot", u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip", HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", nullptr},
        FoundCase{"ShortRoot", u"HKLM\\Comm\\Tcpip", HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", nullptr},
        FoundCase{"AnyCase", u"hklm\\COMM\\tcpip", HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", nullptr},
        FoundCase{"FullRootInSmallLetters", u"hkey_local_machine\\comm", HKEY_LOCAL_MACHINE, u"\\Comm", nullptr},
        FoundCase{"Backslashes", u"\\HKLM\\Comm\\Tcpip\\", HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", nullptr},
        FoundCase{"PastedWithBlanksAndLineBreak", u"  HKLM\\Comm\r\n", HKEY_LOCAL_MACHINE, u"\\Comm", nullptr},
        FoundCase{"CurrentUser", u"HKCU\\software\\zenvek", HKEY_CURRENT_USER, u"\\Software\\Zenvek", nullptr},
        FoundCase{"ClassesRoot", u"HKCR\\.REG", HKEY_CLASSES_ROOT, u"\\.reg", nullptr},
        FoundCase{"Users", u"HKU\\default", HKEY_USERS, u"\\Default", nullptr},
        FoundCase{"ShortRootAlone", u"HKU", HKEY_USERS, u"", nullptr},
        FoundCase{"RootWithTrailingBackslash", u"HKEY_USERS\\", HKEY_USERS, u"", nullptr},
        FoundCase{"ValueName", u"HKLM\\Comm\\Tcpip\\mtu", HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"Mtu"},
        // A key wins over a value of the same name.
        FoundCase{"KeyBeforeValue", u"HKLM\\Comm\\Tcpip", HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", nullptr},
        // A value's name may hold backslashes.
        FoundCase{"ValueNameWithBackslash", u"HKLM\\Comm\\A\\B", HKEY_LOCAL_MACHINE, u"\\Comm", u"a\\b"}),
    [](const ::testing::TestParamInfo<FoundCase>& found) { return std::string(found.param.label); });

// The failure is the whole sentence, so a change of wording in the resolver has to be repeated
// here.
struct FailureCase {
  const char* label;
  const char16_t* typed;
  const char16_t* failure;
};

class KeyPathTextFailureTest : public KeyPathTextTest,
                               public ::testing::WithParamInterface<FailureCase> {};

TEST_P(KeyPathTextFailureTest, SaysWhatIsMissing) {
  KeyPathTarget target;
  std::u16string failure;
  EXPECT_FALSE(ResolveKeyPathText(GetParam().typed, &target, &failure));
  // Both sides are turned into UTF-8 so that a mismatch prints as readable text.
  EXPECT_EQ(Utf8(failure), Utf8(GetParam().failure));
}

// The walk stops at the first name that is missing: for hklm\comm\tcpip\Nothing\Below the sentence
// names Nothing and does not mention Below. An empty name between two backslashes is reported as
// such, not skipped. Text of blanks and line breaks alone gets the same hint as no text.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyPathTextFailureTest,
    ::testing::Values(
        FailureCase{"MissingKey", u"HKEY_LOCAL_MACHINE\\Comm\\Foo",
                    u"HKEY_LOCAL_MACHINE\\Comm has no key named Foo."},
        // The deepest key found is named as stored, the missing part as typed.
        FailureCase{"MissingBelowStoredNames", u"hklm\\comm\\tcpip\\Nothing\\Below",
                    u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip has no key named Nothing."},
        FailureCase{"MissingBelowARoot", u"HKLM\\Missing", u"HKEY_LOCAL_MACHINE has no key named Missing."},
        FailureCase{"EmptyName", u"HKLM\\Comm\\\\Tcpip",
                    u"The path has an empty name below HKEY_LOCAL_MACHINE\\Comm (two "
                    u"backslashes in a row)."},
        FailureCase{"Empty", u"", u"Type the path of a key, for example HKEY_LOCAL_MACHINE\\Software."},
        FailureCase{"OnlyLineBreaks", u" \r\n", u"Type the path of a key, for example HKEY_LOCAL_MACHINE\\Software."},
        FailureCase{"UnknownRoot", u"HKXX\\Comm",
                    u"HKXX is not a root key. A path begins with HKEY_CLASSES_ROOT, "
                    u"HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or HKEY_USERS (or HKCR, HKCU, HKLM, "
                    u"HKU)."},
        FailureCase{"NoRoot", u"Comm\\Tcpip",
                    u"Comm is not a root key. A path begins with HKEY_CLASSES_ROOT, "
                    u"HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or HKEY_USERS (or HKCR, HKCU, HKLM, "
                    u"HKU)."}),
    [](const ::testing::TestParamInfo<FailureCase>& refused) {
      return std::string(refused.param.label);
    });

TEST_F(KeyPathTextTest, NamesLongerThanAnyKeyNameAreNoKeysButMayBeValues) {
  // Key names end at 255 characters, so 300 cannot be a key, yet the resolver must still try the
  // name as a value.
  const std::u16string longName(300, u'v');
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm", longName, SzValue(u"x")), ERROR_SUCCESS);
  KeyPathTarget target;
  std::u16string failure;
  ASSERT_TRUE(ResolveKeyPathText(u"HKLM\\Comm\\" + longName, &target, &failure));
  EXPECT_TRUE(target.namesValue);
  EXPECT_EQ(target.valueName, longName);
  // One character more matches neither a key nor a value, and the sentence repeats the long name
  // uncut.
  EXPECT_FALSE(ResolveKeyPathText(u"HKLM\\Comm\\" + longName + u"x", &target, &failure));
  EXPECT_EQ(failure, u"HKEY_LOCAL_MACHINE\\Comm has no key named " + longName + u"x.");
}

TEST_F(KeyPathTextTest, StoredCaseIsFoundAmongManySiblings) {
  // The stored name is looked up in the sorted listing of the parent's
  // subkeys: the key sits among many on either side.
  for (int i = 0; i < 300; ++i) {
    // The capital letter runs fastest: i = 25 gives KZa and i = 26 gives KAb. No two names differ
    // only in case, so this makes 300 separate keys.
    ASSERT_EQ(MakeKey(HKEY_CURRENT_USER, u"\\Many\\K" + std::u16string(1, u'A' + i % 26) +
                                             std::u16string(1, u'a' + i / 26)),
              ERROR_SUCCESS);
  }
  // Sorts behind all the K names, while KZa, looked up below, has K names on both sides.
  ASSERT_EQ(MakeKey(HKEY_CURRENT_USER, u"\\Many\\MiXeD"), ERROR_SUCCESS);
  KeyPathTarget target;
  std::u16string failure;
  ASSERT_TRUE(ResolveKeyPathText(u"HKCU\\MANY\\mixed", &target, &failure));
  EXPECT_EQ(target.keyPath, u"\\Many\\MiXeD");
  ASSERT_TRUE(ResolveKeyPathText(u"HKCU\\many\\kza", &target, &failure));
  EXPECT_EQ(target.keyPath, u"\\Many\\KZa");
}

TEST(KeyPathTargetText, ShowsTheRootThePathAndTheValue) {
  EXPECT_EQ(KeyPathTargetText({HKEY_LOCAL_MACHINE, u"\\Comm", false, u""}),
            u"HKEY_LOCAL_MACHINE\\Comm");
  // An empty path adds no trailing backslash to the root.
  EXPECT_EQ(KeyPathTargetText({HKEY_USERS, u"", false, u""}), u"HKEY_USERS");
  EXPECT_EQ(KeyPathTargetText({HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", true, u"Mtu"}),
            u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Mtu");
}

TEST(RecentPaths, NewestFirstWithoutTwinsAndAtMostTen) {
  std::vector<std::u16string> recent;
  // Twelve paths, Ka to Kl, go into a list of ten, so the two oldest, Ka and Kb, drop out and Kc
  // is left at the end.
  for (int i = 0; i < 12; ++i) NoteRecentPath(&recent, u"HKLM\\K" + std::u16string(1, u'a' + i));
  ASSERT_EQ(recent.size(), kRecentPathCount);
  EXPECT_EQ(recent.front(), u"HKLM\\Kl");
  EXPECT_EQ(recent.back(), u"HKLM\\Kc");
  // Going again to a path already listed (in another letter case) moves it
  // to the front instead of listing it twice.
  NoteRecentPath(&recent, u"hklm\\KF");
  ASSERT_EQ(recent.size(), kRecentPathCount);
  // The new spelling replaces the old one. The old entry is taken out before the list is cut to
  // ten, so Kc keeps its place at the end.
  EXPECT_EQ(recent.front(), u"hklm\\KF");
  EXPECT_EQ(std::count(recent.begin(), recent.end(), u"HKLM\\Kf"), 0);
  EXPECT_EQ(recent.back(), u"HKLM\\Kc");
}

}  // namespace
