// The registry's history: every kind of step undone and redone exactly,
// many levels, the redo line, the bound, older files, other programs.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/store/process_support.h"
#include "tests/store/store_test_support.h"
#include "tests/support/registry_fixture.h"

namespace {

// Makes changes to a registry store, undoes and redoes them, and compares the result with text
// dumps taken before and after. Snapshot, built on DumpKey and Hex, turns the four roots into one
// string, so one comparison covers names, order, types and bytes. Changes made inside a
// RegistryStoreAction become one named step; without an action or a group each store call that
// changes something is its own step. History lists the steps newest first, and undone ones stay
// listed until a new change drops them. Tests on a real file close the store before reading it
// with plain SQL or starting child processes.
class StoreHistory : public RegistryTest {};

// The dump does not name the roots, so this fixed order is what tells their parts of the text
// apart.
const HKEY kRoots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};

// Two digits for each byte, high half first, so 0x5a gives 5a and bytes of different lengths
// cannot read alike.
std::string Hex(const std::vector<BYTE>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const BYTE b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

// Goes depth first: the key, its values, then each subkey. The path is empty for a root and
// otherwise starts with a backslash. A dword Mtu of 1500 gives a line with the name, type 4 and
// dc050000.
void DumpKey(HKEY root, const std::u16string& path, std::string* out) {
  *out += "K " + Utf8(path) + "\n";
  for (const std::u16string& name : ValueNames(root, path)) {
    // A name that is listed but cannot be read is written as type 999 and missing, so the damage
    // shows up in the comparison instead of being passed over.
    const std::optional<StoredValue> value = ReadValue(root, path, name);
    *out += "  V " + Utf8(name) + " " + std::to_string(value ? value->type : 999) + " " +
            (value ? Hex(value->data) : "missing") + "\n";
  }
  for (const std::u16string& child : SubkeyNames(root, path)) {
    DumpKey(root, path + u"\\" + child, out);
  }
}

// Everything the registry holds, in enumeration order, with the letter
// case of every name, the types and the bytes.
std::string Snapshot() {
  std::string out;
  for (const HKEY root : kRoots) DumpKey(root, u"", &out);
  return out;
}

std::vector<RegistryHistoryStep> History() {
  std::vector<RegistryHistoryStep> steps;
  // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void. After a
  // failure the caller goes on with whatever the list holds.
  EXPECT_EQ(RegistryStoreHistory(&steps), ERROR_SUCCESS);
  return steps;
}

// Returns ERROR_NO_MORE_ITEMS when there is nothing to undo. The null stands for the optional list
// of steps done, which tests that need it ask for directly.
LONG Undo(int steps = 1) {
  return RegistryStoreUndo(steps, nullptr);
}
LONG Redo(int steps = 1) {
  return RegistryStoreRedo(steps, nullptr);
}

// An error from opening the key is handed back as it is, so a missing key is not mistaken for a
// missing value.
LONG DeleteValueAt(HKEY root, const std::u16string& path, const char16_t* name) {
  ScopedKey key;
  const LONG opened = OpenKey(root, path, &key);
  return opened != ERROR_SUCCESS ? opened : RegDeleteValueW(key, name);
}

LONG DeleteKeyAt(HKEY root, const std::u16string& path) {
  // Skips the leading backslash that paths in these tests carry. The path must therefore not be
  // empty, or the pointer would step past the terminator.
  return RegDeleteKeyW(root, path.c_str() + 1);
}

// Gives each test, and each case within a loop, the same tree and an empty history. In Tcpip the
// values are seeded in the order Mtu, Domain, Blob, which the cases on value order depend on.
void OpenFixture() {
  OpenTestRegistry({
      {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip", u"Mtu", REG_DWORD, nullptr, 1500},
      {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip", u"Domain", REG_SZ, u"example.net", 0},
      {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip", u"Blob", REG_BINARY, u"00 ff 10", 0},
      {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Parms", u"Servers", REG_MULTI_SZ, u"a\nb", 0},
      {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Parms\\Deep\\Deeper", u"", REG_SZ, u"unnamed", 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek\\MixedCase", u"ValueName", REG_SZ, u"x", 0},
      {u"HKEY_CURRENT_USER\\Software\\Zenvek\\Empty", nullptr, REG_NONE, nullptr, 0},
  });
  ASSERT_TRUE(History().empty()) << "a seed is not a step";
}

// The action returns void so that ASSERT can be used inside it. A failed ASSERT only leaves the
// lambda, and the test body then carries on with its own checks.
struct StepCase {
  const char* what;
  std::function<void()> act;
};

// Run one at a time on a fresh fixture, each wrapped in a single action by the test, so a case
// with several calls must still come out as one step.
const StepCase kSteps[] = {
    {"a new key below an existing one",
     [] { ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Comm\\NewKey"), ERROR_SUCCESS); }},
    {"new keys several deep with values inside",
     [] {
       // One call makes A, B and C together. The next puts a value into A, a key that was only
       // made on the way, and undo has to remove all of it.
       ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm\\A\\B\\C", u"V", DwordValue(7)),
                 ERROR_SUCCESS);
       ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm\\A", u"W", SzValue(u"w")), ERROR_SUCCESS);
     }},
    {"a new value in an existing key",
     [] {
       ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"NewOne", SzValue(u"n")),
                 ERROR_SUCCESS);
     }},
    {"a value modified to another type, through a name of other case",
     [] {
       // The fixture spells it Mtu. The write must find that value without regard to case, and
       // undo must bring back the old spelling, type and bytes.
       ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"mtu", SzValue(u"big")),
                 ERROR_SUCCESS);
     }},
    {"a value deleted from the middle of the list",
     [] { ASSERT_EQ(DeleteValueAt(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"Domain"), ERROR_SUCCESS); }},
    {"a key deleted with everything below",
     [] { ASSERT_EQ(DeleteKeyAt(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip"), ERROR_SUCCESS); }},
    {"a key renamed: copied under the new name, the old deleted",
     [] {
       ASSERT_EQ(PutValue(HKEY_CURRENT_USER, u"\\Software\\Zenvek\\Renamed", u"ValueName",
                          SzValue(u"x")),
                 ERROR_SUCCESS);
       // Undo has to reverse both halves: bring the old key back and remove the new one.
       ASSERT_EQ(DeleteKeyAt(HKEY_CURRENT_USER, u"\\Software\\Zenvek\\MixedCase"), ERROR_SUCCESS);
     }},
    {"a value renamed: written under the new name, the old deleted",
     [] {
       ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"Blob2",
                          StoredValue{REG_BINARY, {0x00, 0xff, 0x10}}),
                 ERROR_SUCCESS);
       // Blob was last in the list and Blob2 came after it, so undo must put Blob back behind
       // Domain and not simply append it to what is there.
       ASSERT_EQ(DeleteValueAt(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"Blob"), ERROR_SUCCESS);
     }},
    {"a paste into an existing key: new keys, replaced and new values",
     [] {
       ASSERT_EQ(PutValue(HKEY_CURRENT_USER, u"\\Software\\Zenvek\\Empty", u"One", DwordValue(1)),
                 ERROR_SUCCESS);
       ASSERT_EQ(PutValue(HKEY_CURRENT_USER, u"\\Software\\Zenvek\\Empty\\Sub", u"Two",
                          DwordValue(2)),
                 ERROR_SUCCESS);
       // Blob exists as binary data, so this is a replacement, while the two writes above make new
       // values and a new key.
       ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"Blob", DwordValue(3)),
                 ERROR_SUCCESS);
     }},
    {"a key made and deleted again, and a tree deleted holding a key made in the step",
     [] {
       ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Comm\\Brief"), ERROR_SUCCESS);
       ASSERT_EQ(DeleteKeyAt(HKEY_LOCAL_MACHINE, u"\\Comm\\Brief"), ERROR_SUCCESS);
       // Made exists only within the step. Undo must restore Parms with Servers and the Deep
       // branch but without Made, and redo must end with Parms gone.
       ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip\\Parms\\Made", u"M", DwordValue(4)),
                 ERROR_SUCCESS);
       ASSERT_EQ(DeleteKeyAt(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip\\Parms"), ERROR_SUCCESS);
     }},
};

TEST_F(StoreHistory, EveryKindOfStepIsUndoneAndRedoneExactly) {
  for (const StepCase& step : kSteps) {
    SCOPED_TRACE(step.what);
    OpenFixture();
    const std::string before = Snapshot();
    {
      RegistryStoreAction action(u"Test Step");
      step.act();
    }
    const std::string after = Snapshot();
    // Guards the test itself: a case that changed nothing would pass the undo and redo comparisons
    // without proving anything.
    ASSERT_NE(after, before);
    ASSERT_EQ(History().size(), 1u);
    EXPECT_EQ(History()[0].what, u"Test Step");

    // The second round undoes a step that has already been redone, so a redo that failed to keep
    // what the next undo needs would be caught.
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(Undo(), ERROR_SUCCESS);
      EXPECT_EQ(Snapshot(), before);
      EXPECT_TRUE(History()[0].undone);
      // Only one step exists, so a second undo must report that nothing is left and change
      // nothing.
      EXPECT_EQ(Undo(), ERROR_NO_MORE_ITEMS);
      ASSERT_EQ(Redo(), ERROR_SUCCESS);
      EXPECT_EQ(Snapshot(), after);
      EXPECT_EQ(Redo(), ERROR_NO_MORE_ITEMS);
    }
    // The key ids and the value places the store keeps in memory hold:
    // new keys and values after an undo land where they belong.
    ASSERT_EQ(Undo(), ERROR_SUCCESS);
    {
      // The test step is undone at this point, so this new change drops it from the redo line. The
      // history then holds just the two steps made here.
      RegistryStoreAction action(u"Paste");
      ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm\\Later", u"L", DwordValue(9)),
                ERROR_SUCCESS);
    }
    {
      RegistryStoreAction action(u"New DWORD Value");
      ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"Last", DwordValue(9)),
                ERROR_SUCCESS);
    }
    const std::vector<std::u16string> names = ValueNames(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip");
    ASSERT_FALSE(names.empty());
    // A new value belongs at the end of the list. A place remembered from before the undo could
    // put it among the restored ones or clash with them.
    EXPECT_EQ(names.back(), u"Last");
    const std::string later = Snapshot();
    // Two steps reach the starting state only because the undone test step is no longer in the
    // list.
    ASSERT_EQ(Undo(2), ERROR_SUCCESS);
    EXPECT_EQ(Snapshot(), before);
    ASSERT_EQ(Redo(2), ERROR_SUCCESS);
    EXPECT_EQ(Snapshot(), later);
  }
}

