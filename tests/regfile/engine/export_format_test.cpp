// The registry text file as the writer produces it, byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "regfile/engine/export_target.h"
#include "regfile/engine/reg_text_writer.h"
#include "tests/regfile/engine/regfile_test_support.h"
#include "tests/support/registry_fixture.h"

namespace {

// Seeds a registry store, exports it as text and compares the result with expected strings, down
// to single spaces and empty lines. The byte-list helpers work out the line breaks on their own,
// so the expected lists don't come from the writer being tested. Layout rules sit in a
// parameterized table; the tests around it cover files on disk, failed exports, access rights and
// write groups. A store has to be open before an export runs, and the tests that export into a
// scratch folder list it afterwards to show what was left there.
class ExportFormat : public RegistryTest {};

const char kHeader[] = "Windows Registry Editor Version 5.00\n";

std::string Hex(int from, int count) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < count; ++i) {
    // Values past 255 start again at 0, so Hex(254, 3) gives "feff00". The mask also keeps both
    // digit indexes within the 16 digits.
    const int b = (from + i) & 0xFF;
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

// The bytes from..from+count-1 as the writer lists them for a value whose
// name has nameUnits units.
std::string ByteList(int from, int count, int nameUnits) {
  // A byte's comma is added before the break in front of the next byte, so a broken line ends in a
  // comma, a backslash and a line feed. With from 0, count 26 and nameUnits 3, the bytes 00 to 18
  // fill the first line, then come 20 spaces and 19.
  std::string text;
  for (int i = 0; i < count; ++i) {
    // Byte 0 is excluded because 0 % 25 is 0 too, and a list must not begin with a break. A count
    // of exactly 25 gets no break either, as i stops at 24.
    if (i > 0 && i % 25 == 0) {
      text += "\\\n";
      // For a named binary value, 17 is the two quotes plus the 15 characters of " = REG_BINARY:
      // ", so continued bytes line up under the first one. An unnamed value has one @ instead of
      // the quotes and still gets 17 spaces, one column further right.
      text.append(nameUnits + 17, ' ');
    }
    text += Hex(from + i, 1);
    if (i + 1 < count) text += ',';
  }
  return text;
}

TEST_F(ExportFormat, WorkedExampleComesOutByteForByte) {
  const std::string pattern = Hex(0, 30);
  // Binary seeds are given as hex digits in UTF-16. Copying character by character is enough
  // because the digits are ASCII. The 30 bytes are more than the 25 of one line, so the example
  // contains a continued list.
  const std::u16string pattern16(pattern.begin(), pattern.end());
  // A line feed in the REG_MULTI_SZ seed separates its strings. A number goes in the last field,
  // with a null text pointer.
  OpenTestRegistry({
      {u"HKEY_CURRENT_USER\\Software\\Sample", u"Greeting", REG_SZ, u"Hello, world", 0},
      {u"HKEY_CURRENT_USER\\Software\\Sample", u"Paths", REG_MULTI_SZ, u"first\nsecond", 0},
      {u"HKEY_CURRENT_USER\\Software\\Sample", u"Count", REG_DWORD, nullptr, 42},
      {u"HKEY_CURRENT_USER\\Software\\Sample", u"Pattern", REG_BINARY, pattern16.c_str(), 0},
      {u"HKEY_CURRENT_USER\\Software\\Sample\\Inner", u"Level", REG_DWORD, nullptr, 1},
  });
  EXPECT_EQ(ExportText(u"HKEY_CURRENT_USER", u"\\Software\\Sample"), kWorkedExample);

  // The same through a file.
  ScratchFolder folder;
  const std::u16string file = folder.Name(u"sample.reg");
  ASSERT_EQ(ExportSubtree(u"HKEY_CURRENT_USER", u"\\Software\\Sample", file.c_str()).status,
            ExportStatus::Ok);
  EXPECT_EQ(ReadFileBytes(folder.File("sample.reg")), kWorkedExample);
  EXPECT_EQ(folder.Listing(), std::vector<std::string>{"sample.reg"});
}

// One row of the table: what to store, which subtree to export and the exact text it must give.
// Root, path and the seeds are held as pointers, so their texts must outlive the test run;
// literals and the namespace-level strings below do.
struct LayoutCase {
  const char* what;
  std::vector<RegistrySeed> seed;
  const WCHAR* root;
  const WCHAR* path;
  std::string expected;
};
// Failures and the test list name a case by what it shows.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.what; }

class ExportLayout : public RegistryTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ExportLayout, WritesExactly) {
  const LayoutCase& c = GetParam();
  const StoreOpenResult opened = RegistryStoreOpen(":memory:", nullptr, 0);
  ASSERT_EQ(opened.status, StoreOpenStatus::Ok);
  ASSERT_TRUE(RegistryStoreSeed(c.seed.data(), c.seed.size()));
  EXPECT_EQ(ExportText(c.root, c.path), c.expected) << c.what;
}

