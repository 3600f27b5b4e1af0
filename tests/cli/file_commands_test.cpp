// export --format desktop and import of desktop files, in-process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <thread>

#include "regfile/engine/import_source.h"
#include "tests/cli/cli_fixture.h"
#include "tests/support/child_process.h"

namespace {

// Tests of export and import against a small tree that holds a string with quotes, a number, a
// binary value in a subkey, and a second root. Files are written to and read from the test's own
// folder, and their bytes are compared directly, since encoding and line ends are part of each
// format.
class FileCommands : public CliTest {
 protected:
  void SetUp() override {
    Seed({
        {u"HKEY_CURRENT_USER\\Software\\Sample", u"Greeting", REG_SZ, u"Hi \"you\"", 0},
        {u"HKEY_CURRENT_USER\\Software\\Sample", u"Count", REG_DWORD, nullptr, 31},
        {u"HKEY_CURRENT_USER\\Software\\Sample\\Inner", u"Raw", REG_BINARY, u"01 02", 0},
        {u"HKEY_LOCAL_MACHINE\\Comm", u"Level", REG_DWORD, nullptr, 3},
    });
  }
};

// Expected desktop export of the Sample key: a byte order mark, CRLF line ends, a blank line after
// each block, the parent before its subkey, and values in seeded order rather than by name. Quotes
// inside a string gain a backslash, and 31 is written as eight hexadecimal digits, 0000001f.
const char16_t kSampleFile[] =
    u"\xFEFF"
    u"Windows Registry Editor Version 5.00\r\n"
    u"\r\n"
    u"[HKEY_CURRENT_USER\\Software\\Sample]\r\n"
    u"\"Greeting\"=\"Hi \\\"you\\\"\"\r\n"
    u"\"Count\"=dword:0000001f\r\n"
    u"\r\n"
    u"[HKEY_CURRENT_USER\\Software\\Sample\\Inner]\r\n"
    u"\"Raw\"=hex:01,02\r\n"
    u"\r\n";

TEST_F(FileCommands, ExportWritesADesktopFile) {
  const CliRun run = Run({"export", "HKCU\\Software\\Sample", File("out.reg"), "--format",
                          "desktop", "--json"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "");
  // Sample and Inner make 2 keys; Greeting, Count and Raw make 3 values. The parent Software is
  // not part of the export and is not counted.
  EXPECT_EQ(run.out, "{\"file\": \"" + File("out.reg") +
                         "\", \"format\": \"desktop\", \"keys\": 2, \"values\": 3}\n");
  // Comparing encoded bytes and not decoded text also pins the UTF-16 encoding and the mark at the
  // front.
  EXPECT_EQ(ReadFileBytes(File("out.reg")), Utf16Bytes(kSampleFile));
}

TEST_F(FileCommands, ExportAllThenImportIntoAnEmptyRegistry) {
  ASSERT_EQ(Run({"export", "--all", File("all.reg"), "--format", "desktop"}).code, 0);
  const std::string before = Run({"--json", "query", "HKCU", "--recursive"}).out;
  const std::string fresh = File("fresh.db");
  // RunBare is used so that the command line can name a registry other than the fixture's. This
  // file does not exist yet, and --empty-registry starts it without contents, so what is found
  // later came from the import.
  CliRun run = RunBare({"--registry", fresh, "--empty-registry", "import", File("all.reg")});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  // A separate command without --empty-registry reads the new file, so the import must have been
  // saved. Equal JSON covers HKCU; the Level check below covers a second root, which --all has to
  // include.
  run = RunBare({"--registry", fresh, "--json", "query", "HKCU", "--recursive"});
  EXPECT_EQ(run.out, before);
  run = RunBare({"--registry", fresh, "query", "HKLM\\Comm", "--value", "Level"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "HKEY_LOCAL_MACHINE\\Comm\n    Level\tREG_DWORD\t0x00000003 (3)\n");
}

TEST_F(FileCommands, ImportAppliesDeletionsInOneCommand) {
  // A minus sign before the path deletes a key with everything below it, and "=-" deletes a single
  // value. Sample loses Count and gains New within the same block.
  WriteFileBytes(File("change.reg"),
                 "REGEDIT4\r\n\r\n[-HKEY_CURRENT_USER\\Software\\Sample\\Inner]\r\n"
                 "[HKEY_CURRENT_USER\\Software\\Sample]\r\n\"Count\"=-\r\n\"New\"=\"x\"\r\n");
  const CliRun run = Run({"import", File("change.reg"), "--json"});
  EXPECT_EQ(run.code, 0);
  // Deletions count like additions: the keys are the removed Inner and the opened Sample, the
  // values the removed Count and the new New.
  EXPECT_EQ(run.out, "{\"file\": \"" + File("change.reg") +
                         "\", \"format\": \"desktop\", \"keys\": 2, \"values\": 2, "
                         "\"kept\": 0, \"skipped\": 0, \"invalid_digits\": 0}\n");
  Inspect([] {
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"\\Software\\Sample\\Inner"));
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Software\\Sample", u"Count"), std::nullopt);
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Software\\Sample", u"New"), SzValue(u"x"));
  });
}

TEST_F(FileCommands, StrictRefusesAMalformedFileWithItsLine) {
  WriteFileBytes(File("bad.reg"),
                 "REGEDIT4\r\n[-HKEY_CURRENT_USER\\Software\\Sample]\r\n[HKCU\\X]\r\n"
                 "\"v\"=dword:xyz\r\n");
  const std::string before = Run({"--json", "query", "HKCU", "--recursive"}).out;
  const CliRun run = Run({"import", "--strict", File("bad.reg")});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "hivepad-reg: " + File("bad.reg") +
                         ", line 4: a hexadecimal number holds a character that is no "
                         "hexadecimal digit\n");
  EXPECT_EQ(Run({"--json", "query", "HKCU", "--recursive"}).out, before);
}