TEST_F(StoreHistory, ManyStepsGoBackAndForthLevelByLevel) {
  OpenFixture();
  // Entry i is the state before step i, so after 24 steps there are 25 entries and the last is the
  // final state.
  std::vector<std::string> states{Snapshot()};
  for (int i = 0; i < 24; ++i) {
    // Each key is made, changed below and deleted within four steps.
    const std::u16string key = u"\\Comm\\K" + std::u16string(1, static_cast<char16_t>(u'a' + i / 4));
    RegistryStoreAction action(u"Change");
    switch (i % 4) {
      case 0:
        ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, key, u"N", DwordValue(static_cast<DWORD>(i))),
                  ERROR_SUCCESS);
        break;
      case 1:
        ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"Mtu",
                           DwordValue(static_cast<DWORD>(i))),
                  ERROR_SUCCESS);
        break;
      case 2:
        ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, key + u"\\Sub"), ERROR_SUCCESS);
        break;
      default:
        // Deletes the key together with N and Sub from the earlier steps of its round, so undoing
        // this step has to rebuild a small tree.
        ASSERT_EQ(DeleteKeyAt(HKEY_LOCAL_MACHINE, key), ERROR_SUCCESS);
        break;
    }
    states.push_back(Snapshot());
  }
  ASSERT_EQ(History().size(), 24u);
  // Undoing step 23 must give entry 23, the state before it, and so on down to entry 0.
  for (int i = 23; i >= 0; --i) {
    ASSERT_EQ(Undo(), ERROR_SUCCESS);
    ASSERT_EQ(Snapshot(), states[static_cast<std::size_t>(i)]) << "after undoing step " << i;
  }
  EXPECT_EQ(Undo(), ERROR_NO_MORE_ITEMS);
  // From the very start, ten redone steps lead to entry 10, and three undone ones from there to
  // entry 7.
  ASSERT_EQ(Redo(10), ERROR_SUCCESS);
  EXPECT_EQ(Snapshot(), states[10]);
  ASSERT_EQ(Undo(3), ERROR_SUCCESS);
  EXPECT_EQ(Snapshot(), states[7]);
  // More steps asked than there are: all there are, in one transaction.
  std::vector<RegistryHistoryStep> done;
  ASSERT_EQ(RegistryStoreRedo(100, &done), ERROR_SUCCESS);
  // Entry 7 was the current state, so 24 minus 7 leaves 17 steps to redo. The list counts the
  // steps really done, not the 100 asked for.
  EXPECT_EQ(done.size(), 17u);
  EXPECT_EQ(Snapshot(), states[24]);
}