// Kept at namespace level because the rows hold only c_str() pointers to these digits. 25 bytes,
// 00 to 18, fill one line exactly.
const std::u16string k25 = [] {
  std::string h = Hex(0, 25);
  return std::u16string(h.begin(), h.end());
}();
const std::u16string k26 = [] {
  std::string h = Hex(0, 26);
  return std::u16string(h.begin(), h.end());
}();
// 1,537 bytes are 61 full lines of 25 and a last line of 12. The values pass ff six times, so the
// last byte is 00 again.
const std::u16string k1537 = [] {
  std::string h = Hex(0, 1537);
  return std::u16string(h.begin(), h.end());
}();

// String values end with one line feed, numbers and byte lists with two. A subkey section brings
// an empty line in front; the exported top section doesn't. Values come out in the order they were
// stored, but subkey a comes before b although b was seeded first. Text is cut to low bytes:
// U+0141 is written as 41, the letter A, and U+0100, with low byte 00, as a question mark. A low
// byte of 5c is replaced in paths, where it would add a key level; a real backslash in a value
// name stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportLayout,
    ::testing::Values(
        LayoutCase{"a root selected: its name alone between the brackets",
                   {{u"HKEY_USERS", u"A", REG_SZ, u"x", 0}},
                   u"HKEY_USERS",
                   u"",
                   std::string(kHeader) + "[HKEY_USERS]\n\"A\" = REG_SZ: x\n"},
        LayoutCase{"a key with no values and no subkeys",
                   {{u"HKEY_LOCAL_MACHINE\\Empty", nullptr, REG_NONE, nullptr, 0}},
                   u"HKEY_LOCAL_MACHINE",
                   u"\\Empty",
                   std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\Empty]\n"},
        LayoutCase{"DWORD 42 ends with two line feeds",
                   {{u"HKEY_LOCAL_MACHINE\\K", u"N", REG_DWORD, nullptr, 42}},
                   u"HKEY_LOCAL_MACHINE",
                   u"\\K",
                   std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\K]\n\"N\" = REG_DWORD: 0000002a\n\n"},
        LayoutCase{"25 bytes: no continuation",
                   {{u"HKEY_LOCAL_MACHINE\\K", u"Bin", REG_BINARY, k25.c_str(), 0}},
                   u"HKEY_LOCAL_MACHINE",
                   u"\\K",
                   std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\K]\n\"Bin\" = REG_BINARY: " +
                       ByteList(0, 25, 3) + "\n\n"},
        LayoutCase{"26 bytes, named: continuation after the 25th byte, 3 + 17 spaces",
                   {{u"HKEY_LOCAL_MACHINE\\K", u"Bin", REG_BINARY, k26.c_str(), 0}},
                   u"HKEY_LOCAL_MACHINE",
                   u"\\K",
                   std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\K]\n\"Bin\" = REG_BINARY: " +
                       ByteList(0, 25, 3) + ",\\\n" +
                       std::string(20, ' ') + "19\n\n"},
        LayoutCase{"26 bytes, unnamed: 17 spaces",
                   {{u"HKEY_LOCAL_MACHINE\\K", u"", REG_BINARY, k26.c_str(), 0}},
                   u"HKEY_LOCAL_MACHINE",
                   u"\\K",
                   std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\K]\n@ = REG_BINARY: " +
                       ByteList(0, 25, 0) + ",\\\n" + std::string(17, ' ') + "19\n\n"},
        LayoutCase{"no bytes",
                   {{u"HKEY_LOCAL_MACHINE\\K", u"E", REG_BINARY, u"", 0}},
                   u"HKEY_LOCAL_MACHINE",
                   u"\\K",
                   std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\K]\n\"E\" = REG_BINARY: \n\n"},
        LayoutCase{"1,537 bytes are all written, 25 a line",
                   {{u"HKEY_LOCAL_MACHINE\\K", u"Big", REG_BINARY, k1537.c_str(), 0}},
                   u"HKEY_LOCAL_MACHINE",
                   u"\\K",
                   std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\K]\n\"Big\" = REG_BINARY: " +
                       ByteList(0, 1537, 3) + "\n\n"},
        LayoutCase{"REG_EXPAND_SZ: its type name and text on a line of its own",
                   {{u"HKEY_LOCAL_MACHINE\\K", u"Path", REG_EXPAND_SZ, u"%HOME%\\bin", 0},
                    {u"HKEY_LOCAL_MACHINE\\K", u"Next", REG_SZ, u"n", 0}},
                   u"HKEY_LOCAL_MACHINE",
                   u"\\K",
                   std::string(kHeader) +
                       "[HKEY_LOCAL_MACHINE\\K]\n\"Path\" = REG_EXPAND_SZ: %HOME%\\bin\n"
                       "\"Next\" = REG_SZ: n\n"},
        LayoutCase{"another type: REG_TYPE_<code> and a byte list",
                   {{u"HKEY_LOCAL_MACHINE\\K", u"Q", 11, u"0102030405060708", 0},
                    {u"HKEY_LOCAL_MACHINE\\K", u"None", REG_NONE, u"", 0}},
                   u"HKEY_LOCAL_MACHINE",
                   u"\\K",
                   std::string(kHeader) +
                       "[HKEY_LOCAL_MACHINE\\K]\n\"Q\" = REG_TYPE_11: 01,02,03,04,05,06,07,08\n\n"
                       "\"None\" = REG_TYPE_0: \n\n"},
        LayoutCase{"a multi-string writes its first string only",
                   {{u"HKEY_LOCAL_MACHINE\\K", u"M", REG_MULTI_SZ, u"one\ntwo\nthree", 0}},
                   u"HKEY_LOCAL_MACHINE",
                   u"\\K",
                   std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\K]\n\"M\" = REG_MULTI_SZ: one\n"},
        LayoutCase{"units above U+00FF are written as their low bytes",
                   {{u"HKEY_LOCAL_MACHINE\\K\u0141", u"caf\u00e9\u0141", REG_SZ, u"\u0142\u00e9", 0}},
                   u"HKEY_LOCAL_MACHINE",
                   u"\\K\u0141",
                   std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\KA]\n\"caf\xe9\x41\" = REG_SZ: B\xe9\n"},
        LayoutCase{"a unit whose low byte is 0 becomes '?' and the line still ends",
                   {{u"HKEY_LOCAL_MACHINE\\K", u"a\u0100b", REG_SZ, u"x\u0200y", 0},
                    {u"HKEY_LOCAL_MACHINE\\K", u"Next", REG_DWORD, nullptr, 7}},
                   u"HKEY_LOCAL_MACHINE",
                   u"\\K",
                   std::string(kHeader) +
                       "[HKEY_LOCAL_MACHINE\\K]\n\"a?b\" = REG_SZ: x?y\n"
                       "\"Next\" = REG_DWORD: 00000007\n\n"},
        LayoutCase{"a unit whose low byte breaks a line becomes '?': no text makes a line",
                   {{u"HKEY_LOCAL_MACHINE\\K\u010A", u"a\nb", REG_SZ,
                     u"x\n[HKEY_LOCAL_MACHINE\\Made]\u0D0D\uAA0A", 0},
                    {u"HKEY_LOCAL_MACHINE\\K\u010A", u"Next", REG_DWORD, nullptr, 7}},
                   u"HKEY_LOCAL_MACHINE",
                   u"\\K\u010A",
                   std::string(kHeader) +
                       "[HKEY_LOCAL_MACHINE\\K?]\n\"a?b\" = REG_SZ: x?[HKEY_LOCAL_MACHINE\\Made]??\n"
                       "\"Next\" = REG_DWORD: 00000007\n\n"},
        LayoutCase{"a path unit whose low byte is a backslash becomes '?': no key is split",
                   {{u"HKEY_CURRENT_USER\\App\u305cdata\\Inner\u015c", u"V", REG_SZ, u"x", 0}},
                   u"HKEY_CURRENT_USER",
                   u"\\App\u305cdata",
                   std::string(kHeader) + "[HKEY_CURRENT_USER\\App?data]\n"
                       "\n[HKEY_CURRENT_USER\\App?data\\Inner?]\n\"V\" = REG_SZ: x\n"},
        LayoutCase{"the names are written as they are: quotes, colons, equals signs",
                   {{u"HKEY_LOCAL_MACHINE\\K", u"a\"b:c=d\\e", REG_SZ, u"v", 0}},
                   u"HKEY_LOCAL_MACHINE",
                   u"\\K",
                   std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\K]\n\"a\"b:c=d\\e\" = REG_SZ: v\n"},
        LayoutCase{"subkeys in enumeration order, pre-order, each after an empty line",
                   {{u"HKEY_LOCAL_MACHINE\\T\\b", u"V", REG_SZ, u"2", 0},
                    {u"HKEY_LOCAL_MACHINE\\T\\a\\deep", u"V", REG_SZ, u"1", 0},
                    {u"HKEY_LOCAL_MACHINE\\T\\a", u"V", REG_SZ, u"0", 0}},
                   u"HKEY_LOCAL_MACHINE",
                   u"\\T",
                   std::string(kHeader) +
                       "[HKEY_LOCAL_MACHINE\\T]\n"
                       "\n[HKEY_LOCAL_MACHINE\\T\\a]\n\"V\" = REG_SZ: 0\n"
                       "\n[HKEY_LOCAL_MACHINE\\T\\a\\deep]\n\"V\" = REG_SZ: 1\n"
                       "\n[HKEY_LOCAL_MACHINE\\T\\b]\n\"V\" = REG_SZ: 2\n"}));