// Without --strict the lines the desktop's tools skip are skipped, each
// named on stderr, and the rest is imported.
TEST_F(FileCommands, SkippedLinesAreNamedAndTheRestImported) {
  WriteFileBytes(File("bad.reg"),
                 "REGEDIT4\r\n[-HKEY_CURRENT_USER\\Software\\Sample]\r\n[HKCU\\X]\r\n"
                 "\"v\"=dword:xyz\r\n\"w\"=dword:2\r\n[HKEY_NOWHERE]\r\n\"u\"=\"x\"\r\n");
  const CliRun run = Run({"import", File("bad.reg"), "--json"});
  EXPECT_EQ(run.code, 0);
  const std::string name = File("bad.reg");
  EXPECT_EQ(run.err,
            "hivepad-reg: " + name +
                ", line 4 skipped: a hexadecimal number holds a character that is no "
                "hexadecimal digit\n"
            "hivepad-reg: " + name + ", line 6 skipped: the key must begin with HKEY_CLASSES_ROOT, "
            "HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or HKEY_USERS (or HKCR, HKCU, HKLM, HKU)\n"
            "hivepad-reg: " + name + ", line 7 skipped: the [key] line of this value was skipped, "
            "so the value is too\n");
  // The 2 keys are the deleted Sample and the opened X. Skipped lines are counted apart and do not
  // change the exit code.
  EXPECT_EQ(run.out, "{\"file\": \"" + name +
                         "\", \"format\": \"desktop\", \"keys\": 2, \"values\": 1, "
                         "\"kept\": 0, \"skipped\": 3, \"invalid_digits\": 0}\n");
  Inspect([] {
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"\\Software\\Sample"));
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\X", u"v"), std::nullopt);
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\X", u"w"), DwordValue(2));
  });
}