// Once something new is written, the undone steps no longer fit the registry and must go. Redoing
// them would replay changes on a state they were not made from.
TEST_F(StoreHistory, ANewChangeEndsTheRedoLine) {
  OpenFixture();
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\One"), ERROR_SUCCESS);
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Two"), ERROR_SUCCESS);
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Three"), ERROR_SUCCESS);
  ASSERT_EQ(Undo(2), ERROR_SUCCESS);
  // Undone steps still count in the list: one done and two waiting for redo.
  ASSERT_EQ(History().size(), 3u);
  {
    RegistryStoreAction action(u"Set Value");
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\One", u"V", DwordValue(1)), ERROR_SUCCESS);
  }
  EXPECT_EQ(Redo(), ERROR_NO_MORE_ITEMS);
  const std::vector<RegistryHistoryStep> steps = History();
  // Two and Three are dropped, leaving the making of One and the new Set Value.
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].what, u"Set Value");
  EXPECT_FALSE(steps[0].undone);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Two"));
  ASSERT_EQ(Undo(2), ERROR_SUCCESS);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\One"));
}

TEST_F(StoreHistory, ActionsNestAndGroupsHoldSeveralSteps) {
  OpenFixture();
  const std::string before = Snapshot();
  // One group holds both outer actions. It decides what is committed together, while the actions
  // decide where one step ends and the next begins.
  RegistryStoreBeginGroup();
  {
    RegistryStoreAction outer(u"Paste");
    ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Pasted"), ERROR_SUCCESS);
    {
      // An action inside another adds no step and its name does not show: the key made here
      // belongs to Paste.
      RegistryStoreAction inner(u"New Key");
      ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Pasted\\Inner"), ERROR_SUCCESS);
    }
  }
  // Taken while the group is still open, so reading must see changes that are not yet committed.
  const std::string pasted = Snapshot();
  {
    RegistryStoreAction next(u"Delete Value");
    ASSERT_EQ(DeleteValueAt(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"Mtu"), ERROR_SUCCESS);
  }
  ASSERT_TRUE(RegistryStoreCommitGroup().saved);
  const std::vector<RegistryHistoryStep> steps = History();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].what, u"Delete Value");
  EXPECT_EQ(steps[1].what, u"Paste");
  EXPECT_EQ(steps[1].program, u"hivepad");
  // Takes back only the deleted value, which proves that the two actions stayed separate steps
  // although they were committed together.
  ASSERT_EQ(Undo(), ERROR_SUCCESS);
  EXPECT_EQ(Snapshot(), pasted);
  ASSERT_EQ(Undo(), ERROR_SUCCESS);
  EXPECT_EQ(Snapshot(), before);
}