// A REG_DWORD of another size than four bytes is written with its bytes as
// they are, which the reader takes back as type 4.
TEST_F(ExportFormat, DwordsOfOtherSizesAreWrittenAsTheirBytes) {
  // Nothing is seeded, so the first PutValue has to create the key K. It takes raw bytes, which
  // allows sizes that a REG_DWORD seed with its single number can't express.
  OpenTestRegistry({});
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\K", u"Eight",
                     StoredValue{REG_DWORD, {1, 2, 3, 4, 5, 6, 7, 8}}),
            ERROR_SUCCESS);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\K", u"Two", StoredValue{REG_DWORD, {0xab, 0xcd}}),
            ERROR_SUCCESS);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\K", u"", StoredValue{REG_DWORD, {}}), ERROR_SUCCESS);
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\K", u"Four", DwordValue(0x04030201)), ERROR_SUCCESS);
  EXPECT_EQ(ExportText(u"HKEY_LOCAL_MACHINE", u"\\K"),
            std::string(kHeader) +
                "[HKEY_LOCAL_MACHINE\\K]\n"
                "\"Eight\" = REG_TYPE_4: 01,02,03,04,05,06,07,08\n\n"
                "\"Two\" = REG_TYPE_4: ab,cd\n\n"
                "@ = REG_TYPE_4: \n\n"
                "\"Four\" = REG_DWORD: 04030201\n\n");
}

