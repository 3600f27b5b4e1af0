// undo, redo and history: every changing command is one step, named by
// what it did, that undo takes back byte for byte and redo makes again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/cli_fixture.h"
#include "tests/cli/json_reader.h"

namespace {

// Checks the history by its effect: a text snapshot of the registry is taken before a command,
// after it, after undo and after redo, and the snapshots are compared. The list of steps is read
// as JSON to see how each step is named and whether it is marked undone.
class HistoryCommands : public CliTest {
 protected:
  void SeedSample() {
    Seed({
        {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip", u"Mtu", REG_DWORD, nullptr, 1500},
        {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip", u"Domain", REG_SZ, u"example.net", 0},
        {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip\\Parms", u"Blob", REG_BINARY, u"00 01 fe", 0},
        {u"HKEY_CURRENT_USER\\Software\\Zenvek", u"Name", REG_SZ, u"x", 0},
    });
  }
  // Everything the registry holds, as the desktop format writes it.
  std::string Everything() {
    // Uses the program's own export command, which must not itself become a step: the tests call
    // this around a command and still expect a single entry in the history.
    const std::string file = File("all.reg");
    EXPECT_EQ(Run({"export", "--all", file, "--format", "desktop"}).code, 0);
    return ReadFileBytes(file);
  }
  JsonValue HistoryJson() {
    const CliRun run = Run({"history", "--json"});
    EXPECT_EQ(run.code, 0) << run.err;
    // The checks here are EXPECT, since ASSERT cannot be used in a function that returns a value.
    // When parsing fails, an empty value is returned and the caller's own checks then fail.
    const std::optional<JsonValue> parsed = ParseJson(run.out);
    EXPECT_TRUE(parsed.has_value()) << run.out;
    return parsed.value_or(JsonValue{});
  }
};

struct CommandCase {
  std::vector<std::string> args;
  const char* step;
};

TEST_F(HistoryCommands, EveryChangingCommandIsOneStepUndoneAndRedoneExactly) {
  // The rows cover a value replaced, a value whose keys must first be made, deletions of a key and
  // of a value, a copy onto a key that exists, a rename and both import formats. IMPORT and DEVICE
  // stand for file paths that are known only once the test runs.
  const CommandCase cases[] = {
      {{"set", "HKLM\\Comm\\Tcpip", "Mtu", "--type", "REG_SZ", "--data", "big"}, "Set Value"},
      {{"set", "HKLM\\Comm\\New\\Deep", "V", "--type", "REG_DWORD", "--data", "7"}, "Set Value"},
      {{"add", "HKLM\\Comm\\Added\\Below"}, "New Key"},
      {{"delete", "HKLM\\Comm\\Tcpip"}, "Delete Key"},
      {{"delete", "HKLM\\Comm\\Tcpip", "--value", "Mtu"}, "Delete Value"},
      {{"copy", "HKLM\\Comm\\Tcpip", "HKCU\\Software\\Zenvek"}, "Copy Key"},
      {{"rename", "HKLM\\Comm\\Tcpip", "TcpIp2"}, "Rename Key"},
      {{"import", "IMPORT"}, "Import"},
      {{"import", "DEVICE"}, "Import"},
  };
  for (const CommandCase& command : cases) {
    SCOPED_TRACE(command.step);
    // Seeding anew for each row also brings back an empty history; otherwise the check for exactly
    // one step would fail from the second row on.
    SeedSample();
    WriteFileBytes(File("in.reg"),
                   "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Comm\\Tcpip]\r\n\"Mtu\"=dword:00000001\r\n"
                   "\"Added\"=\"yes\"\r\n\r\n[HKEY_USERS\\Fresh]\r\n\"A\"=hex:01,02\r\n");
    // The device's own format: a key made, a value of an older key changed.
    WriteFileBytes(File("device.reg"),
                   "Windows Registry Editor Version 5.00\n\n[HKEY_USERS\\Piped]\n"
                   "\"Device\" = REG_DWORD: 00000007\n\n[HKEY_LOCAL_MACHINE\\Comm\\Tcpip]\n"
                   "\"Mtu\" = REG_DWORD: 00000009\n\n");
    std::vector<std::string> args = command.args;
    for (std::string& arg : args) {
      if (arg == "IMPORT") arg = File("in.reg");
      if (arg == "DEVICE") arg = File("device.reg");
    }
    const std::string before = Everything();
    const CliRun changed = Run(args);
    ASSERT_EQ(changed.code, 0) << changed.err;
    const std::string after = Everything();
    // Guards the test itself: if the command had changed nothing, undo would seem to work without
    // doing anything.
    ASSERT_NE(after, before);

    const JsonValue history = HistoryJson();
    // Commands such as copy and import touch several keys and values, yet must be recorded as a
    // single step, so that one undo takes back the whole command.
    ASSERT_EQ(history["steps"].items.size(), 1u);
    EXPECT_EQ(history["steps"][0]["what"].text, command.step);
    EXPECT_EQ(history["steps"][0]["program"].text, "hivepad-reg");
    EXPECT_FALSE(history["steps"][0]["undone"].boolean);

    CliRun run = Run({"undo"});
    ASSERT_EQ(run.code, 0) << run.err;
    // Searching backwards from position 0 tests whether the output starts with this text. What
    // follows the program's name is left unchecked.
    EXPECT_EQ(run.out.rfind(std::string("Undone: ") + command.step + " (hivepad-reg, ", 0), 0u)
        << run.out;
    EXPECT_EQ(Everything(), before);
    // An undone step stays in the list with a mark, which is what lets redo find it.
    EXPECT_TRUE(HistoryJson()["steps"][0]["undone"].boolean);
    run = Run({"redo", "--json"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(ParseJson(run.out).value_or(JsonValue{})["redone"][0]["what"].text, command.step);
    EXPECT_EQ(Everything(), after);
  }
}

TEST_F(HistoryCommands, NothingToUndoOrRedoIsNotFoundAndBadCountsAreUsageErrors) {
  SeedSample();
  // Seeding records no step, so a fresh registry has nothing to undo.
  CliRun run = Run({"undo"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "hivepad-reg: nothing to undo\n");
  EXPECT_TRUE(run.out.empty());
  run = Run({"redo"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "hivepad-reg: nothing to redo\n");
  // A count must be a number of at least 1; 0 and "x" are both refused as usage errors.
  EXPECT_EQ(Run({"undo", "--steps", "0"}).code, 2);
  EXPECT_EQ(Run({"redo", "--steps", "x"}).code, 2);
  EXPECT_EQ(Run({"history", "--max-steps", "0"}).code, 2);
  // A failed command is no step.
  EXPECT_EQ(Run({"delete", "HKLM\\Missing"}).code, 1);
  EXPECT_EQ(Run({"query", "HKLM\\Comm"}).code, 0);
  EXPECT_TRUE(HistoryJson()["steps"].items.empty());
}

TEST_F(HistoryCommands, HistoryListsLatestFirstAndIsBoundedAndEmptied) {
  SeedSample();
  // Builds five steps: N is set to 1, 2, 3 and 4 and then deleted. Undoing two takes back the
  // deletion, which gives 4, and then the last set, which gives 3.
  for (const char* data : {"1", "2", "3", "4"}) {
    ASSERT_EQ(Run({"set", "HKLM\\Comm", "N", "--type", "REG_DWORD", "--data", data}).code, 0);
  }
  ASSERT_EQ(Run({"delete", "HKLM\\Comm", "--value", "N"}).code, 0);
  CliRun run = Run({"undo", "--steps", "2"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("Undone: Delete Value"), std::string::npos) << run.out;
  Inspect([] { EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Comm", u"N"), DwordValue(3)); });

  JsonValue history = HistoryJson();
  // Undone steps still count. Index 0 is the deletion and index 1 the set to 4, both undone; index
  // 2, the set to 3, is still in effect.
  ASSERT_EQ(history["steps"].items.size(), 5u);
  EXPECT_EQ(history["steps"][0]["what"].text, "Delete Value");
  EXPECT_TRUE(history["steps"][0]["undone"].boolean);
  EXPECT_TRUE(history["steps"][1]["undone"].boolean);
  EXPECT_FALSE(history["steps"][2]["undone"].boolean);
  EXPECT_EQ(history["maxSteps"].number, 1000);
  EXPECT_EQ(history["maxBytes"].number, 64.0 * 1024 * 1024);
  run = Run({"history"});
  ASSERT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("  hivepad-reg  Delete Value  (undone; can be redone)\n"),
            std::string::npos)
      << run.out;

  // The oldest steps go first, the ones that can be redone last.
  ASSERT_EQ(Run({"history", "--max-steps", "2"}).code, 0);
  // Cutting five steps to two drops the sets to 1, 2 and 3. The set to 4 and the deletion remain,
  // both undone, so undo finds nothing while redo makes the older one again and N becomes 4.
  history = HistoryJson();
  ASSERT_EQ(history["steps"].items.size(), 2u);
  EXPECT_EQ(history["maxSteps"].number, 2);
  EXPECT_EQ(Run({"undo"}).code, 1);
  ASSERT_EQ(Run({"redo"}).code, 0);
  Inspect([] { EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Comm", u"N"), DwordValue(4)); });
  // The limit of two remains in force for new steps: after 5, 6 and 7 the history holds just the
  // sets to 6 and 7.
  for (const char* data : {"5", "6", "7"}) {
    ASSERT_EQ(Run({"set", "HKLM\\Comm", "N", "--type", "REG_DWORD", "--data", data}).code, 0);
  }
  ASSERT_EQ(HistoryJson()["steps"].items.size(), 2u);
  // Asking for more steps than there are is no error as long as one can be undone. Two are taken
  // back, from 7 to 6 to 5, and the set to 5 can no longer be reached.
  ASSERT_EQ(Run({"undo", "--steps", "5"}).code, 0);
  Inspect([] { EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Comm", u"N"), DwordValue(5)); });

  ASSERT_EQ(Run({"history", "--clear"}).code, 0);
  EXPECT_TRUE(HistoryJson()["steps"].items.empty());
  // Both remaining steps could have been redone before the clearing, so this shows that undone
  // steps are removed too.
  EXPECT_EQ(Run({"redo"}).code, 1);
}

}  // namespace