// Covers both ways a group can end without a result: an operation that failed, and one that
// succeeded but was rolled back. In the second case the key and its step must vanish together.
TEST_F(StoreHistory, AFailedOperationInsideAGroupLeavesNoStepBehind) {
  OpenFixture();
  RegistryStoreBeginGroup();
  {
    RegistryStoreAction action(u"Delete Key");
    EXPECT_EQ(DeleteKeyAt(HKEY_LOCAL_MACHINE, u"\\Missing"), ERROR_FILE_NOT_FOUND);
  }
  RegistryStoreRollbackGroup();
  RegistryStoreBeginGroup();
  {
    RegistryStoreAction action(u"New Key");
    ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Made"), ERROR_SUCCESS);
  }
  RegistryStoreRollbackGroup();
  EXPECT_TRUE(History().empty());
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Made"));
}

TEST_F(StoreHistory, TheBoundDropsTheOldestStepsButKeepsTheLatest) {
  OpenFixture();
  RegistryHistoryLimits limits;
  ASSERT_EQ(RegistryStoreHistoryLimits(&limits), ERROR_SUCCESS);
  EXPECT_EQ(limits.maxBytes, 64u * 1024u * 1024u);
  EXPECT_EQ(limits.maxSteps, 1000u);
  // The first number limits the bytes, the second the steps, and zero is refused for either.
  EXPECT_EQ(RegistryStoreSetHistoryLimits({0, 5}), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegistryStoreSetHistoryLimits({1000, 0}), ERROR_INVALID_PARAMETER);

  ASSERT_EQ(RegistryStoreSetHistoryLimits({64u * 1024u * 1024u, 3}), ERROR_SUCCESS);
  // Writes 100 to 104 as five steps. With a limit of three, the steps writing 102, 103 and 104
  // remain, so undoing as far as possible ends at 101.
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"Mtu", DwordValue(100u + i)),
              ERROR_SUCCESS);
  }
  ASSERT_EQ(History().size(), 3u);
  ASSERT_EQ(Undo(10), ERROR_SUCCESS);
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"Mtu"), DwordValue(101));

  // By size: a step larger than the bound stays while it is the latest.
  ASSERT_EQ(RegistryStoreSetHistoryLimits({4096, 1000}), ERROR_SUCCESS);
  // Brings the value back to 104 first, so that the next writes follow a line without undone
  // steps.
  ASSERT_EQ(Redo(10), ERROR_SUCCESS);
  const StoredValue big{REG_BINARY, std::vector<BYTE>(20000, 0x5a)};
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"Big", big), ERROR_SUCCESS);
  // This step must remember the 20000 bytes it replaces, which is far above the 4096 allowed. It
  // is kept as the latest, while the steps before it are dropped.
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"Big", DwordValue(1)), ERROR_SUCCESS);
  std::vector<RegistryHistoryStep> steps = History();
  ASSERT_EQ(steps.size(), 1u) << "only the latest step is kept";
  EXPECT_GT(steps[0].bytes, 20000u);
  ASSERT_EQ(Undo(), ERROR_SUCCESS);
  // Being kept has to mean being usable: the full old data comes back from the oversized step.
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"Big"), big);
  EXPECT_EQ(Undo(), ERROR_NO_MORE_ITEMS);

  // One undone step is still waiting at this point, and clearing must remove it too, as the
  // failing redo shows.
  ASSERT_EQ(RegistryStoreClearHistory(), ERROR_SUCCESS);
  EXPECT_TRUE(History().empty());
  EXPECT_EQ(Redo(), ERROR_NO_MORE_ITEMS);
}

