// What makes a list read by a handle stale: changes of its own key only.
#include <gtest/gtest.h>

#include "platform/store/change_log.h"

namespace {

// Ids of two different keys: the one whose lists are checked, and one that only makes noise in the
// log.
constexpr std::int64_t kListed = 7;
constexpr std::int64_t kElsewhere = 8;

TEST(ChangeLog, WritesToOtherKeysNeverMakeAListStale) {
  ChangeLog changes;
  changes.Record(kListed, ChangeKind::Subkeys);
  // The mark is taken after the key's own record, so that earlier change counts as already seen.
  const std::uint64_t read = changes.Now();
  for (int i = 0; i < 300; ++i) changes.Record(kElsewhere, ChangeKind::Subkeys);
  // Touches keys 9 to 308, each once, so the log has to cope with many different keys and not just
  // many records. None of them is key 7.
  for (int i = 0; i < 300; ++i) changes.Record(kElsewhere + 1 + i, ChangeKind::Values);
  // Subkeys and values of one key go stale separately: this makes its value list stale and leaves
  // its subkey list current.
  changes.Record(kListed, ChangeKind::Values);
  EXPECT_TRUE(changes.UnchangedSince(read, kListed, ChangeKind::Subkeys));
  EXPECT_FALSE(changes.UnchangedSince(read, kListed, ChangeKind::Values));
  EXPECT_FALSE(changes.UnchangedSince(read, kElsewhere, ChangeKind::Subkeys));
}

TEST(ChangeLog, AChangeOfTheKeyItselfOrOfEverythingMakesItStale) {
  struct Case {
    const char* what;
    void (*change)(ChangeLog&);
    bool stale;
  };
  const Case cases[] = {
      {"nothing", [](ChangeLog&) {}, false},
      {"its subkeys", [](ChangeLog& c) { c.Record(kListed, ChangeKind::Subkeys); }, true},
      {"its subkeys after 100,000 other writes",
       [](ChangeLog& c) {
         // A long run of records for another key must not push out or hide the one that follows.
         for (int i = 0; i < 100000; ++i) c.Record(kElsewhere, ChangeKind::Subkeys);
         c.Record(kListed, ChangeKind::Subkeys);
       },
       true},
      {"everything", [](ChangeLog& c) { c.RecordEverything(); }, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    ChangeLog changes;
    changes.Record(kElsewhere, ChangeKind::Values);
    const std::uint64_t read = changes.Now();
    test.change(changes);
    EXPECT_EQ(changes.UnchangedSince(read, kListed, ChangeKind::Subkeys), !test.stale);
    // A list never read is never current.
    EXPECT_FALSE(changes.UnchangedSince(0, kListed, ChangeKind::Subkeys));
  }
}

TEST(ChangeLog, ManyKeysChangedStillMakeEachOfThemStale) {
  ChangeLog changes;
  const std::uint64_t read = changes.Now();
  for (std::int64_t key = 100; key < 100 + 200000; ++key) changes.Record(key, ChangeKind::Subkeys);
  // 65636 is 100 + 65536, so these two keys agree in their low 16 bits. All four lie in the
  // recorded range, 100 to 200099.
  for (const std::int64_t key : {100, 1000, 65636, 199999}) {
    EXPECT_FALSE(changes.UnchangedSince(read, key, ChangeKind::Subkeys)) << key;
  }
  const std::uint64_t later = changes.Now();
  // However many keys were recorded before the mark, a later change of key 5 alone must leave key
  // 6 current.
  changes.Record(5, ChangeKind::Values);
  EXPECT_TRUE(changes.UnchangedSince(later, 6, ChangeKind::Values));
}

}  // namespace
