// The built hivepad-reg started as a process on temporary registry files:
// exit codes, JSON read back, and several processes on one file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/cli/cli_fixture.h"
#include "tests/cli/json_reader.h"

namespace {

// Makes one shell word of any argument. Single quotes keep spaces, backslashes and double quotes
// literal; a single quote inside closes the word, adds an escaped quote and opens it again, so
// it's becomes 'it'\''s'. An empty argument becomes '' and still counts as an argument.
std::string Quote(const std::string& argument) {
  std::string quoted = "'";
  for (char c : argument) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Runs the real program through the shell and collects its exit code and both output streams from
// files in the test's folder. Each call is a new process, so whatever a later command sees must
// have reached the registry file.
class EndToEnd : public CliTest {
 protected:
  // Starts the program with the arguments (the registry given through
  // HIVEPAD_REGISTRY) and waits for it.
  CliRun Start(const std::vector<std::string>& args) {
    // An assignment in front of a command sets the variable for that command alone, so the test's
    // own environment stays as it was.
    std::string command = "HIVEPAD_REGISTRY=";
    command.append(Quote(RegistryPath())).append(" ").append(HIVEPAD_REG_BINARY);
    for (const std::string& argument : args) command.append(" ").append(Quote(argument));
    command.append(" >").append(Quote(File("stdout")));
    // Empty standard input keeps a command from waiting on the terminal of whoever runs the tests.
    command.append(" 2>").append(Quote(File("stderr"))).append(" </dev/null");
    CliRun run;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked. The value -1
    // stands for a shell that did not exit normally and matches no code expected here.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFileBytes(File("stdout"));
    run.err = ReadFileBytes(File("stderr"));
    return run;
  }
};

TEST_F(EndToEnd, EveryCommandWithItsExitCode) {
  Seed({});
  // Neither Comm nor Tcpip exists yet; setting a value makes the missing keys on its path.
  CliRun run = Start({"set", "HKLM\\Comm\\Tcpip", "Mtu", "--type", "REG_DWORD", "--data", "1500"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  // Without a name the default value is set, which reads back with the name "". Each --data gives
  // one string of the list. The quotes test JSON escaping, and the three bytes are the euro sign
  // in UTF-8.
  run = Start({"set", "HKLM\\Comm\\Tcpip", "--type", "REG_MULTI_SZ", "--data", "a \"q\"",
               "--data", "\xE2\x82\xAC"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(Start({"add", "HKLM\\Comm\\Afd"}).code, 0);

  run = Start({"query", "HKLM\\Comm", "--recursive", "--json"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::optional<JsonValue> json = ParseJson(run.out);
  ASSERT_TRUE(json.has_value()) << run.out;
  const JsonValue& keys = (*json)["keys"];
  // Comm, Afd and Tcpip: the parent comes first, and Afd precedes Tcpip though it was added later.
  // The size is asserted because the lines below index into the list.
  ASSERT_EQ(keys.items.size(), 3u);
  EXPECT_EQ(keys[0]["key"].text, "HKEY_LOCAL_MACHINE\\Comm");
  EXPECT_EQ(keys[0]["subkeys"].items.size(), 2u);
  EXPECT_EQ(keys[1]["key"].text, "HKEY_LOCAL_MACHINE\\Comm\\Afd");
  const JsonValue& tcpip = keys[2];
  EXPECT_EQ(tcpip["key"].text, "HKEY_LOCAL_MACHINE\\Comm\\Tcpip");
  ASSERT_EQ(tcpip["values"].items.size(), 2u);
  EXPECT_EQ(tcpip["values"][0]["name"].text, "Mtu");
  EXPECT_EQ(tcpip["values"][0]["type"].text, "REG_DWORD");
  EXPECT_EQ(tcpip["values"][0]["data"].number, 1500);
  EXPECT_EQ(tcpip["values"][1]["name"].text, "");
  // 7 is the numeric code of REG_MULTI_SZ.
  EXPECT_EQ(tcpip["values"][1]["type_code"].number, 7);
  ASSERT_EQ(tcpip["values"][1]["data"].items.size(), 2u);
  EXPECT_EQ(tcpip["values"][1]["data"][0].text, "a \"q\"");
  EXPECT_EQ(tcpip["values"][1]["data"][1].text, "\xE2\x82\xAC");

  // Start of a round trip: export, delete, confirm with code 1 that the key is gone, then import.
  // Without that confirmation the three keys found at the end could be the old ones.
  run = Start({"export", "HKLM\\Comm", File("comm.reg"), "--format", "desktop"});
  EXPECT_EQ(run.code, 0);
  run = Start({"delete", "HKLM\\Comm", "--json"});
  EXPECT_EQ(run.code, 0);
  ASSERT_TRUE(ParseJson(run.out).has_value()) << run.out;
  EXPECT_TRUE((*ParseJson(run.out))["deleted"].boolean);
  EXPECT_EQ(Start({"query", "HKLM\\Comm"}).code, 1);
  run = Start({"import", File("comm.reg"), "--json"});
  EXPECT_EQ(run.code, 0);
  ASSERT_TRUE(ParseJson(run.out).has_value()) << run.out;
  EXPECT_EQ((*ParseJson(run.out))["keys"].number, 3);
  // The parsed result is a temporary that lives until the end of this statement, so the size has
  // to be read within the same expression.
  EXPECT_EQ(ParseJson(Start({"query", "HKLM\\Comm", "--recursive", "--json"}).out)
                ->operator[]("keys")
                .items.size(),
            3u);

  // "zz" is not hexadecimal, so nothing may be stored. The next command confirms it: deleting X
  // from the same key reports that no such value exists.
  run = Start({"set", "HKLM\\Comm", "X", "--type", "REG_BINARY", "--data", "zz"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.out, "");
  run = Start({"delete", "HKLM\\Comm", "--value", "X"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "hivepad-reg: the key HKEY_LOCAL_MACHINE\\Comm has no value \"X\"\n");
  WriteFileBytes(File("notes.txt"), "notes");
  // The --registry option wins over the HIVEPAD_REGISTRY variable that Start sets. A file that is
  // no registry gives code 3 and must keep its bytes.
  run = Start({"--registry", File("notes.txt"), "query", "HKLM"});
  EXPECT_EQ(run.code, 3);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadFileBytes(File("notes.txt")), "notes");
}

// "import -" reads standard input, redirected from a file or from a pipe,
// in either format; standard input redirected from the registry's own
// file is refused.
TEST_F(EndToEnd, ImportReadsStandardInput) {
  Seed({});
  // Both files carry the same header line. The device's format spells out type names with spaces
  // around the equals sign, the desktop's writes dword:8.
  WriteFileBytes(File("device.reg"),
                 "Windows Registry Editor Version 5.00\n[HKEY_USERS\\In]\n\"Device\" = REG_DWORD: "
                 "00000007\n\n");
  WriteFileBytes(File("desktop.reg"),
                 "Windows Registry Editor Version 5.00\r\n[HKEY_USERS\\In]\r\n\"Desktop\"=dword:8\r\n");
  const std::string program = "HIVEPAD_REGISTRY=" + Quote(RegistryPath()) + " " + HIVEPAD_REG_BINARY;
  const std::string outputs = " >" + Quote(File("stdout")) + " 2>" + Quote(File("stderr"));
  // Start quotes each argument, which would turn "<" and "|" into plain text, so this helper takes
  // a ready shell command. The output redirections are appended at the end and therefore apply to
  // the last command of a pipeline, whose exit status is also the one the shell returns.
  const auto run = [&](const std::string& command) {
    CliRun result;
    const int status = std::system(("sh -c " + Quote(command + outputs)).c_str());
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFileBytes(File("stdout"));
    result.err = ReadFileBytes(File("stderr"));
    return result;
  };
  CliRun result = run(program + " import - <" + Quote(File("device.reg")));
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // The program comes last in the pipeline so that its own exit code and output are what is
  // checked, not those of cat.
  result = run("cat " + Quote(File("desktop.reg")) + " | " + program + " import - --json");
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.out,
            "{\"file\": \"-\", \"format\": \"desktop\", \"keys\": 1, \"values\": 1, \"kept\": 0, "
            "\"skipped\": 0, \"invalid_digits\": 0}\n");
  // The C++ literal leaves two backslashes, and the inner shell reduces them to one: HKU\In.
  // Finding both values shows that the second import added to the key without dropping Device.
  result = run(program + " query HKU\\\\In");
  EXPECT_EQ(result.out,
            "HKEY_USERS\\In\n    Device\tREG_DWORD\t0x00000007 (7)\n"
            "    Desktop\tREG_DWORD\t0x00000008 (8)\n");
  // A redirection hands over an open file without a name, so the registry has to be recognised
  // from the descriptor itself.
  result = run(program + " import - <" + Quote(RegistryPath()));
  EXPECT_EQ(result.code, 2);
  EXPECT_EQ(result.err,
            "hivepad-reg: standard input belongs to the registry being edited; choose another file\n");
}

TEST_F(EndToEnd, HelpListsTheSubcommands) {
  const CliRun run = Start({"--help"});
  EXPECT_EQ(run.code, 0);
  for (const char* command : {"query", "set", "add", "delete", "export", "import"}) {
    // The two leading spaces match a command where it stands indented in the listing, not the same
    // word inside a sentence.
    EXPECT_NE(run.out.find(std::string("  ") + command), std::string::npos) << command;
  }
}

// --version answers without opening any registry, whatever else is given.
TEST_F(EndToEnd, VersionNeedsNoRegistry) {
  // The first list is spelled out as a vector because the loop deduces its element type from it;
  // the bare braces after it could not supply one.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"},
        {"--registry", File("never.db"), "--version"},
        {"query", "HKLM", "--registry", File("never.db"), "--version"}}) {
    const CliRun run = Start(args);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "hivepad-reg 1.0\n");
    EXPECT_EQ(run.err, "");
  }
  EXPECT_FALSE(std::filesystem::exists(File("never.db")));
}

// Several programs write to one registry file at once: each waits for the
// others' transactions, and none of their writes is lost.
TEST_F(EndToEnd, ProcessesOnOneFileWaitForEachOther) {
  Seed({});
  constexpr int kWriters = 4;
  constexpr int kValuesEach = 3;
  const std::string program = "HIVEPAD_REGISTRY=" + Quote(RegistryPath()) + " " + HIVEPAD_REG_BINARY;
  // A failing command adds a line to the failures file, and the semicolon lets the same writer go
  // on to its next value.
  const std::string onFailure = " || echo failed >>" + Quote(File("failures")) + "; ";
  std::string script;
  for (int writer = 0; writer < kWriters; ++writer) {
    // Each writer is a subshell put in the background with "&". The writers thus overlap, while
    // the three commands inside one of them run in turn, for example: set 'HKCU\Shared\W0' V0
    // --type REG_DWORD --data 0.
    script += "(";
    for (int value = 0; value < kValuesEach; ++value) {
      script.append(program);
      script.append(" set 'HKCU\\Shared\\W").append(std::to_string(writer)).append("' V");
      script.append(std::to_string(value)).append(" --type REG_DWORD --data ");
      script.append(std::to_string(value)).append(onFailure);
    }
    script += ") & ";
  }
  script += "wait";
  // A plain "wait" returns 0 however the background jobs ended, so this shows just that the script
  // ran. Failures of the writers show up in the file checked next, which is never made when there
  // are none and then reads as empty.
  ASSERT_EQ(std::system(("sh -c " + Quote(script)).c_str()), 0);
  EXPECT_EQ(ReadFileBytes(File("failures")), "");
  const CliRun run = Start({"query", "HKCU\\Shared", "--recursive", "--json"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::optional<JsonValue> json = ParseJson(run.out);
  ASSERT_TRUE(json.has_value());
  // The parent Shared comes first, followed by W0 to W3: 1 + 4 = 5 keys. That is why the loop
  // below starts at index 1.
  ASSERT_EQ((*json)["keys"].items.size(), 1u + kWriters);
  for (int writer = 1; writer <= kWriters; ++writer) {
    EXPECT_EQ((*json)["keys"][writer]["values"].items.size(), static_cast<std::size_t>(kValuesEach));
  }
}

}  // namespace