TEST_F(StoreHistory, TheHistoryOutlivesTheProgramAndNamesItsProgram) {
  TempFolder folder;
  const std::string path = folder.File("registry.db");
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  RegistryStoreSetProgramName(u"hivepad-reg");
  {
    RegistryStoreAction action(u"Set Value");
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Kept", u"V", SzValue(u"text")), ERROR_SUCCESS);
  }
  // Changed before the file is opened again, so the name found later must have been stored with
  // the step and not taken from the running program.
  RegistryStoreSetProgramName(u"hivepad");
  RegistryStoreClose();
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  const std::vector<RegistryHistoryStep> steps = History();
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].program, u"hivepad-reg");
  EXPECT_EQ(steps[0].what, u"Set Value");
  EXPECT_GT(steps[0].madeAt, 1700000000);
  // The step made the key as well as the value, so undoing it after the reopen removes both.
  ASSERT_EQ(Undo(), ERROR_SUCCESS);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Kept"));
}

// The tables of a registry file as Hivepad made them before the history.
const char kOlderSchema[] =
    "CREATE TABLE registry_keys(parent INTEGER NOT NULL, folded BLOB NOT NULL,"
    "  name BLOB NOT NULL, id INTEGER NOT NULL UNIQUE, PRIMARY KEY(parent, folded)) WITHOUT ROWID;"
    "CREATE TABLE registry_values(key INTEGER NOT NULL, seq INTEGER NOT NULL,"
    "  folded BLOB NOT NULL, name BLOB NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL,"
    "  PRIMARY KEY(key, seq), UNIQUE(key, folded)) WITHOUT ROWID;"
    "CREATE TABLE registry_key_ids(next INTEGER NOT NULL);"
    "INSERT INTO registry_key_ids VALUES(6);"
    "INSERT INTO registry_keys(parent, folded, name, id) VALUES"
    "  (0, x'01', x'', 1), (0, x'02', x'', 2), (0, x'03', x'', 3), (0, x'04', x'', 4),"
    // HKLM\Ab with the value "N" = dword 7.
    "  (3, x'00610062', x'41006200', 5);"
    "INSERT INTO registry_values VALUES(5, 1, x'006e', x'4e00', 4, x'07000000');"
    "PRAGMA application_id = 1212765776; PRAGMA user_version = 1;";

// A file without history tables must open and read normally, and its layout is only brought up by
// the first write. Undo then works back to the contents the older program left, but no further.
TEST_F(StoreHistory, AnOlderFileOpensWithAnEmptyHistoryAndGainsOne) {
  TempFolder folder;
  const std::string path = folder.File("older.db");
  // Builds the file with plain SQL, so nothing in it comes from the present store code.
  ASSERT_EQ(ExecuteOnFile(path, kOlderSchema), 0);
  const StoreOpenResult opened = RegistryStoreOpen(path, nullptr, 0);
  ASSERT_EQ(opened.status, StoreOpenStatus::Ok) << opened.message;
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Ab", u"N"), DwordValue(7));
  EXPECT_TRUE(History().empty());
  EXPECT_EQ(Undo(), ERROR_NO_MORE_ITEMS);
  // Opening and reading wrote nothing but what undo found to do: nothing
  // of the registry changed.
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Ab", u"N"), DwordValue(7));

  // The value 7 was there before any history, so this step has to save it for the undo at the end
  // of the test.
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Ab", u"N", DwordValue(8)), ERROR_SUCCESS);
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Ab\\New"), ERROR_SUCCESS);
  ASSERT_EQ(History().size(), 2u);
  // Closed first, because the two queries that follow read the file itself.
  RegistryStoreClose();
  EXPECT_EQ(QueryFileInteger(path, "PRAGMA user_version"), 2) << "the first write brings it up";
  EXPECT_EQ(QueryFileInteger(path, "SELECT count(*) FROM registry_history_steps"), 2);
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  ASSERT_EQ(Undo(2), ERROR_SUCCESS);
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Ab", u"N"), DwordValue(7));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Ab\\New"));
}

// Steps remember the values they replaced. Undoing the last one over the foreign write of 3 would
// put back 1 and silently lose that write, so the whole older history is given up.
TEST_F(StoreHistory, AWriteByAProgramThatDoesNotRecordDropsTheOlderHistory) {
  TempFolder folder;
  const std::string path = folder.File("registry.db");
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Key", u"V", DwordValue(1)), ERROR_SUCCESS);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Key", u"V", DwordValue(2)), ERROR_SUCCESS);
  // The first write makes two steps, one for the new key and one for its value, and the second
  // write adds one more.
  ASSERT_EQ(History().size(), 3u) << "outside an action each call is a step";
  RegistryStoreClose();
  // An older Hivepad changes the value with its own statement.
  ASSERT_EQ(ExecuteOnFile(path, "UPDATE registry_values SET data = x'03000000'"), 0);

  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  EXPECT_TRUE(History().empty()) << "steps older than the write cannot be undone over it";
  EXPECT_EQ(Undo(), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Key", u"V"), DwordValue(3));
  // Recording goes on from there.
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Key", u"V", DwordValue(4)), ERROR_SUCCESS);
  ASSERT_EQ(History().size(), 1u);
  ASSERT_EQ(Undo(), ERROR_SUCCESS);
  // The new step has saved what the other program wrote, so undo returns to 3 and not to the 2
  // this program last knew.
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Key", u"V"), DwordValue(3));
  RegistryStoreClose();
  EXPECT_EQ(QueryFileInteger(path, "SELECT recording FROM registry_history_state"), 0)
      << "the mark is never left set for the next program";
}

