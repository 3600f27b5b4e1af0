// hivepad-reg's exports and imports of registry files where the file or its
// disk is the problem: the cause is named, the registry's own files and
// unrelated files are left alone, and files that are no registry file, or
// whose lines look like the other format's, are read as what they are.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/cli/cli_fixture.h"

namespace {

class RegistryFileSafety : public CliTest {
 protected:
  void SetUp() override { Seed({{u"HKEY_LOCAL_MACHINE\\Comm", u"Level", REG_DWORD, nullptr, 3}}); }
};

TEST_F(RegistryFileSafety, AFullDiskIsNamedInBothFormats) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  for (const char* format : {"device", "desktop"}) {
    SCOPED_TRACE(format);
    const CliRun run = Run({"export", "--all", "/dev/full", "--format", format});
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "hivepad-reg: the file /dev/full cannot be written: the disk is full\n");
  }
}

// The registry itself named like the temporary file an export once used.
TEST_F(RegistryFileSafety, AnExportBesideARegistryNamedLikeATemporaryFileLeavesIt) {
  const std::string registry = File("r.partial");
  for (const char* format : {"device", "desktop"}) {
    SCOPED_TRACE(format);
    CliRun run = RunBare(
        {"--registry", registry, "set", "HKLM\\Kept", "v", "--type", "REG_SZ", "--data", "x"});
    ASSERT_EQ(run.code, 0) << run.err;
    run = RunBare({"--registry", registry, "export", "HKLM\\Kept", File("r"), "--format", format});
    EXPECT_EQ(run.code, 0) << run.err;
    run = RunBare({"--registry", registry, "query", "HKLM\\Kept", "--value", "v"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "HKEY_LOCAL_MACHINE\\Kept\n    v\tREG_SZ\tx\n");
  }
}

// A first line that is no header of either format: refused as the desktop
// tools refuse it, and nothing changes.
TEST_F(RegistryFileSafety, AFileWithoutAHeaderIsRefused) {
  const char* const firstLines[] = {
      "regedit", "regedit4", "", "AREGEDIT4", "1REGEDIT4", "Windows Registry Editor Version 4.00"};
  for (const char* first : firstLines) {
    SCOPED_TRACE(first);
    WriteFileBytes(File("odd.reg"),
                   std::string(first) +
                       "\r\nREGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Comm]\r\n"
                       "\"Level\"=dword:00000009\r\n[HKEY_LOCAL_MACHINE\\New]\r\n");
    const CliRun run = Run({"import", File("odd.reg")});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "hivepad-reg: " + File("odd.reg") +
                           ", line 1: the header must be REGEDIT4 or Windows Registry Editor "
                           "Version 5.00\n");
  }
  Inspect([] {
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Comm", u"Level"), DwordValue(3));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\New"));
  });
}

// The device writes names as they are: a name that looks like a desktop
// line is read back as the device's, and nothing is deleted.
TEST_F(RegistryFileSafety, ADeviceFileWithADesktopLookingNameReadsBack) {
  ASSERT_EQ(Run({"set", "HKLM\\Comm", "a", "--type", "REG_SZ", "--data", "kept"}).code, 0);
  ASSERT_EQ(Run({"set", "HKLM\\Comm", "a\"=-;", "--type", "REG_SZ", "--data", "odd"}).code, 0);
  ASSERT_EQ(Run({"export", "HKLM\\Comm", File("device.reg")}).code, 0);
  const CliRun run = Run({"import", File("device.reg"), "--json"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("\"format\": \"device\""), std::string::npos) << run.out;
  Inspect([] { EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Comm", u"a"), SzValue(u"kept")); });
}

// A desktop file of keys alone, in forms only the desktop's reader takes.
TEST_F(RegistryFileSafety, ADesktopFileOfKeysAloneKeepsItsKeys) {
  WriteFileBytes(File("keys.reg"),
                 "Windows Registry Editor Version 5.00\r\n\r\n[hkey_local_machine\\Lower]\r\n\r\n"
                 "[HKEY_LOCAL_MACHINE\\Item\\]\r\n\r\n");
  const CliRun run = Run({"import", File("keys.reg")});
  EXPECT_EQ(run.code, 0) << run.err;
  Inspect([] {
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Lower"));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Item"));
  });
}

// A stray byte after the last UTF-16 character: the rest is imported and
// the incomplete line named.
TEST_F(RegistryFileSafety, AStrayByteAtTheEndSkipsOnlyTheLastLine) {
  WriteFileBytes(File("stray.reg"),
                 "\xFF\xFE" +
                     Utf16Bytes(u"Windows Registry Editor Version 5.00\r\n\r\n"
                                u"[HKEY_LOCAL_MACHINE\\Comm]\r\n\"Level\"=dword:7\r\n\r\n") +
                     "\n");
  const CliRun run = Run({"import", File("stray.reg")});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "hivepad-reg: " + File("stray.reg") +
                         ", line 6 skipped: the file ends in the middle of a UTF-16 character, so "
                         "its last line is incomplete\n");
  Inspect([] { EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Comm", u"Level"), DwordValue(7)); });
}

}  // namespace
