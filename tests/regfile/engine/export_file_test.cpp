// How an export puts its file on disk, the same for both formats: beside
// the target under a short unique name, renamed over it once complete; a
// link written through, the target's permissions kept, nothing else in the
// folder touched, and a failure named by its cause.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "regfile/engine/desktop_format.h"
#include "regfile/engine/reg_file_output.h"
#include "regfile/engine/reg_text_writer.h"
#include "tests/regfile/engine/regfile_test_support.h"
#include "tests/support/registry_fixture.h"

namespace {

struct Exported {
  bool ok = false;
  std::string message;  // the desktop writer's sentence
  int error = 0;        // the device writer's errno
};

std::u16string Wide(const std::string& ascii) {
  return {ascii.begin(), ascii.end()};
}

Exported DeviceExport(const std::string& file, const char16_t* keyPath) {
  const std::u16string name = Wide(file);
  const ExportOutcome outcome = ExportSubtree(u"HKEY_USERS", keyPath, name.c_str());
  return {outcome.status == ExportStatus::Ok, "", outcome.error};
}

Exported DesktopExport(const std::string& file, const char16_t* keyPath) {
  const DesktopFileResult result = ExportDesktopRegistryFile(file, {{HKEY_USERS, keyPath}});
  return {result.ok, result.message, 0};
}

struct Format {
  const char* name;
  Exported (*write)(const std::string& file, const char16_t* keyPath);
};
void PrintTo(const Format& format, std::ostream* out) {
  *out << format.name;
}

const Format kFormats[] = {{"device", DeviceExport}, {"desktop", DesktopExport}};

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

bool IsLink(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

class ExportFile : public RegistryTest, public ::testing::WithParamInterface<Format> {
 protected:
  void SetUp() override { OpenTestRegistry({{u"HKEY_USERS\\K", u"A", REG_SZ, u"new", 0}}); }
  Exported Write(const std::string& file, const char16_t* keyPath = u"\\K") {
    return GetParam().write(file, keyPath);
  }
  ScratchFolder folder_;
};

// Another file named like a temporary one is no business of the export.
TEST_P(ExportFile, LeavesEveryOtherFileOfTheFolderAlone) {
  WriteFileBytes(folder_.File("out.reg.partial"), "someone else's\n");
  WriteFileBytes(folder_.File("out.reg"), "old\n");
  ASSERT_TRUE(Write(folder_.File("out.reg")).ok);
  EXPECT_NE(ReadFileBytes(folder_.File("out.reg")), "old\n");
  EXPECT_EQ(ReadFileBytes(folder_.File("out.reg.partial")), "someone else's\n");
  EXPECT_EQ(folder_.Listing(), (std::vector<std::string>{"out.reg", "out.reg.partial"}));
  // A failed export leaves the target and no temporary file either.
  EXPECT_FALSE(Write(folder_.File("out.reg"), u"\\Missing").ok);
  EXPECT_EQ(folder_.Listing(), (std::vector<std::string>{"out.reg", "out.reg.partial"}));
}

TEST_P(ExportFile, KeepsTheTargetsPermissions) {
  WriteFileBytes(folder_.File("private.reg"), "old\n");
  ASSERT_EQ(::chmod(folder_.File("private.reg").c_str(), 0600), 0);
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(Write(folder_.File("private.reg")).ok);
  EXPECT_EQ(ModeOf(folder_.File("private.reg")), 0600u);
  // A new file gets the umask's permissions.
  ASSERT_TRUE(Write(folder_.File("new.reg")).ok);
  ::umask(mask);
  EXPECT_EQ(ModeOf(folder_.File("new.reg")), 0644u);
}

TEST_P(ExportFile, WritesThroughALinkToItsFile) {
  WriteFileBytes(folder_.File("real.reg"), "old\n");
  ASSERT_EQ(::chmod(folder_.File("real.reg").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("real.reg", folder_.File("link.reg").c_str()), 0);
  ASSERT_EQ(::symlink("made.reg", folder_.File("dangling.reg").c_str()), 0);
  ASSERT_TRUE(Write(folder_.File("link.reg")).ok);
  ASSERT_TRUE(Write(folder_.File("dangling.reg")).ok);
  EXPECT_TRUE(IsLink(folder_.File("link.reg")));
  EXPECT_TRUE(IsLink(folder_.File("dangling.reg")));
  EXPECT_NE(ReadFileBytes(folder_.File("real.reg")), "old\n");
  EXPECT_EQ(ModeOf(folder_.File("real.reg")), 0600u);
  EXPECT_EQ(ReadFileBytes(folder_.File("made.reg")), ReadFileBytes(folder_.File("real.reg")));
  EXPECT_EQ(folder_.Listing(),
            (std::vector<std::string>{"dangling.reg", "link.reg", "made.reg", "real.reg"}));
}

// A name as long as a name may be still leaves room for the temporary one.
TEST_P(ExportFile, TakesANameOfTheLongestLength) {
  std::string name(251, 'n');
  name.append(".reg");
  ASSERT_EQ(name.size(), 255u);
  // Built by appending: GCC 12 warns falsely on operator+ with long strings.
  std::string path = folder_.Path();
  path.append("/").append(name);
  ASSERT_TRUE(Write(path).ok);
  EXPECT_EQ(folder_.Listing(), std::vector<std::string>{name});
}

TEST_P(ExportFile, AFullDiskIsNamedAsTheCause) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  const Exported written = Write("/dev/full");
  EXPECT_FALSE(written.ok);
  if (std::string(GetParam().name) == "device") {
    EXPECT_EQ(written.error, ENOSPC);
  } else {
    EXPECT_EQ(written.message, "the file /dev/full cannot be written: the disk is full");
  }
}

TEST_P(ExportFile, AMissingFolderIsNamedAsTheCause) {
  const Exported written = Write(folder_.File("missing/out.reg"));
  EXPECT_FALSE(written.ok);
  if (std::string(GetParam().name) == "device") {
    EXPECT_EQ(written.error, ENOENT);
  } else {
    EXPECT_EQ(written.message, "the file " + folder_.File("missing/out.reg") +
                                   " cannot be written: no such file or folder");
  }
  EXPECT_TRUE(folder_.Listing().empty());
}

INSTANTIATE_TEST_SUITE_P(BothFormats, ExportFile, ::testing::ValuesIn(kFormats));

// Two exports to one target at once: each writes its own temporary file,
// and the target is one of them whole, never a mix.
TEST(ReplacingFile, TwoWritersToOneTargetDoNotMix) {
  ScratchFolder folder;
  const std::string target = folder.File("shared.reg");
  ReplacingFile first;
  ReplacingFile second;
  ASSERT_TRUE(first.Create(target));
  ASSERT_TRUE(second.Create(target));
  ASSERT_TRUE(first.Put(std::string(100000, 'a')));
  ASSERT_TRUE(second.Put(std::string(50000, 'b')));
  ASSERT_TRUE(first.Put(std::string(100000, 'a')));
  ASSERT_TRUE(second.Commit());
  EXPECT_EQ(ReadFileBytes(target), std::string(50000, 'b'));
  ASSERT_TRUE(first.Commit());
  EXPECT_EQ(ReadFileBytes(target), std::string(200000, 'a'));
  EXPECT_EQ(folder.Listing(), std::vector<std::string>{"shared.reg"});
}

}  // namespace