// Two processes take turns through a pair of signals, alpha first, so the expected order is fixed:
// alpha, beta, alpha, beta and so on. Each turn writes to the program's own key and to a shared
// one.
TEST_F(StoreHistory, StepsOfTwoProgramsInterleaveInOneLine) {
  TempFolder folder;
  const std::string path = folder.File("registry.db");
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  // The open and close create the file before the children start, so they do not compete to set it
  // up and inherit no open store.
  RegistryStoreClose();
  Signal aGo;
  Signal bGo;
  constexpr int kRounds = 4;
  const auto writer = [&path](const char16_t* program, const Signal& mine, const Signal& other,
                              bool first) {
    // The program pointer is copied because the outer lambda's parameters are gone when this one
    // runs. The path and the signals are held by reference and must outlive both children.
    return [&path, program, &mine, &other, first] {
      // Each failure has its own exit code: 1 for the open, 2 for the wait, 3 and 4 for the two
      // writes. The parent sees only that number.
      if (RegistryStoreOpen(path, nullptr, 0).status != StoreOpenStatus::Ok) return 1;
      RegistryStoreSetProgramName(program);
      for (int i = 0; i < kRounds; ++i) {
        // Alpha skips the wait in its first round, since both would otherwise wait for each other
        // forever.
        if (!first || i > 0) {
          if (!mine.Wait()) return 2;
        }
        RegistryStoreAction action(u"Set Value");
        const DWORD n = static_cast<DWORD>(i);
        if (PutValue(HKEY_LOCAL_MACHINE, std::u16string(u"\\") + program, u"N", DwordValue(n)) !=
            ERROR_SUCCESS) {
          return 3;
        }
        // Both programs overwrite this one value, so undoing the steps in a wrong order would
        // leave the wrong name in it.
        if (PutValue(HKEY_LOCAL_MACHINE, u"\\Shared", u"Last", SzValue(program)) != ERROR_SUCCESS) {
          return 4;
        }
        // Given only after both writes have returned, so the other program's writes come after
        // them.
        other.Give();
      }
      RegistryStoreClose();
      return 0;
    };
  };
  const pid_t a = Spawn(writer(u"alpha", aGo, bGo, true));
  const pid_t b = Spawn(writer(u"beta", bGo, aGo, false));
  EXPECT_EQ(ExitCode(a), 0);
  EXPECT_EQ(ExitCode(b), 0);

  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  const std::vector<RegistryHistoryStep> steps = History();
  ASSERT_EQ(steps.size(), 2u * kRounds);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // The list is newest first and beta wrote last, so beta has the even places and alpha the odd
    // ones.
    EXPECT_EQ(steps[i].program, i % 2 == 0 ? u"beta" : u"alpha") << i;
  }
  // Undo goes back through both programs' steps in the order they were made.
  ASSERT_EQ(Undo(), ERROR_SUCCESS);
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Shared", u"Last"), SzValue(u"alpha"));
  // Beta wrote 0 to 3. Taking back its last step leaves 2, which is kRounds minus 2.
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\beta", u"N"), DwordValue(kRounds - 2));
  // Asks for eight steps where seven are left, which undoes everything down to the empty start.
  ASSERT_EQ(Undo(2 * kRounds), ERROR_SUCCESS);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Shared"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\alpha"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\beta"));
}

// A large step, so that its undo takes a while.
void MakeLargeTree() {
  RegistryStoreBeginGroup();
  {
    RegistryStoreAction action(u"Paste");
    for (int k = 0; k < 3000; ++k) {
      const std::u16string key = u"\\Big\\K" + std::u16string(1, static_cast<char16_t>(u'a' + k % 26)) +
                                 u"\\" + std::u16string(1, static_cast<char16_t>(0x4e00 + k));
      for (int v = 0; v < 3; ++v) {
        ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, key, std::u16string(1, static_cast<char16_t>(u'A' + v)),
                           DwordValue(static_cast<DWORD>(k * 3 + v))),
                  ERROR_SUCCESS);
      }
    }
  }
  ASSERT_TRUE(RegistryStoreCommitGroup().saved);
}

