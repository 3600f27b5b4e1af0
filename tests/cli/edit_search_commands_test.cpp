// copy, rename and find, in-process, through the editor's own copy and
// search code.
#include <gtest/gtest.h>

#include "tests/cli/cli_fixture.h"

namespace {

// Shared starting point for the search, copy and rename tests. The text "tcp" is planted in
// differing letter case as a key name, as a value name and inside string data, so one search can
// hit each kind. Tests send a command through Run, check exit code and output, and where the
// stored result matters read it back with Inspect.
class EditSearchCommands : public CliTest {
 protected:
  void SetUp() override {
    // A row without a value name plants a bare key, such as HKLM\B\Tcp. Parents come into being
    // with their children: B has no row of its own, yet the rename test relies on it existing.
    // Binary text is hexadecimal, so "01 02" is stored as the bytes 1 and 2.
    Seed({
        {u"HKEY_LOCAL_MACHINE", u"tcp", REG_DWORD, nullptr, 1},
        {u"HKEY_LOCAL_MACHINE\\A", u"Tcp", REG_SZ, u"none", 0},
        {u"HKEY_LOCAL_MACHINE\\A\\Deep", u"Bin", REG_BINARY, u"01 02", 0},
        {u"HKEY_LOCAL_MACHINE\\B\\Tcp", nullptr, 0, nullptr, 0},
        {u"HKEY_LOCAL_MACHINE\\C", u"X", REG_SZ, u"tcpip", 0},
        {u"HKEY_LOCAL_MACHINE\\Tcp", nullptr, 0, nullptr, 0},
        {u"HKEY_CURRENT_USER\\TCP", nullptr, 0, nullptr, 0},
    });
  }
  // Takes in HKLM alone. That is enough for the refused commands, whose sources and targets all
  // lie there; a case that could write to HKCU would need a wider snapshot.
  std::string Everything() { return Run({"--json", "query", "HKLM", "--recursive"}).out; }
};

TEST_F(EditSearchCommands, FindListsHitsInFindNextOrder) {
  CliRun run = Run({"find", "tcp"});
  EXPECT_EQ(run.code, 0);
  // With no kind flags, keys, value names and data are searched, and the output is grouped in that
  // order, HKCU ahead of HKLM. A hit may be part of a longer text: "tcpip" in C counts. Value and
  // data lines name the key that holds the hit, not the value.
  EXPECT_EQ(run.out,
            "key\tHKEY_CURRENT_USER\\TCP\n"
            "key\tHKEY_LOCAL_MACHINE\\B\\Tcp\n"
            "key\tHKEY_LOCAL_MACHINE\\Tcp\n"
            "value\tHKEY_LOCAL_MACHINE\n"
            "value\tHKEY_LOCAL_MACHINE\\A\n"
            "data\tHKEY_LOCAL_MACHINE\\C\n");
  EXPECT_EQ(run.err, "");
  // The starting key itself is searched, since its own value Tcp is the hit. Its data "none" does
  // not match, so --data adds no line.
  run = Run({"find", "TCP", "--values", "--data", "--under", "HKLM\\A"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "value\tHKEY_LOCAL_MACHINE\\A\n");
  run = Run({"--json", "find", "tcp", "--keys", "--under", "HKLM\\B"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "{\"hits\": [\n  {\"kind\": \"key\", \"key\": \"HKEY_LOCAL_MACHINE\\\\B\\\\Tcp\"}\n]}\n");
}

TEST_F(EditSearchCommands, FindListsHitsBelowHitsAndSiblingsEachOnce) {
  // Hits sit at several depths: Q and T under P, R and S under Q, and U beside P. The walk has to
  // go down from a hit and later come back to its siblings. Stopping at P would lose Q, and
  // starting over after a hit would list keys twice.
  Seed({
      {u"HKEY_CURRENT_USER\\P", u"v", REG_SZ, u"udp", 0},
      {u"HKEY_CURRENT_USER\\P\\Q", u"v", REG_SZ, u"udp", 0},
      {u"HKEY_CURRENT_USER\\P\\Q\\R", u"v", REG_SZ, u"udp", 0},
      {u"HKEY_CURRENT_USER\\P\\Q\\S", u"v", REG_SZ, u"udp", 0},
      {u"HKEY_CURRENT_USER\\P\\T", u"v", REG_SZ, u"udp", 0},
      {u"HKEY_CURRENT_USER\\U", u"v", REG_SZ, u"udp", 0},
  });
  CliRun run = Run({"find", "udp", "--data", "--under", "HKCU"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out,
            "data\tHKEY_CURRENT_USER\\P\n"
            "data\tHKEY_CURRENT_USER\\P\\Q\n"
            "data\tHKEY_CURRENT_USER\\P\\Q\\R\n"
            "data\tHKEY_CURRENT_USER\\P\\Q\\S\n"
            "data\tHKEY_CURRENT_USER\\P\\T\n"
            "data\tHKEY_CURRENT_USER\\U\n");
  // T and U come after S in the full walk but lie outside Q, so the search must end with Q's
  // subtree instead of going on to its next sibling.
  run = Run({"find", "udp", "--data", "--under", "HKCU\\P\\Q"});
  EXPECT_EQ(run.out,
            "data\tHKEY_CURRENT_USER\\P\\Q\n"
            "data\tHKEY_CURRENT_USER\\P\\Q\\R\n"
            "data\tHKEY_CURRENT_USER\\P\\Q\\S\n");
}

TEST_F(EditSearchCommands, FindWithoutHitsIsNotFound) {
  CliRun run = Run({"find", "nothing"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "hivepad-reg: nothing matches \"nothing\"\n");
  // An empty search text is a usage error, code 2, while a valid text that is not found gives 1.
  run = Run({"find", "", "--keys"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.out, "");
}

TEST_F(EditSearchCommands, CopyCopiesEverythingBelow) {
  // The destination is the full path of the new key: A's contents land directly in Here, not in
  // Here\A. The parent Copy is not seeded, so the command has to make it too.
  const CliRun run = Run({"copy", "HKLM\\A", "HKCU\\Copy\\Here", "--json"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "{\"source\": \"HKEY_LOCAL_MACHINE\\\\A\", \"destination\": "
                     "\"HKEY_CURRENT_USER\\\\Copy\\\\Here\"}\n");
  Inspect([] {
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Copy\\Here", u"Tcp"), SzValue(u"none"));
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Copy\\Here\\Deep", u"Bin"),
              (StoredValue{REG_BINARY, {1, 2}}));
    // The source must still hold its value, which tells a copy from a move.
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\A", u"Tcp"), SzValue(u"none"));
  });
}

struct RefusedCase {
  std::vector<std::string> args;
  int code;
  std::string err;
};

TEST_F(EditSearchCommands, RefusedCopiesAndRenamesChangeNothing) {
  // Code 2 marks a request that cannot be carried out as given, code 1 a source key that is
  // missing. Paths and names are compared without regard to case, so "hklm\a" is the source itself
  // and renaming A to "a" is no new name.
  const RefusedCase cases[] = {
      {{"copy", "HKLM\\A", "HKLM\\A\\Deep\\Inside"}, 2,
       "hivepad-reg: a key cannot be copied into itself or a key below it\n"},
      {{"copy", "HKLM\\A", "hklm\\a"}, 2,
       "hivepad-reg: a key cannot be copied into itself or a key below it\n"},
      {{"copy", "HKLM\\Missing", "HKLM\\X"}, 1,
       "hivepad-reg: the key HKEY_LOCAL_MACHINE\\Missing does not exist\n"},
      {{"rename", "HKLM\\Missing", "X"}, 1,
       "hivepad-reg: the key HKEY_LOCAL_MACHINE\\Missing does not exist\n"},
      {{"rename", "HKLM", "X"}, 2, "hivepad-reg: the root HKEY_LOCAL_MACHINE cannot be renamed\n"},
      {{"rename", "HKLM\\A", "B"}, 2,
       "hivepad-reg: a key HKEY_LOCAL_MACHINE\\B already exists; nothing was changed\n"},
      {{"rename", "HKLM\\A", "a"}, 2,
       "hivepad-reg: the key is already named so (names do not tell letter case apart)\n"},
      {{"rename", "HKLM\\A", "x\\y"}, 2,
       "hivepad-reg: the new name must be 1 to 255 characters without a backslash\n"},
      {{"rename", "HKLM\\A", ""}, 2,
       "hivepad-reg: the new name must be 1 to 255 characters without a backslash\n"},
  };
  // One snapshot before the loop and one after it cover the whole table. The cases also depend on
  // this: a refused command that changed the tree would alter what the later rows meet.
  const std::string before = Everything();
  for (const RefusedCase& c : cases) {
    const CliRun run = Run(c.args);
    // The expected message is printed on failure because it is what identifies the row within the
    // loop.
    EXPECT_EQ(run.code, c.code) << c.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_EQ(Everything(), before);
}

TEST_F(EditSearchCommands, RenameMovesTheKeyWithEverythingBelow) {
  // The second argument is a bare name, not a path, so the key stays under its old parent: HKLM\A
  // becomes HKLM\Renamed.
  const CliRun run = Run({"rename", "HKLM\\A", "Renamed"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  Inspect([] {
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\A"));
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Renamed", u"Tcp"), SzValue(u"none"));
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Renamed\\Deep", u"Bin"),
              (StoredValue{REG_BINARY, {1, 2}}));
  });
}

}  // namespace