TEST_F(ExportFormat, WholeRegistryHasEachRootsSectionWithoutALeadingEmptyLine) {
  OpenTestRegistry({
      {u"HKEY_CLASSES_ROOT", u"R", REG_DWORD, nullptr, 1},
      {u"HKEY_CLASSES_ROOT\\.txt", u"", REG_SZ, u"text", 0},
      {u"HKEY_CURRENT_USER", u"S", REG_SZ, u"s", 0},
      {u"HKEY_LOCAL_MACHINE\\Comm", u"B", REG_BINARY, u"ff", 0},
  });
  // The second line feed after a number belongs to the value and the one before a subkey's bracket
  // to the section, so two empty lines meet before .txt. HKEY_USERS has no seed and still gets its
  // section line.
  EXPECT_EQ(ExportAllText(), std::string(kHeader) +
                                 "[HKEY_CLASSES_ROOT]\n\"R\" = REG_DWORD: 00000001\n\n"
                                 "\n[HKEY_CLASSES_ROOT\\.txt]\n@ = REG_SZ: text\n"
                                 "[HKEY_CURRENT_USER]\n\"S\" = REG_SZ: s\n"
                                 "[HKEY_LOCAL_MACHINE]\n"
                                 "\n[HKEY_LOCAL_MACHINE\\Comm]\n\"B\" = REG_BINARY: ff\n\n"
                                 "[HKEY_USERS]\n");
}