// Undo of several steps must be one transaction. A child process is killed at different moments of
// it, and the parent then checks the file for either the old state or the finished one.
TEST_F(StoreHistory, AProgramKilledInTheMiddleOfAnUndoLeavesNothingHalfUndone) {
  TempFolder folder;
  const std::string path = folder.File("registry.db");
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Big"), ERROR_SUCCESS);
  MakeLargeTree();
  // This is the third step, after making Big and filling it. Undoing two steps therefore rebuilds
  // the large tree and then takes it apart again, which gives the kill something to interrupt.
  ASSERT_EQ(DeleteKeyAt(HKEY_LOCAL_MACHINE, u"\\Big"), ERROR_SUCCESS);
  // Closed before the children start, as an SQLite connection must not be carried across a fork.
  RegistryStoreClose();
  const std::int64_t keysAfterDelete = QueryFileInteger(path, "SELECT count(*) FROM registry_keys");

  // Killed before its undo commits, and killed at some moment of it.
  for (int delayMs : {-1, 2, 15, 40}) {
    SCOPED_TRACE(delayMs);
    const pid_t child = Spawn([&path, delayMs] {
      if (RegistryStoreOpen(path, nullptr, 0).status != StoreOpenStatus::Ok) return 1;
      // The group holds the finished undo back from being committed, so this case must leave the
      // file as it was.
      if (delayMs < 0) RegistryStoreBeginGroup();
      if (Undo(2) != ERROR_SUCCESS) return 2;
      if (delayMs < 0) ::kill(::getpid(), SIGKILL);
      ::pause();
      // Not reached in the normal course: the child waits above until the signal ends it, so that
      // it cannot leave with an exit code of its own.
      return 0;
    });
    if (delayMs >= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      ::kill(child, SIGKILL);
    }
    // Confirms that the signal ended the child. A code of 1 or 2 would mean that its open or its
    // undo had failed before the kill.
    ASSERT_EQ(ExitCode(child), 128 + SIGKILL);
    EXPECT_EQ(QueryFileText(path, "PRAGMA integrity_check"), "ok");
    const std::int64_t keys = QueryFileInteger(path, "SELECT count(*) FROM registry_keys");
    const std::int64_t undone =
        QueryFileInteger(path, "SELECT count(*) FROM registry_history_steps WHERE undone");
    // Either nothing was undone, or both steps were, whole.
    if (undone == 0) {
      // No step is marked undone, so the number of keys must also be the one counted after the
      // delete.
      EXPECT_EQ(keys, keysAfterDelete);
    } else {
      EXPECT_EQ(undone, 2);
      EXPECT_EQ(keys, 4);
      ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
      // The undo got through before the kill, so it is redone to give the next delay the same
      // starting point.
      ASSERT_EQ(Redo(2), ERROR_SUCCESS);
      RegistryStoreClose();
    }
  }
  ASSERT_EQ(RegistryStoreOpen(path, nullptr, 0).status, StoreOpenStatus::Ok);
  ASSERT_EQ(Undo(), ERROR_SUCCESS);
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Big").size(), 26u);
  // The key for k = 1 lies under Kb, and its third value is 1 times 3 plus 2, which is 5.
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Big\\Kb\\\u4e01", u"C"), DwordValue(5));
  ASSERT_EQ(Undo(), ERROR_SUCCESS);
  EXPECT_TRUE(SubkeyNames(HKEY_LOCAL_MACHINE, u"\\Big").empty());
}

}  // namespace

namespace {

// The same large step without a kill, compared in full. The undo runs on its own and the redo
// inside a group, so both ways of committing are covered.
TEST_F(StoreHistory, ALargeCreatedTreeIsUndoneAndRedoneWhole) {
  OpenFixture();
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Big"), ERROR_SUCCESS);
  const std::string before = Snapshot();
  MakeLargeTree();
  const std::string after = Snapshot();
  ASSERT_EQ(Undo(), ERROR_SUCCESS);
  EXPECT_EQ(Snapshot(), before);
  RegistryStoreBeginGroup();
  ASSERT_EQ(Redo(), ERROR_SUCCESS);
  ASSERT_TRUE(RegistryStoreCommitGroup().saved);
  EXPECT_EQ(Snapshot(), after);
}

}  // namespace

namespace {

// In the editor's idle groups without an action, each group is a step;
// undo and redo each in a group of their own.
TEST_F(StoreHistory, AGroupWithoutAnActionIsOneStepUndoneAndRedoneInGroups) {
  OpenFixture();
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Target"), ERROR_SUCCESS);
  // No action is opened here, so the group alone has to join the fifty writes into one step.
  RegistryStoreBeginGroup();
  for (int k = 0; k < 50; ++k) {
    const std::u16string key = u"\\Target\\Copied\\K" +
                               std::u16string(1, static_cast<char16_t>(u'a' + k % 26)) + u"\\" +
                               std::u16string(1, static_cast<char16_t>(0x4e00 + k));
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, key, u"A", DwordValue(1)), ERROR_SUCCESS);
  }
  ASSERT_TRUE(RegistryStoreCommitGroup().saved);
  RegistryStoreBeginGroup();
  // Reads within the group that was opened right after the commit, the way the editor does between
  // two changes.
  const std::string after = Snapshot();
  ASSERT_EQ(Undo(), ERROR_SUCCESS);
  ASSERT_TRUE(RegistryStoreCommitGroup().saved);
  RegistryStoreBeginGroup();
  // A single undo removed the whole Copied tree. Had each write been a step, only the last of the
  // fifty keys would have gone.
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Target\\Copied"));
  ASSERT_EQ(Redo(), ERROR_SUCCESS);
  ASSERT_TRUE(RegistryStoreCommitGroup().saved);
  RegistryStoreBeginGroup();
  EXPECT_EQ(Snapshot(), after);
  // Ends the last group, which holds nothing but reads, so that none stays open when the test is
  // over.
  RegistryStoreCommitGroup();
}

}  // namespace

