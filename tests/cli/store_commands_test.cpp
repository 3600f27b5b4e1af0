// query, set, add and delete run in-process: exact output, exit codes, and
// a registry left unchanged by every refused command.
#include <gtest/gtest.h>

#include "tests/cli/cli_fixture.h"

namespace {

// Row order matters: the expected outputs below list values and subkeys in this order, not by
// name. An empty name is the key's default value, while a null name, as for Tcpip, makes a key
// without values. Binary data is written as hexadecimal text, and the strings of a REG_MULTI_SZ
// are parted by a newline.
const RegistrySeed kComm[] = {
    {u"HKEY_LOCAL_MACHINE\\Comm", u"Name", REG_SZ, u"Tcp stack", 0},
    {u"HKEY_LOCAL_MACHINE\\Comm", u"", REG_SZ, u"default", 0},
    {u"HKEY_LOCAL_MACHINE\\Comm", u"Count", REG_DWORD, nullptr, 42},
    {u"HKEY_LOCAL_MACHINE\\Comm", u"Bytes", REG_BINARY, u"00 ff 10", 0},
    {u"HKEY_LOCAL_MACHINE\\Comm", u"List", REG_MULTI_SZ, u"one\ntwo", 0},
    {u"HKEY_LOCAL_MACHINE\\Comm\\Afd", u"Level", REG_DWORD, nullptr, 1},
    {u"HKEY_LOCAL_MACHINE\\Comm\\Tcpip", nullptr, 0, nullptr, 0},
};

class StoreCommands : public CliTest {
 protected:
  void SetUp() override {
    // The rows are passed one by one, so a row added to kComm reaches the registry only when it is
    // added here too.
    Seed({kComm[0], kComm[1], kComm[2], kComm[3], kComm[4], kComm[5], kComm[6]});
  }
};

TEST_F(StoreCommands, QueryListsValuesAndSubkeys) {
  const CliRun run = Run({"query", "HKLM\\Comm"});
  EXPECT_EQ(run.code, 0);
  // Without --recursive the subkeys appear as bare paths, so Afd's value Level is absent. A
  // REG_DWORD is shown in both bases: 42 is 2 * 16 + 10, hence 0x0000002a. The strings of List are
  // joined by a backslash and a zero as two visible characters, not by a NUL byte.
  EXPECT_EQ(run.out,
            "HKEY_LOCAL_MACHINE\\Comm\n"
            "    Name\tREG_SZ\tTcp stack\n"
            "    (Default)\tREG_SZ\tdefault\n"
            "    Count\tREG_DWORD\t0x0000002a (42)\n"
            "    Bytes\tREG_BINARY\t00 ff 10\n"
            "    List\tREG_MULTI_SZ\tone\\0two\n"
            "HKEY_LOCAL_MACHINE\\Comm\\Afd\n"
            "HKEY_LOCAL_MACHINE\\Comm\\Tcpip\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(StoreCommands, QueryRecursiveWalksEveryKeyBelow) {
  const CliRun run = Run({"query", "HKEY_LOCAL_MACHINE\\Comm\\Afd", "--recursive"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "HKEY_LOCAL_MACHINE\\Comm\\Afd\n    Level\tREG_DWORD\t0x00000001 (1)\n");
  const CliRun all = Run({"--json", "query", "HKLM", "--recursive"});
  EXPECT_EQ(all.code, 0);
  // Each key is an object of its own, parents before children, and "subkeys" holds names rather
  // than full paths. The forms differ from the plain text: the default value has the name ""
  // instead of (Default), binary data has no spaces, and a REG_MULTI_SZ is an array.
  EXPECT_EQ(all.out,
            "{\"keys\": [\n"
            "  {\"key\": \"HKEY_LOCAL_MACHINE\", \"values\": [], \"subkeys\": [\"Comm\"]},\n"
            "  {\"key\": \"HKEY_LOCAL_MACHINE\\\\Comm\", \"values\": ["
            "{\"name\": \"Name\", \"type\": \"REG_SZ\", \"type_code\": 1, \"data\": \"Tcp stack\"}, "
            "{\"name\": \"\", \"type\": \"REG_SZ\", \"type_code\": 1, \"data\": \"default\"}, "
            "{\"name\": \"Count\", \"type\": \"REG_DWORD\", \"type_code\": 4, \"data\": 42}, "
            "{\"name\": \"Bytes\", \"type\": \"REG_BINARY\", \"type_code\": 3, \"data\": \"00ff10\"}, "
            "{\"name\": \"List\", \"type\": \"REG_MULTI_SZ\", \"type_code\": 7, \"data\": [\"one\", \"two\"]}"
            "], \"subkeys\": [\"Afd\", \"Tcpip\"]},\n"
            "  {\"key\": \"HKEY_LOCAL_MACHINE\\\\Comm\\\\Afd\", \"values\": ["
            "{\"name\": \"Level\", \"type\": \"REG_DWORD\", \"type_code\": 4, \"data\": 1}], "
            "\"subkeys\": []},\n"
            "  {\"key\": \"HKEY_LOCAL_MACHINE\\\\Comm\\\\Tcpip\", \"values\": [], \"subkeys\": []}\n"
            "]}\n");
  EXPECT_EQ(all.err, "");
}

TEST_F(StoreCommands, QueryOneValue) {
  CliRun run = Run({"query", "HKLM\\Comm", "--value", "Count", "--json"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out,
            "{\"key\": \"HKEY_LOCAL_MACHINE\\\\Comm\", \"name\": \"Count\", \"type\": "
            "\"REG_DWORD\", \"type_code\": 4, \"data\": 42}\n");
  // An empty --value asks for the default value; it is not taken as a missing option, which would
  // list the whole key.
  run = Run({"query", "HKLM\\Comm", "--value", ""});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "HKEY_LOCAL_MACHINE\\Comm\n    (Default)\tREG_SZ\tdefault\n");
}

struct NotFoundCase {
  std::vector<std::string> args;
  std::string err;
};

// Exit code 1 is kept for a key or value that does not exist, apart from the 2 for refused input.
// The messages spell out the root even when the command was given HKLM or HKCU.
TEST_F(StoreCommands, MissingKeysAndValuesAreNotFound) {
  const NotFoundCase cases[] = {
      {{"query", "HKLM\\Nothing"}, "hivepad-reg: the key HKEY_LOCAL_MACHINE\\Nothing does not exist\n"},
      {{"query", "HKLM\\Comm", "--value", "Nope"},
       "hivepad-reg: the key HKEY_LOCAL_MACHINE\\Comm has no value \"Nope\"\n"},
      {{"delete", "HKCU\\Nothing"}, "hivepad-reg: the key HKEY_CURRENT_USER\\Nothing does not exist\n"},
      {{"delete", "HKLM\\Comm", "--value", "Nope"},
       "hivepad-reg: the key HKEY_LOCAL_MACHINE\\Comm has no value \"Nope\"\n"},
  };
  for (const NotFoundCase& c : cases) {
    const CliRun run = Run(c.args);
    EXPECT_EQ(run.code, 1) << c.args[0];
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

TEST_F(StoreCommands, SetEveryTypeStoresItsBytes) {
  // Neither New nor Deep is seeded, so this first set also has to make both keys. The bytes C3 A9
  // are UTF-8 for U+00E9, the character the check below expects in the stored text.
  EXPECT_EQ(Run({"set", "HKCU\\New\\Deep", "Text", "--type", "REG_SZ", "--data", "h\xC3\xA9llo"}).code, 0);
  // No value name is given, so the data goes to the default value, read back below under the name
  // "".
  EXPECT_EQ(Run({"set", "HKCU\\New\\Deep", "--type", "REG_EXPAND_SZ", "--data", "%PATH%"}).code, 0);
  // Each --data adds one string to the list.
  EXPECT_EQ(Run({"set", "HKCU\\New\\Deep", "Multi", "--type", "REG_MULTI_SZ", "--data", "a",
                 "--data", "bc"}).code, 0);
  // The largest value 32 bits can hold; one more is refused in BadInputChangesNothing.
  EXPECT_EQ(Run({"set", "HKCU\\New\\Deep", "Dec", "--type", "REG_DWORD", "--data", "4294967295"}).code, 0);
  EXPECT_EQ(Run({"set", "HKCU\\New\\Deep", "Hex", "--type", "REG_DWORD", "--data", "0x1F"}).code, 0);
  // Commas, spaces and either letter case are accepted between and in the byte pairs, giving the
  // four bytes 00 0a 0b ff.
  EXPECT_EQ(Run({"set", "HKCU\\New\\Deep", "Bin", "--type", "REG_BINARY", "--data", "00, 0a 0B,ff"}).code, 0);
  // Empty data is valid for REG_BINARY and stores a value of zero bytes, unlike a missing --data.
  const CliRun last = Run({"set", "HKCU\\New\\Deep", "None", "--type", "REG_BINARY", "--data", ""});
  EXPECT_EQ(last.code, 0);
  EXPECT_EQ(last.out, "");
  EXPECT_EQ(last.err, "");
  Inspect([] {
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\New\\Deep", u"Text"), SzValue(u"h\u00e9llo"));
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\New\\Deep", u""),
              (StoredValue{REG_EXPAND_SZ, TextBytes(u"%PATH%")}));
    // UTF-16, low byte first: "a" and its terminator take 4 bytes, "bc" and its terminator 6, and
    // the final 2 end the list, 12 in all.
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\New\\Deep", u"Multi"),
              (StoredValue{REG_MULTI_SZ, {'a', 0, 0, 0, 'b', 0, 'c', 0, 0, 0, 0, 0}}));
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\New\\Deep", u"Dec"), DwordValue(0xFFFFFFFFu));
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\New\\Deep", u"Hex"), DwordValue(0x1F));
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\New\\Deep", u"Bin"),
              (StoredValue{REG_BINARY, {0x00, 0x0a, 0x0b, 0xff}}));
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\New\\Deep", u"None"), (StoredValue{REG_BINARY, {}}));
  });
}

struct BadInputCase {
  std::vector<std::string> args;
  std::string err;
};

TEST_F(StoreCommands, BadInputChangesNothing) {
  // The rows sit at the edges of what is accepted: 4294967296 is one past the largest REG_DWORD,
  // "abc" leaves half a byte, and an empty string inside a REG_MULTI_SZ would look like the end of
  // its list. The lower-case hkey_users is recognized as a root, since its message is about
  // deleting a root and not about a bad key.
  const BadInputCase cases[] = {
      {{"set", "HKLM\\Comm", "X", "--type", "REG_TEXT", "--data", "a"},
       "hivepad-reg: unknown type \"REG_TEXT\" (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_DWORD or "
       "REG_BINARY)\n"},
      {{"set", "HKLM\\Comm", "X", "--type", "REG_BINARY", "--data", "0g"},
       "hivepad-reg: REG_BINARY data is two hexadecimal digits per byte, not \"0g\"\n"},
      {{"set", "HKLM\\Comm", "X", "--type", "REG_BINARY", "--data", "abc"},
       "hivepad-reg: REG_BINARY data is two hexadecimal digits per byte, not \"abc\"\n"},
      {{"set", "HKLM\\Comm", "X", "--type", "REG_DWORD", "--data", "4294967296"},
       "hivepad-reg: \"4294967296\" does not fit a REG_DWORD (at most 4294967295)\n"},
      {{"set", "HKLM\\Comm", "X", "--type", "REG_DWORD", "--data", "0xzz"},
       "hivepad-reg: \"0xzz\" is not a number (decimal, or hexadecimal after 0x)\n"},
      {{"set", "HKLM\\Comm", "X", "--type", "REG_SZ"},
       "hivepad-reg: --data must be given once for REG_SZ\n"},
      {{"set", "HKLM\\Comm", "X", "--type", "REG_MULTI_SZ", "--data", "a", "--data", ""},
       "hivepad-reg: a REG_MULTI_SZ cannot hold an empty string\n"},
      {{"set", "HKLM\\Comm\\\\New", "X", "--type", "REG_SZ", "--data", "a"},
       "hivepad-reg: bad key \"HKLM\\Comm\\\\New\": the key path has an empty component (a "
       "doubled or trailing backslash)\n"},
      {{"add", "HKLM\\Comm\\"},
       "hivepad-reg: bad key \"HKLM\\Comm\\\": the key path has an empty component (a doubled "
       "or trailing backslash)\n"},
      {{"add", "HKEY_NOWHERE\\Comm"},
       "hivepad-reg: bad key \"HKEY_NOWHERE\\Comm\": the key must begin with HKEY_CLASSES_ROOT, "
       "HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or HKEY_USERS (or HKCR, HKCU, HKLM, HKU)\n"},
      {{"delete", "HKLM"}, "hivepad-reg: the root HKEY_LOCAL_MACHINE cannot be deleted\n"},
      {{"delete", "hkey_users"}, "hivepad-reg: the root HKEY_USERS cannot be deleted\n"},
  };
  // The set rows all aim at HKLM, so a recursive dump of that root, taken before and after, would
  // show a value or key that a refused command left behind.
  const std::string before = Run({"--json", "query", "HKLM", "--recursive"}).out;
  for (const BadInputCase& c : cases) {
    const CliRun run = Run(c.args);
    // The label is the second argument, usually the key, because the command names repeat; a new
    // row therefore needs at least two arguments.
    EXPECT_EQ(run.code, 2) << c.args[1];
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_EQ(Run({"--json", "query", "HKLM", "--recursive"}).out, before);
}

TEST_F(StoreCommands, AddAndDelete) {
  CliRun run = Run({"add", "HKU\\A\\B\\C", "--json"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "{\"key\": \"HKEY_USERS\\\\A\\\\B\\\\C\", \"created\": true}\n");
  // Adding a key that is already there succeeds and changes only the "created" flag, so a script
  // can repeat the command.
  run = Run({"--json", "add", "HKU\\A\\B\\C"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "{\"key\": \"HKEY_USERS\\\\A\\\\B\\\\C\", \"created\": false}\n");
  run = Run({"delete", "HKLM\\Comm", "--value", "Count"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "");
  // A is deleted together with B and C below it; no option is needed for a key that has subkeys.
  run = Run({"delete", "HKU\\A"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "");
  Inspect([] {
    EXPECT_FALSE(KeyExists(HKEY_USERS, u"\\A"));
    // Count is gone while Name stays, which shows that --value limits the deletion to one value
    // and spares the key.
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Comm", u"Count"), std::nullopt);
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Comm", u"Name"), SzValue(u"Tcp stack"));
  });
}

TEST_F(StoreCommands, UsageErrorsGiveCodeTwo) {
  // In order: no command, an unknown one, a missing key, a set without --type, two options that
  // exclude each other, and an unknown option.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"frobnicate"}, {"query"}, {"set", "HKLM\\Comm", "--data", "x"},
      {"query", "HKLM", "--value", "x", "--recursive"}, {"query", "HKLM", "--bogus"},
  };
  for (const auto& args : cases) {
    const CliRun run = Run(args);
    EXPECT_EQ(run.code, 2) << (args.empty() ? "" : args[0]);
    EXPECT_EQ(run.out, "");
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(run.err.rfind("hivepad-reg: ", 0), 0u) << run.err;
    // The first newline must be the last character, which makes the message exactly one line. On
    // empty text both sides would equal npos, so the prefix test above is what catches a silent
    // failure.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

TEST_F(StoreCommands, GlobalOptionsBeforeOrAfterTheCommand) {
  const std::string expected = "{\"key\": \"HKEY_LOCAL_MACHINE\\\\Comm\\\\Afd\", \"name\": "
                               "\"Level\", \"type\": \"REG_DWORD\", \"type_code\": 4, \"data\": 1}\n";
  CliRun run = RunBare({"query", "HKLM\\Comm\\Afd", "--value", "Level", "--registry",
                        RegistryPath(), "--json"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, expected);
  // Here the registry's path is handed over beside the arguments instead of through --registry,
  // and --json comes first; the output must not differ.
  run = RunBare({"--json", "query", "HKLM\\Comm\\Afd", "--value", "Level"}, RegistryPath());
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, expected);
}

TEST_F(StoreCommands, HelpListsTheCommands) {
  const CliRun run = RunBare({"--help"});
  EXPECT_EQ(run.code, 0);
  for (const char* command : {"query", "set", "add", "delete", "export", "import"}) {
    // The two spaces match a command's indented entry in the list, not a mere mention of the word
    // after a single space.
    EXPECT_NE(run.out.find(std::string("  ") + command), std::string::npos) << command;
  }
  EXPECT_NE(run.out.find("Exit codes:"), std::string::npos);
  EXPECT_EQ(run.err, "");
  // With --help the key and --type that set otherwise demands may be left out.
  const CliRun sub = RunBare({"set", "--help"});
  EXPECT_EQ(sub.code, 0);
  EXPECT_NE(sub.out.find("--type"), std::string::npos);
}

}  // namespace

// Seeds nothing: each test names its own file through --registry, because what happens on opening
// that file is what is tested.
class RegistryFiles : public CliTest {};

TEST_F(RegistryFiles, NewFileGetsTheDefaultRegistryUnlessAskedNotTo) {
  CliRun run = RunBare({"--registry", File("default.db"), "query", "HKLM"});
  EXPECT_EQ(run.code, 0);
  // The trailing backslash appears only when a subkey of the root is listed, so it tells default
  // content from the bare root line expected of the empty registry below.
  EXPECT_NE(run.out.find("HKEY_LOCAL_MACHINE\\"), std::string::npos);
  run = RunBare({"--registry", File("empty.db"), "--empty-registry", "query", "HKLM"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "HKEY_LOCAL_MACHINE\n");
}

TEST_F(RegistryFiles, AFileThatIsNotARegistryIsRefusedAndLeftAlone) {
  WriteFileBytes(File("notes.txt"), "just some notes\n");
  // add is a command that writes, so the unchanged bytes checked at the end show that the refusal
  // comes before anything is put into the file.
  const CliRun run = RunBare({"--registry", File("notes.txt"), "add", "HKLM\\X"});
  EXPECT_EQ(run.code, 3);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("hivepad-reg: ", 0), 0u);
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);
  EXPECT_EQ(ReadFileBytes(File("notes.txt")), "just some notes\n");
}