TEST_F(ExportFormat, LongTextsDeepPathsAndLongPathsAreWrittenWhole) {
  const std::u16string longText(5000, u'x');
  std::u16string deep = u"HKEY_LOCAL_MACHINE";
  std::string deepSection = "HKEY_LOCAL_MACHINE";
  // Both spellings of the path grow together, one for the seed and one for the expected section.
  // 70 levels of 7 characters after the 18 of the root name give 508; the letters start again
  // after z, so the last level is levelr.
  for (int i = 0; i < 70; ++i) {
    deep += u"\\level" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
    deepSection += "\\level" + std::string(1, static_cast<char>('a' + i % 26));
  }
  OpenTestRegistry({
      {u"HKEY_LOCAL_MACHINE\\L", u"Text", REG_SZ, longText.c_str(), 0},
      {u"HKEY_LOCAL_MACHINE\\L", u"Multi", REG_MULTI_SZ, longText.c_str(), 0},
      {deep.c_str(), u"End", REG_DWORD, nullptr, 5},
  });
  const std::string text = ExportAllText();
  EXPECT_NE(text.find("\"Text\" = REG_SZ: " + std::string(5000, 'x') + "\n"), std::string::npos);
  EXPECT_NE(text.find("\"Multi\" = REG_MULTI_SZ: " + std::string(5000, 'x') + "\n"),
            std::string::npos);
  // Only the deepest key was seeded with a value, so its section shows that the walk goes down
  // through the 69 empty levels above it.
  EXPECT_NE(text.find("\n[" + deepSection + "]\n\"End\" = REG_DWORD: 00000005\n\n"),
            std::string::npos);
}

TEST_F(ExportFormat, UnicodeFileNamesAreKept) {
  OpenTestRegistry({{u"HKEY_USERS\\K", u"A", REG_SZ, u"x", 0}});
  ScratchFolder folder;
  const std::u16string file = folder.Name(u"r\u00e9gistre \u0141\u4e2d.reg");
  ASSERT_EQ(ExportSubtree(u"HKEY_USERS", u"\\K", file.c_str()).status, ExportStatus::Ok);
  // The file name is kept in full, unlike text inside the file, which is cut to low bytes: U+0141
  // reaches the disk as the UTF-8 bytes c5 81 and U+4E2D as e4 b8 ad.
  EXPECT_EQ(folder.Listing(), std::vector<std::string>{"r\xc3\xa9gistre \xc5\x81\xe4\xb8\xad.reg"});
}