// The most common hand-written file shares its header with the device's
// files: its value lines tell it apart.
TEST_F(FileCommands, AnEightBitVersion5FileIsReadAsADesktopFile) {
  WriteFileBytes(File("hand.reg"),
                 "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Hand]\r\n"
                 "\"Name\"=\"text\"\r\n\"N\"=dword:0000002a\r\n\"B\"=hex:01,02\r\n");
  const CliRun run = Run({"import", File("hand.reg")});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "");
  Inspect([] {
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Hand", u"Name"), SzValue(u"text"));
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Hand", u"N"), DwordValue(42));
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Hand", u"B"), (StoredValue{REG_BINARY, {1, 2}}));
  });
}

// The registry's database and journals, by any name, are refused unopened.
TEST_F(FileCommands, TheRegistrysOwnFilesAreRefused) {
  std::filesystem::create_symlink(RegistryPath(), File("link.reg"));
  // Comparing path texts would catch the first name but not the link, which leads to the same file
  // under another name. The third is the journal's name, the database path with "-wal" added.
  for (const std::string& name : {RegistryPath(), File("link.reg"), RegistryPath() + "-wal"}) {
    const CliRun run = Run({"import", name});
    EXPECT_EQ(run.code, 2) << name;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "hivepad-reg: " + name + " belongs to the registry being edited; choose another file\n");
  }
  // An ordinary query shows that the registry still opens and holds its data after the refusals.
  EXPECT_EQ(Run({"query", "HKLM\\Comm", "--value", "Level"}).code, 0);
}

// A FIFO is read once, whatever the format: nothing is lost to a second
// reading or to telling the formats apart.
TEST_F(FileCommands, ImportReadsAFifoOnce) {
  // If the import closed its end early, writing to the FIFO would raise SIGPIPE and end the whole
  // test program. Ignored, the write just fails and the checks below report the problem. The
  // setting stays in force for the process.
  std::signal(SIGPIPE, SIG_IGN);
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"device.fifo",
       "Windows Registry Editor Version 5.00\n[HKEY_USERS\\Piped]\n\"Device\" = REG_DWORD: "
       "00000007\n\n"},
      {"desktop.fifo", "REGEDIT4\r\n[HKEY_USERS\\Piped]\r\n\"Desktop\"=dword:00000008\r\n"},
  };
  for (const auto& file : files) {
    const std::string fifo = File(file.name);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for writing waits until someone opens it for reading. Run reads in this same
    // process, so the writer needs its own thread; on the test's thread it would block before the
    // import could start.
    std::thread writer([&] {
      const int descriptor = ::open(fifo.c_str(), O_WRONLY);
      if (descriptor < 0) return;
      const ssize_t written = ::write(descriptor, file.bytes.data(), file.bytes.size());
      (void)written;
      ::close(descriptor);
    });
    const CliRun run = Run({"import", fifo});
    // The thread holds references to this round's file and path, so it must finish before the
    // round ends.
    writer.join();
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
  }
  Inspect([] {
    // Both files write to the same key, so finding both values also shows that the second import
    // kept what the first one stored.
    EXPECT_EQ(ReadValue(HKEY_USERS, u"\\Piped", u"Device"), DwordValue(7));
    EXPECT_EQ(ReadValue(HKEY_USERS, u"\\Piped", u"Desktop"), DwordValue(8));
  });
}