namespace {

// Each step names the key it touched, so that it can be shown after an
// undo: the key of a value, the parent of a key made or deleted.
TEST_F(StoreHistory, EachStepNamesTheKeyItTouched) {
  const struct {
    const char* what;
    // Returns the result instead of asserting inside, so a failed case stops the test body itself.
    std::function<LONG()> act;
    const char16_t* touched;
  } cases[] = {
      {"a value set", [] { return PutValue(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"N", DwordValue(1)); },
       u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip"},
      {"a key made", [] { return MakeKey(HKEY_CURRENT_USER, u"\\Software\\Zenvek\\New"); },
       u"HKEY_CURRENT_USER\\Software\\Zenvek"},
      {"a key deleted", [] { return DeleteKeyAt(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip\\Parms"); },
       u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip"},
      {"a value deleted",
       [] { return DeleteValueAt(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"Domain"); },
       u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip"},
  };
  for (const auto& step : cases) {
    SCOPED_TRACE(step.what);
    OpenFixture();
    ASSERT_EQ(step.act(), ERROR_SUCCESS);
    ASSERT_EQ(History().size(), 1u);
    // Calling the store without an action still gives one step for each case, because each changes
    // just one thing.
    EXPECT_EQ(History()[0].touchedPath, step.touched);
    std::vector<RegistryHistoryStep> done;
    ASSERT_EQ(RegistryStoreUndo(1, &done), ERROR_SUCCESS);
    ASSERT_EQ(done.size(), 1u);
    // The path reported by the undo must be the same as before it, including for the deleted key,
    // where it names the parent and not the key that has come back.
    EXPECT_EQ(done[0].touchedPath, step.touched);
  }
  // A key that is gone leaves the path empty.
  OpenFixture();
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"N", DwordValue(1)), ERROR_SUCCESS);
  // Removes the key that the first step touched, along with everything else below Comm.
  ASSERT_EQ(DeleteKeyAt(HKEY_LOCAL_MACHINE, u"\\Comm"), ERROR_SUCCESS);
  ASSERT_EQ(History().size(), 2u);
  EXPECT_EQ(History()[1].touchedPath, u"");
  // The newer step deleted Comm, whose parent is the root, and that still exists.
  EXPECT_EQ(History()[0].touchedPath, u"HKEY_LOCAL_MACHINE");
}

// Values removed and written again in one transaction, in keys visited in
// turn, come back exactly: places learnt again never fall among the ones
// the undo puts back.
TEST_F(StoreHistory, ValuesRemovedAndWrittenAgainInOneGroupAreUndoneExactly) {
  OpenFixture();
  const std::string before = Snapshot();
  RegistryStoreBeginGroup();
  {
    RegistryStoreAction action(u"Shuffle");
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"Extra", DwordValue(1)),
              ERROR_SUCCESS);
    ASSERT_EQ(DeleteValueAt(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"Extra"), ERROR_SUCCESS);
    ASSERT_EQ(DeleteValueAt(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"Blob"), ERROR_SUCCESS);
    // Another key in between: the first key's next place is learnt again.
    ASSERT_EQ(PutValue(HKEY_CURRENT_USER, u"\\Software\\Zenvek\\Empty", u"E", DwordValue(2)),
              ERROR_SUCCESS);
    // Late is written while Blob's old place is empty. If it were stored there, undo could not put
    // Blob back where it was.
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"Late", DwordValue(3)),
              ERROR_SUCCESS);
    // Blob returns as a dword behind Late, so the order is now Mtu, Domain, Late, Blob. Undo must
    // restore the old bytes as well as the old order.
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Comm\\Tcpip", u"Blob", DwordValue(4)),
              ERROR_SUCCESS);
  }
  ASSERT_TRUE(RegistryStoreCommitGroup().saved);
  const std::string after = Snapshot();
  ASSERT_EQ(Undo(), ERROR_SUCCESS);
  EXPECT_EQ(Snapshot(), before);
  ASSERT_EQ(Redo(), ERROR_SUCCESS);
  EXPECT_EQ(Snapshot(), after);
  // Undone once more after the redo, since the redo has removed and written the same values again.
  ASSERT_EQ(Undo(), ERROR_SUCCESS);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