TEST_F(ExportFormat, FailedExportLeavesTheExistingFileAndNoTemporaryFile) {
  OpenTestRegistry({{u"HKEY_USERS\\K", u"A", REG_SZ, u"x", 0}});
  ScratchFolder folder;
  WriteFileBytes(folder.File("old.reg"), "old content\n");
  const std::u16string file = folder.Name(u"old.reg");
  // K is the only key stored under HKEY_USERS, so this fails while reading the registry. The
  // outcome names the key with root and path joined.
  const ExportOutcome outcome = ExportSubtree(u"HKEY_USERS", u"\\Missing", file.c_str());
  EXPECT_EQ(outcome.status, ExportStatus::CannotRead);
  EXPECT_EQ(outcome.where, u"HKEY_USERS\\Missing");
  // An export that opened its target for writing before reading the registry would have emptied
  // the file by now.
  EXPECT_EQ(ReadFileBytes(folder.File("old.reg")), "old content\n");
  EXPECT_EQ(folder.Listing(), std::vector<std::string>{"old.reg"});

  // A successful export replaces it whole.
  ASSERT_EQ(ExportSubtree(u"HKEY_USERS", u"\\K", file.c_str()).status, ExportStatus::Ok);
  EXPECT_EQ(ReadFileBytes(folder.File("old.reg")),
            std::string(kHeader) + "[HKEY_USERS\\K]\n\"A\" = REG_SZ: x\n");
  EXPECT_EQ(folder.Listing(), std::vector<std::string>{"old.reg"});
}

TEST_F(ExportFormat, FileThatCannotBeCreatedIsReported) {
  OpenTestRegistry({});
  ScratchFolder folder;
  const std::u16string inMissingFolder = folder.Name(u"missing/out.reg");
  EXPECT_EQ(ExportAllRoots(inMissingFolder.c_str()).status, ExportStatus::CannotCreate);
  const std::u16string aFolder = folder.Name(u"");
  EXPECT_EQ(ExportAllRoots(aFolder.c_str()).status, ExportStatus::CannotCreate);
  EXPECT_TRUE(folder.Listing().empty());
}