TEST_F(FileCommands, MissingFilesAndKeys) {
  // The exit codes follow the cause: 1 when a named file or key is not there, 2 when the arguments
  // do not fit the command, 3 when the system prevents the work.
  CliRun run = Run({"import", File("none.reg")});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "hivepad-reg: the file " + File("none.reg") +
                         " cannot be opened: no such file or folder\n");
  run = Run({"export", "HKCU\\Nothing", File("x.reg"), "--format", "desktop"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "hivepad-reg: the key HKEY_CURRENT_USER\\Nothing does not exist\n");
  // The lone argument cannot be told to be a key or a file, so it is refused instead of guessed
  // at. With --all the reverse holds: a key beside the file is one argument too many.
  run = Run({"export", File("x.reg"), "--format", "desktop"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "hivepad-reg: export takes KEY and FILE\n");
  run = Run({"export", "--all", "HKCU", File("x.reg"), "--format", "desktop"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "hivepad-reg: export --all takes only FILE\n");
  run = Run({"export", "--all", File("x.reg"), "--format", "text"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.out, "");
  // A missing folder on the writing side gives 3, whereas a missing input file above gives 1.
  run = Run({"export", "--all", File("no/such/folder/x.reg"), "--format", "desktop"});
  EXPECT_EQ(run.code, 3);
  EXPECT_EQ(run.err, "hivepad-reg: the file " + File("no/such/folder/x.reg") +
                         " cannot be written: no such file or folder\n");
}

TEST_F(FileCommands, TheDeviceFormatIsTheDefault) {
  CliRun run = Run({"export", "HKCU\\Software\\Sample\\Inner", File("device.reg"), "--json"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "{\"file\": \"" + File("device.reg") +
                         "\", \"format\": \"device\", \"keys\": 1, \"values\": 1}\n");
  // The device's format has no byte order mark, ends lines with a bare LF and writes the type name
  // before the data.
  EXPECT_EQ(ReadFileBytes(File("device.reg")),
            "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\Software\\Sample\\Inner]\n"
            "\"Raw\" = REG_BINARY: 01,02\n\n");
  WriteFileBytes(File("in.reg"),
                 "Windows Registry Editor Version 5.00\n[HKEY_USERS\\Device]\n"
                 "\"Text\" = REG_SZ: from the device\n\"Bad\" = REG_BINARY: 0q\n\n");
  run = Run({"import", File("in.reg")});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "");
  // In this format a bad digit is counted in one message at the end instead of being named by
  // line, and the command still succeeds. "0q" leaves no value Bad behind.
  EXPECT_EQ(run.err, "hivepad-reg: 1 values had invalid hexadecimal digits: a new number was set to 0, "
            "bytes were left out\n");
  Inspect([] {
    // The device's reader stores texts in 256 bytes, as the editor's Import does.
    const std::optional<StoredValue> text = ReadValue(HKEY_USERS, u"\\Device", u"Text");
    // Inside the lambda a failed ASSERT returns from the lambda alone, which is enough to protect
    // the dereferences that follow.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->data.size(), 256u);
    const std::vector<BYTE> expected = TextBytes(u"from the device");
    // Just the leading bytes are compared with the text; what fills the rest of the 256 is not
    // checked.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), text->data.begin()));
    EXPECT_EQ(ReadValue(HKEY_USERS, u"\\Device", u"Bad"), std::nullopt);
  });
}

// Returns 0 when the path cannot be examined. Two failed lookups would compare equal, so the
// caller first asserts that its starting number is not 0. Links are followed, so a link gives the
// number of its target.
ino_t InodeOf(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// The registry's database, its journal and a link to it are never a target
// of export, in either format: refused before anything is opened.
TEST_F(FileCommands, ExportRefusesTheRegistrysOwnFiles) {
  ASSERT_EQ(::symlink(RegistryPath().c_str(), File("link.reg").c_str()), 0);
  // An export that wrote a new file and renamed it over the registry would leave the path in place
  // but change the inode, so the number is kept for comparison after the loop.
  const ino_t registry = InodeOf(RegistryPath());
  ASSERT_NE(registry, 0u);
  for (const std::string& target : {RegistryPath(), RegistryPath() + "-wal", File("link.reg")}) {
    for (const char* format : {"device", "desktop"}) {
      // Names the target and format in any failure, since six combinations share the same checks.
      SCOPED_TRACE(target + " " + format);
      const CliRun run = Run({"export", "--all", target, "--format", format});
      EXPECT_EQ(run.code, 2);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, "hivepad-reg: " + target +
                             " belongs to the registry being edited; choose another file\n");
    }
  }
  EXPECT_EQ(InodeOf(RegistryPath()), registry);
  // An equal inode would not reveal that the contents were overwritten in place, so a stored value
  // is read back as well.
  const CliRun query = Run({"query", "HKLM\\Comm", "--value", "Level"});
  EXPECT_EQ(query.code, 0);
  EXPECT_EQ(query.out, "HKEY_LOCAL_MACHINE\\Comm\n    Level\tREG_DWORD\t0x00000003 (3)\n");
}

// A file that may not be written is left as it was, though its folder
// would let a new file take its name.
TEST_F(FileCommands, ExportKeepsAReadOnlyFile) {
  WriteFileBytes(File("kept.reg"), "old\n");
  // Mode 0444 takes away write permission on the file but not on its folder. An export that
  // replaces files by renaming could get past it, so the permission of the existing file has to be
  // respected explicitly.
  ASSERT_EQ(::chmod(File("kept.reg").c_str(), 0444), 0);
  for (const char* format : {"device", "desktop"}) {
    SCOPED_TRACE(format);
    const CliRun run = Run({"export", "HKLM\\Comm", File("kept.reg"), "--format", format});
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "hivepad-reg: the file " + File("kept.reg") + " cannot be written\n");
    EXPECT_EQ(ReadFileBytes(File("kept.reg")), "old\n");
  }
  // Writable again, it is replaced.
  ASSERT_EQ(::chmod(File("kept.reg").c_str(), 0644), 0);
  // With no --format the device format is used. The old text must be gone completely, not merely
  // overwritten at the start.
  EXPECT_EQ(Run({"export", "HKLM\\Comm", File("kept.reg")}).code, 0);
  EXPECT_EQ(ReadFileBytes(File("kept.reg")),
            "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\Comm]\n"
            "\"Level\" = REG_DWORD: 00000003\n\n");
}

}  // namespace

// A read that fails is the system's failure, whatever format the file
// holds and wherever the read fails (telling the formats apart, or reading
// the file): exit 3, the cause named, nothing changed.
TEST_F(FileCommands, AFailedReadIsNamedWithItsCauseInEitherFormat) {
  // This test stands outside the unnamed namespace, but the fixture is still visible throughout
  // the same source file. The device sample starts straight with a key line, without a header.
  const struct {
    const char* name;
    const char* bytes;
  } files[] = {
      {"device.reg", "[HKEY_USERS\\Read]\n\"v\" = REG_DWORD: 00000007\n"},
      {"desktop.reg", "REGEDIT4\r\n\r\n[HKEY_USERS\\Read]\r\n\"v\"=dword:00000007\r\n"},
  };
  for (const auto& file : files) {
    WriteFileBytes(File(file.name), file.bytes);
    // Moving the failure from the first read to later ones reaches different stages of the import,
    // and the outcome has to be the same at each.
    for (const long failingRead : {1L, 2L, 3L}) {
      SCOPED_TRACE(std::string(file.name) + ", read " + std::to_string(failingRead));
      // Has to be set again before each Run, because one import uses it up.
      ImportSourceFailReadsFrom(failingRead, EIO);
      const CliRun run = Run({"import", File(file.name)});
      EXPECT_EQ(run.code, 3);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err,
                "hivepad-reg: the file " + File(file.name) + " cannot be read: input/output error\n");
    }
  }
  // Checked once after the loop: none of the failed imports, including those whose first reads
  // succeeded, may have made the key.
  Inspect([] { EXPECT_FALSE(KeyExists(HKEY_USERS, u"\\Read")); });
  // The seam is spent: the next import reads the file.
  EXPECT_EQ(Run({"import", File("desktop.reg")}).code, 0);

  // The program itself on a file whose every read fails: its own memory
  // at address 0.
  const pid_t child =
      StartProgram(HIVEPAD_REG_BINARY, {"--registry", RegistryPath(), "import", "/proc/self/mem"},
                   {}, File("stdout"), File("stderr"));
  // Without a started process there is nothing to wait for, so the test stops here.
  ASSERT_GT(child, 0);
  EXPECT_EQ(WaitForExit(child, 30000), 3);
  // Read after the child has ended, when its error output is sure to be complete.
  EXPECT_EQ(ReadFileBytes(File("stderr")),
            "hivepad-reg: the file /proc/self/mem cannot be read: input/output error\n");
}