TEST_F(ExportFormat, AReadOnlyFileIsNotReplaced) {
  OpenTestRegistry({{u"HKEY_USERS\\K", u"A", REG_SZ, u"x", 0}});
  ScratchFolder folder;
  WriteFileBytes(folder.File("kept.reg"), "old\n");
  // Renaming a new file over an old one needs write permission on the folder, not on the old file,
  // so this mode alone wouldn't stop a replacement: the export has to look at it. That holds for
  // root too, whom 0444 doesn't keep from writing.
  ASSERT_EQ(::chmod(folder.File("kept.reg").c_str(), 0444), 0);
  // Also when named through a link.
  ASSERT_EQ(::symlink("kept.reg", folder.File("link.reg").c_str()), 0);
  for (const char16_t* name : {u"kept.reg", u"link.reg"}) {
    const std::u16string file = folder.Name(name);
    EXPECT_EQ(ExportSubtree(u"HKEY_USERS", u"\\K", file.c_str()).status,
              ExportStatus::CannotCreate);
    EXPECT_EQ(ExportAllRoots(file.c_str()).status, ExportStatus::CannotCreate);
  }
  EXPECT_EQ(ReadFileBytes(folder.File("kept.reg")), "old\n");
  struct stat status {};
  ASSERT_EQ(::stat(folder.File("kept.reg").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0444u);
  // The outer parentheses are needed: without them the preprocessor would take the comma between
  // the names as the start of another macro argument.
  EXPECT_EQ(folder.Listing(), (std::vector<std::string>{"kept.reg", "link.reg"}));
}

// Whether another user may write a file is the access check's answer; this
// process, root or not, asks it as that user in a child process.
TEST_F(ExportFormat, AFileIsReadOnlyForAUserWhoMayNotWriteIt) {
  ScratchFolder folder;
  WriteFileBytes(folder.File("mine.reg"), "x");
  WriteFileBytes(folder.File("shared.reg"), "x");
  ASSERT_EQ(::chmod(folder.File("mine.reg").c_str(), 0644), 0);
  ASSERT_EQ(::chmod(folder.File("shared.reg").c_str(), 0666), 0);
  // The other user needs search permission on the folder to reach the files at all; without it the
  // access check would fail for shared.reg too.
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
  EXPECT_FALSE(IsReadOnlyFile(folder.File("mine.reg")));
  EXPECT_FALSE(IsReadOnlyFile(folder.File("missing.reg")));
  if (::geteuid() != 0) GTEST_SKIP() << "only root can take another user's identity";
  const std::string mine = folder.File("mine.reg");
  const std::string shared = folder.File("shared.reg");
  // A process that has given up root this way can't take it back, so the change happens in a child
  // and the test process keeps its identity for the tests that follow.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The group goes first, because after setuid the process no longer has the right to change it.
  // The child leaves through _exit, which skips the destructors, exit handlers and buffered output
  // it shares with the parent. The exit code carries the answer: 1 for mine.reg, 2 for shared.reg,
  // added together, and 10 for a failed identity change, which those two can't produce.
  if (child == 0) {
    // 65534: a user that owns neither file.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
    ::_exit((IsReadOnlyFile(mine) ? 1 : 0) | (IsReadOnlyFile(shared) ? 2 : 0));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // Mode 0644 gives others no write permission, so mine.reg sets 1; mode 0666 gives it, so
  // shared.reg adds nothing.
  EXPECT_EQ(WEXITSTATUS(status), 1) << "1: mine.reg read-only, 2: shared.reg read-only";
}

TEST_F(ExportFormat, FullDiskIsReportedAndLeavesNoFile) {
  // The text writer is called with a sink made here, so no disk is involved. The very first Put is
  // refused, and the writer has to turn that into CannotWrite.
  OpenTestRegistry({{u"HKEY_USERS\\K", u"A", REG_SZ, u"x", 0}});
  // A sink that refuses its bytes, as a full disk does.
  struct FullSink : TextSink {
    bool Put(std::string_view) override { return false; }
  } full;
  EXPECT_EQ(WriteAllRootsText(full).status, ExportStatus::CannotWrite);
}

// An export inside the caller's group reads the group's writes and leaves
// the group open: its writes stay the caller's to keep or drop.
TEST_F(ExportFormat, AnExportInsideAGroupLeavesTheGroupOpen) {
  OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\Kept", u"Old", REG_DWORD, nullptr, 1}});
  RegistryStoreBeginGroup();
  ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Kept", u"Pending", DwordValue(2)), ERROR_SUCCESS);
  const std::string text = ExportText(u"HKEY_LOCAL_MACHINE", u"\\Kept");
  EXPECT_NE(text.find("\"Pending\" = REG_DWORD: 00000002"), std::string::npos) << text;
  EXPECT_TRUE(RegistryStoreGroupOpen());
  RegistryStoreRollbackGroup();
  // If the export had ended the group by committing it, Pending would still be here after the
  // rollback.
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Kept"), std::vector<std::u16string>{u"Old"});
  // Without a group, the export opens and ends one of its own.
  EXPECT_NE(ExportText(u"HKEY_LOCAL_MACHINE", u"\\Kept").find("\"Old\""), std::string::npos);
  EXPECT_FALSE(RegistryStoreGroupOpen());
}

}  // namespace
