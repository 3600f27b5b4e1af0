// The desktop registry files: exact bytes written, every type and character
// read back as it was, deletions, both headers, and malformed files refused
// with their line and nothing changed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "regfile/engine/desktop_format.h"
#include "regfile/engine/reg_file_kind.h"
#include "regfile/engine/reg_text_writer.h"
#include "tests/support/registry_fixture.h"

namespace {

std::string Utf16Bytes(std::u16string_view text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// A version 5 file: the byte-order mark and the text, CR LF already in it.
std::string Version5(std::u16string_view text) { return "\xFF\xFE" + Utf16Bytes(text); }

// Writes one subtree and hands back the file's bytes. The path starts with a backslash below the
// root, and an empty path stands for the root itself, as ExportAll uses it. EXPECT_TRUE is used
// because ASSERT_TRUE contains a bare return, which does not compile in a function that returns a
// string; after a failure the caller still gets whatever the writer left.
std::string Export(HKEY root, std::u16string path) {
  std::string bytes;
  const DesktopFileResult result = WriteDesktopRegistryText({{root, std::move(path)}}, &bytes);
  EXPECT_TRUE(result.ok) << result.message;
  return bytes;
}

// Exports the four roots in a fixed order into one text. Tests take it as a snapshot: two equal
// strings from before and after a refused import mean that no key, value, type or order visible in
// an export has changed, without listing what to look for.
std::string ExportAll() {
  std::string bytes;
  const DesktopFileResult result =
      WriteDesktopRegistryText({{HKEY_CLASSES_ROOT, u""},
                                {HKEY_CURRENT_USER, u""},
                                {HKEY_LOCAL_MACHINE, u""},
                                {HKEY_USERS, u""}},
                               &bytes);
  EXPECT_TRUE(result.ok) << result.message;
  return bytes;
}

// Takes the bytes exactly as listed and adds no terminator, so tests can build text without its
// zero unit, text of an odd size or a DWORD that is too short. SzValue is used where an ordinary
// terminated text is wanted.
StoredValue Raw(DWORD type, std::vector<BYTE> bytes) { return StoredValue{type, std::move(bytes)}; }

// The class adds nothing to the shared fixture. It exists so that these tests are grouped and
// filtered under their own name.
class DesktopFormat : public RegistryTest {};

// One value of each written form, with characters that need escaping in both a name and a text.
// The whole file is compared as bytes, so the mark, the line ends and the empty line after each
// key are fixed together with the values.
TEST_F(DesktopFormat, WritesTheExactBytes) {
  // A row holds key, value name, type, data as text and data as a number; the number counts for
  // REG_DWORD. A null name makes the key alone, while an empty name is the unnamed value, written
  // as @.
  OpenTestRegistry({
      {u"HKEY_CURRENT_USER\\Software\\Sample", u"Greeting", REG_SZ, u"Hello, \"world\" C:\\", 0},
      {u"HKEY_CURRENT_USER\\Software\\Sample", u"", REG_SZ, u"unnamed", 0},
      {u"HKEY_CURRENT_USER\\Software\\Sample", u"Count", REG_DWORD, nullptr, 31},
      {u"HKEY_CURRENT_USER\\Software\\Sample", u"Bytes", REG_BINARY, u"00 01 ff", 0},
      {u"HKEY_CURRENT_USER\\Software\\Sample", u"Path", REG_EXPAND_SZ, u"%A%", 0},
      {u"HKEY_CURRENT_USER\\Software\\Sample", u"Q\\\"", REG_MULTI_SZ, u"a\nb", 0},
      {u"HKEY_CURRENT_USER\\Software\\Sample\\Empty", nullptr, 0, nullptr, 0},
  });
  // The number 31 is written as eight hexadecimal digits, 0000001f. "%A%" becomes the units 25 00,
  // 41 00, 25 00 and the terminator 00 00. The two strings of the multi text each end in a zero
  // unit and one more ends the list: 61 00 00 00 62 00 00 00 00 00. In the name Q\" the backslash
  // and the quote each get a backslash of their own.
  EXPECT_EQ(Export(HKEY_CURRENT_USER, u"\\Software\\Sample"),
            Version5(u"Windows Registry Editor Version 5.00\r\n"
                     u"\r\n"
                     u"[HKEY_CURRENT_USER\\Software\\Sample]\r\n"
                     u"\"Greeting\"=\"Hello, \\\"world\\\" C:\\\\\"\r\n"
                     u"@=\"unnamed\"\r\n"
                     u"\"Count\"=dword:0000001f\r\n"
                     u"\"Bytes\"=hex:00,01,ff\r\n"
                     u"\"Path\"=hex(2):25,00,41,00,25,00,00,00\r\n"
                     u"\"Q\\\\\\\"\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
                     u"\r\n"
                     u"[HKEY_CURRENT_USER\\Software\\Sample\\Empty]\r\n"
                     u"\r\n"));
}

// The desktop tools' own example: creation order for values, name order
// for subkeys, text up to its first zero, the lines broken after 77
// characters, an empty line after every key.
TEST_F(DesktopFormat, WritesWhatTheDesktopToolsWrite) {
  OpenTestRegistry();
  const std::u16string key = u"\\Software\\Example";
  std::vector<BYTE> blob;
  // Thirty bytes are enough to force one break. "Blob"=hex: takes 11 units and each byte with its
  // comma takes 3, so the 22nd byte, 15, brings the line to 11 + 66 = 77 and the rest moves to the
  // next line.
  for (BYTE b = 0; b < 30; ++b) blob.push_back(b);
  ASSERT_EQ(PutValue(HKEY_CURRENT_USER, key, u"Greeting", SzValue(u"Say \"hi\" to C:\\Temp")), 0);
  ASSERT_EQ(PutValue(HKEY_CURRENT_USER, key, u"", SzValue(u"main")), 0);
  ASSERT_EQ(PutValue(HKEY_CURRENT_USER, key, u"Retries", DwordValue(42)), 0);
  ASSERT_EQ(PutValue(HKEY_CURRENT_USER, key, u"Blob", Raw(REG_BINARY, blob)), 0);
  // The longer prefix moves the break. "Search path"=hex(2): is 21 units, so 18 bytes reach 75 and
  // stay on the line, and the 19th reaches 78. The break therefore falls between 5c and 00, in the
  // middle of a UTF-16 unit: the writer counts bytes and does not keep units together.
  ASSERT_EQ(PutValue(HKEY_CURRENT_USER, key, u"Search path",
                     Raw(REG_EXPAND_SZ, TextBytes(u"%APPDATA%\\Ex"))),
            0);
  // Type 11 has no keyword of its own, so the type number is written in hexadecimal, hex(b), and
  // the bytes follow in stored order.
  ASSERT_EQ(PutValue(HKEY_CURRENT_USER, key, u"Stamp",
                     Raw(11, {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11})),
            0);
  // The dword: form stands for exactly four bytes. With two bytes stored, the writer has to fall
  // back to hex(4) so that the size is not lost.
  ASSERT_EQ(PutValue(HKEY_CURRENT_USER, key, u"Odd", Raw(REG_DWORD, {1, 2})), 0);
  // The units are a, b, 0, c, d, 0. The text ends at the first zero unit, so "ab" is written and c
  // and d do not reach the file.
  ASSERT_EQ(PutValue(HKEY_CURRENT_USER, key, u"Tail", Raw(REG_SZ, {'a', 0, 'b', 0, 0, 0, 'c', 0,
                                                                   'd', 0, 0, 0})),
            0);
  // Zoom is created before Layout on purpose. The expected text has Layout first, which creation
  // order could not produce.
  ASSERT_EQ(MakeKey(HKEY_CURRENT_USER, key + u"\\Zoom"), 0);
  ASSERT_EQ(PutValue(HKEY_CURRENT_USER, key + u"\\Layout", u"Width", DwordValue(640)), 0);
  EXPECT_EQ(Export(HKEY_CURRENT_USER, key),
            Version5(u"Windows Registry Editor Version 5.00\r\n"
                     u"\r\n"
                     u"[HKEY_CURRENT_USER\\Software\\Example]\r\n"
                     u"\"Greeting\"=\"Say \\\"hi\\\" to C:\\\\Temp\"\r\n"
                     u"@=\"main\"\r\n"
                     u"\"Retries\"=dword:0000002a\r\n"
                     u"\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,"
                     u"14,15,\\\r\n"
                     u"  16,17,18,19,1a,1b,1c,1d\r\n"
                     u"\"Search path\"=hex(2):25,00,41,00,50,00,50,00,44,00,41,00,54,00,41,00,25,"
                     u"00,5c,\\\r\n"
                     u"  00,45,00,78,00,00,00\r\n"
                     u"\"Stamp\"=hex(b):88,77,66,55,44,33,22,11\r\n"
                     u"\"Odd\"=hex(4):01,02\r\n"
                     u"\"Tail\"=\"ab\"\r\n"
                     u"\r\n"
                     u"[HKEY_CURRENT_USER\\Software\\Example\\Layout]\r\n"
                     u"\"Width\"=dword:00000280\r\n"
                     u"\r\n"
                     u"[HKEY_CURRENT_USER\\Software\\Example\\Zoom]\r\n"
                     u"\r\n"));
}

// Text is written as "text" even when empty or padded; only what would
// break its line, or half a unit, is written as bytes. A value name with a
// line break cannot be written at all: the export fails and says why.
TEST_F(DesktopFormat, WritesTextAsTextWhereItCan) {
  OpenTestRegistry();
  // The three texts that follow are written in quotes: no bytes at all and a leading zero unit
  // both give "", and extra zero units after the a are dropped.
  ASSERT_EQ(PutValue(HKEY_USERS, u"\\T", u"empty", Raw(REG_SZ, {})), 0);
  ASSERT_EQ(PutValue(HKEY_USERS, u"\\T", u"zero first", Raw(REG_SZ, {0, 0, 'a', 0})), 0);
  ASSERT_EQ(PutValue(HKEY_USERS, u"\\T", u"padded", Raw(REG_SZ, {'a', 0, 0, 0, 0, 0})), 0);
  // A line feed inside quotes would end the line of the file, so the value is written as hex(1)
  // with its terminator: 61 00 0a 00 62 00 00 00.
  ASSERT_EQ(PutValue(HKEY_USERS, u"\\T", u"break", SzValue(u"a\nb")), 0);
  // Three bytes are one unit and a half. Quotes could not show the half unit, so the bytes 61 00
  // 62 are listed as they are.
  ASSERT_EQ(PutValue(HKEY_USERS, u"\\T", u"half", Raw(REG_SZ, {'a', 0, 'b'})), 0);
  EXPECT_EQ(Export(HKEY_USERS, u"\\T"),
            Version5(u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_USERS\\T]\r\n"
                     u"\"empty\"=\"\"\r\n\"zero first\"=\"\"\r\n\"padded\"=\"a\"\r\n"
                     u"\"break\"=hex(1):61,00,0a,00,62,00,00,00\r\n\"half\"=hex(1):61,00,62\r\n"
                     u"\r\n"));
  // Data with a line break can fall back to a byte list, but a name has no such second form. The
  // value joins the key that was exported without trouble a moment ago, so this name is what makes
  // the next export fail.
  ASSERT_EQ(PutValue(HKEY_USERS, u"\\T", u"line\r\nbreak", DwordValue(1)), 0);
  std::string bytes;
  const DesktopFileResult result = WriteDesktopRegistryText({{HKEY_USERS, u"\\T"}}, &bytes);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message,
            "a value name holds a line break, which a desktop registry file cannot hold");
  // The key holds five values that could have been written before the bad name. The output is
  // still empty, so a failed export leaves no partial file for a caller to save.
  EXPECT_EQ(bytes, "");
}

TEST_F(DesktopFormat, LongByteListsAreContinuedWithABackslash) {
  std::u16string digits;
  // The fixture takes binary data as spaced hexadecimal pairs, so forty copies of "ab " store
  // forty bytes of 0xab.
  for (int i = 0; i < 40; ++i) digits += u"ab ";
  OpenTestRegistry({{u"HKEY_USERS\\K", u"B", REG_BINARY, digits.c_str(), 0}});
  // "B"=hex: is 8 units; each byte and its comma add 3, and the line breaks
  // after the first comma that brings it to 77.
  std::u16string expected = u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_USERS\\K]\r\n\"B\"=hex:";
  // The expected text is built by the rule and not typed out. The first line takes 23 bytes, as 8
  // + 23 * 3 = 77. A continued line starts at 2 and would need 25 bytes to reach 77, so the
  // remaining 17 fit on it and there is one break in all.
  std::size_t column = 8;
  for (int i = 0; i < 40; ++i) {
    expected += u"ab";
    column += 2;
    // The last byte has no comma after it, and a break may only follow a comma. Leaving the loop
    // here keeps the expected text from ending in a stray comma or continuation.
    if (i == 39) break;
    expected += u",";
    ++column;
    if (column >= 77) {
      expected += u"\\\r\n  ";
      // The two blanks that indent the continued line count towards its length. Restarting at 0
      // would put a later break too far to the right.
      column = 2;
    }
  }
  expected += u"\r\n\r\n";
  const std::string written = Export(HKEY_USERS, u"\\K");
  EXPECT_EQ(written, Version5(expected));
  // The file reads back as the same bytes.
  OpenTestRegistry();
  // Exact output alone would not show that the reader joins the continued lines again. All forty
  // bytes have to come back, including those on both sides of the break.
  ASSERT_TRUE(ApplyDesktopRegistryText(written).ok);
  EXPECT_EQ(ReadValue(HKEY_USERS, u"\\K", u"B"), Raw(REG_BINARY, std::vector<BYTE>(40, 0xab)));
}

// Every type, odd sizes and characters that need care, through a file and
// back into an empty registry. Text is written up to its first zero, as
// the desktop's tools write it, and read back with one terminator; every
// other value comes back byte for byte.
TEST_F(DesktopFormat, RoundTripKeepsEveryByte) {
  // Used both as a text and as a value name. It mixes one-unit and two-unit characters with what
  // has meaning in the file: equals sign, quotes, brackets and a semicolon. The backslash at its
  // end would escape the closing quote if it were written bare.
  const std::u16string odd = u"\u00e9\u4e2d\U0001F600 = \"[x]\" ; not a comment \\";
  const std::u16string lone(1, static_cast<char16_t>(0xD800));
  const struct {
    std::u16string name;
    StoredValue value;
    // Set where the stored bytes are tidied on the way. For "odd size" the file holds
    // hex(1):61,00,62; the reader completes the half unit and adds a terminator, so 61 00 62 00 00
    // 00 comes back, which is SzValue(u"ab"). A text with line breaks needs no entry, as its byte
    // list already ends in a zero unit.
    std::optional<StoredValue> readBack = std::nullopt;  // when not the value itself
  } values[] = {
      {u"", SzValue(u"unnamed")},
      {u"plain", SzValue(odd)},
      {u"empty text", SzValue(u"")},
      {u"no terminator", Raw(REG_SZ, {'a', 0, 'b', 0}), SzValue(u"ab")},
      {u"odd size", Raw(REG_SZ, {'a', 0, 'b'}), SzValue(u"ab")},
      {u"zero inside", Raw(REG_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0}), SzValue(u"a")},
      {u"padded", Raw(REG_SZ, {'a', 0, 0, 0, 0, 0, 0, 0}), SzValue(u"a")},
      {u"line breaks", SzValue(u"one\r\ntwo\n")},
      {u"expand", Raw(REG_EXPAND_SZ, TextBytes(u"%WINDIR%\\x"))},
      {u"binary", Raw(REG_BINARY, {0, 1, 2, 0xfe, 0xff})},
      {u"no bytes", Raw(REG_BINARY, {})},
      {u"dword", DwordValue(0xdeadbeef)},
      {u"short dword", Raw(REG_DWORD, {1, 2, 3})},
      {u"multi", Raw(REG_MULTI_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0})},
      {u"qword", Raw(11, {1, 2, 3, 4, 5, 6, 7, 8})},
      {u"none", Raw(REG_NONE, {9})},
      {u"big type", Raw(0x12345678, {7})},
      {u"lone" + lone, SzValue(u"x" + lone)},
      {odd, Raw(REG_BINARY, std::vector<BYTE>(300, 0x5a))},
  };
  OpenTestRegistry();
  for (const auto& entry : values) {
    ASSERT_EQ(PutValue(HKEY_LOCAL_MACHINE, u"\\Soft \u00e9\\[Key]", entry.name, entry.value), 0);
  }
  // Neither key holds a value. They can only come back if section lines are written for empty keys
  // and the reader creates a key from such a line alone.
  ASSERT_EQ(MakeKey(HKEY_LOCAL_MACHINE, u"\\Soft \u00e9\\Empty\\Deeper"), 0);
  // A value directly on a root, where the path is empty, checks that the section line works
  // without any backslash after the root's name.
  ASSERT_EQ(PutValue(HKEY_CLASSES_ROOT, u"", u"at root", DwordValue(5)), 0);
  const std::string first = ExportAll();

  OpenTestRegistry();
  const DesktopFileResult read = ApplyDesktopRegistryText(first);
  ASSERT_TRUE(read.ok) << read.message;
  EXPECT_EQ(read.skipped, 0u);
  for (const auto& entry : values) {
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Soft \u00e9\\[Key]", entry.name),
              entry.readBack.value_or(entry.value))
        << Utf8(entry.name);
  }
  // The loop above would not notice a value too many, such as one made from a wrongly split line.
  // The count closes that gap.
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, u"\\Soft \u00e9\\[Key]").size(), std::size(values));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Soft \u00e9\\Empty\\Deeper"));
  EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, u"", u"at root"), DwordValue(5));
  // Read once, the file writes itself again.
  const std::string second = ExportAll();
  OpenTestRegistry();
  ASSERT_TRUE(ApplyDesktopRegistryText(second).ok);
  EXPECT_EQ(ExportAll(), second);
}

TEST_F(DesktopFormat, ReadsContinuationsCommentsAndDeletions) {
  OpenTestRegistry({
      {u"HKEY_LOCAL_MACHINE\\Old\\Below", u"x", REG_DWORD, nullptr, 1},
      {u"HKEY_LOCAL_MACHINE\\Keep", u"gone", REG_SZ, u"bye", 0},
      {u"HKEY_LOCAL_MACHINE\\Keep", u"stays", REG_SZ, u"hi", 0},
  });
  // The forms are those the writer does not produce: short root names, blanks around lines and
  // equals signs, a comment behind data, a dword of three digits. Deleting a key or value that is
  // not there is no fault, so those lines sit among the valid ones.
  const std::u16string text =
      u"Windows Registry Editor Version 5.00\r\n"
      u"; a comment line\r\n"
      u"\r\n"
      u"[-HKEY_LOCAL_MACHINE\\Old]\r\n"
      u"[-HKEY_LOCAL_MACHINE\\Never\\There]\r\n"
      u"\r\n"
      u"  [HKLM\\Keep]  \r\n"
      u"\"gone\"=-\r\n"
      u"\"never\"=-\r\n"
      u"\"Bin\" = hex:01,02,\\\r\n"
      u"      03,  04,\\\r\n"
      u"  05 ; five bytes\r\n"
      u"@=dword:ABC\r\n"
      u"\"Q\"=hex(b):01,00,00,00,00,00,00,00\r\n";
  const DesktopFileResult result = ApplyDesktopRegistryText(Version5(text));
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Old"));
  // The deletion names Never\There. Opening the path by creating it would leave the parent behind,
  // which this check would catch.
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"\\Never"));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Keep", u"gone"), std::nullopt);
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Keep", u"stays"), SzValue(u"hi"));
  // The list runs over three lines, with extra blanks between bytes and a comment after the last
  // one. The bytes on either side of each backslash must join to 01 02 03 04 05.
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Keep", u"Bin"), Raw(REG_BINARY, {1, 2, 3, 4, 5}));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Keep", u""), DwordValue(0xabc));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Keep", u"Q"), Raw(11, {1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(DesktopFormat, ReadsEightBitFilesWithTheOlderHeader) {
  OpenTestRegistry();
  // The byte E9 stands in the key's name as well as in the data, and must come back as U+00E9 in
  // both. The last line ends in LF alone, so both line ends occur in one file.
  const std::string file =
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Caf\xE9]\r\n\"Name\"=\"\xE9t\xE9\"\r\n"
      "\"Lf only\"=dword:00000002\n";
  ASSERT_EQ(RegFileKindOfText(file), RegFileKind::Desktop);
  const DesktopFileResult result = ApplyDesktopRegistryText(file);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Caf\u00e9", u"Name"), SzValue(u"\u00e9t\u00e9"));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Caf\u00e9", u"Lf only"), DwordValue(2));
}

// Both formats may share the header; their value lines tell them apart.
TEST_F(DesktopFormat, TellsTheFormatsApartByTheirLines) {
  // Texts with zero bytes inside are built with an explicit length, 4 or 10; a plain literal would
  // stop at its first zero. The device format writes "N" = REG_SZ: x where the desktop writes
  // "N"="x". When no line settles the matter, CR LF ends point to the desktop and LF ends to the
  // device, and an empty text counts as a device file.
  const struct {
    std::string text;
    RegFileKind kind;
  } cases[] = {
      {std::string("\xFF\xFEW\0", 4), RegFileKind::Desktop},
      {"REGEDIT4\r\n", RegFileKind::Desktop},
      {"  REGEDIT5\r\n", RegFileKind::Desktop},
      {std::string("W\0i\0n\0\r\0\n\0", 10), RegFileKind::Desktop},
      {"Windows Registry Editor Version 5.00\r\n[HKEY_USERS\\A]\r\n\"N\"=\"text\"\r\n",
       RegFileKind::Desktop},
      {"Windows Registry Editor Version 5.00\r[HKEY_USERS\\A]\r@ = dword:1\r", RegFileKind::Desktop},
      {"Windows Registry Editor Version 5.00\n[HKEY_USERS\\A]\n\"k=v\"=hex:01\n",
       RegFileKind::Desktop},
      {"Windows Registry Editor Version 5.00\n[HKEY_USERS\\A]\n\"N\"=hex(2):41,00\n",
       RegFileKind::Desktop},
      {"Windows Registry Editor Version 5.00\n[-HKEY_USERS\\A]\n", RegFileKind::Desktop},
      {"Windows Registry Editor Version 6.00\n[HKEY_USERS\\A]\n\"N\"=-\n", RegFileKind::Desktop},
      {"Windows Registry Editor Version 5.00\n[HKEY_USERS]\n", RegFileKind::Device},
      {"Windows Registry Editor Version 5.00\n[HKEY_USERS\\A]\n\"N\" = REG_SZ: a=\"b\"\n"
       "\"M\"=\"x\"\n",
       RegFileKind::Device},
      {"[HKEY_USERS\\A]\n@ = REG_DWORD: 00000001\n", RegFileKind::Device},
      {"Windows Registry Editor Version 5.00\n[HKEY_USERS\\A]\n\"N\" = REG_EXPAND_SZ: \"N\" = "
       "REG_SZ: x\n",
       RegFileKind::Device},
      {"", RegFileKind::Device},
      // No header of either format: the desktop reader refuses it.
      {"REGEDI", RegFileKind::Desktop},
      {"regedit4\r\n[HKEY_USERS\\A]\r\n", RegFileKind::Desktop},
      {"\r\nREGEDIT4\r\n[HKEY_USERS\\A]\r\n", RegFileKind::Desktop},
      {"1REGEDIT4\n", RegFileKind::Desktop},
      {"Windows Registry Editor Version 4.00\n[HKEY_USERS\\A]\n", RegFileKind::Desktop},
      {"; a comment\n[HKEY_USERS\\A]\n@ = REG_DWORD: 00000001\n", RegFileKind::Desktop},
      // A device value line whose name looks like desktop syntax.
      {"Windows Registry Editor Version 5.00\n[HKEY_USERS\\A]\n\"a\"=-;\" = REG_SZ: x\n",
       RegFileKind::Device},
      {"Windows Registry Editor Version 5.00\n[HKEY_USERS\\A]\n\"a\"=\"b\" = REG_DWORD: 00000001\n",
       RegFileKind::Device},
      // Lines both read decide nothing; a desktop line after them does.
      {"Windows Registry Editor Version 5.00\n[HKEY_USERS\\A]\n\"a\"=-;\" = REG_SZ: x\n"
       "\"c\"=dword:1\n",
       RegFileKind::Desktop},
      // Keys alone, in forms only the desktop reader reads.
      {"Windows Registry Editor Version 5.00\n[hkey_local_machine\\Lower]\n", RegFileKind::Desktop},
      {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\Item\\]\n",
       RegFileKind::Desktop},
      {"Windows Registry Editor Version 5.00\n[HKLM\\Short]\n", RegFileKind::Desktop},
      {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\a]b]\n", RegFileKind::Device},
      // A line both read, in a file with the desktop's line ends.
      {"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_USERS\\A]\r\n"
       "\"x\"=\"\\\" = REG_SZ: \"\r\n",
       RegFileKind::Desktop},
      {"Windows Registry Editor Version 5.00\n[HKEY_USERS\\A]\n\"x\"=\"\\\" = REG_SZ: \"\n",
       RegFileKind::Device},
  };
  for (const auto& c : cases) EXPECT_EQ(RegFileKindOfText(c.text), c.kind) << c.text;
}

// What each writer writes is read back as its own format, whatever the
// names and texts hold.
TEST_F(DesktopFormat, EachWritersFilesAreToldAsItsOwn) {
  // Each name holds pieces of one format's syntax, so that its line can resemble a line of the
  // other format once it is written. A name such as a"=-; read without care is a deletion followed
  // by a comment.
  const char16_t* const names[] = {u"a\"=-;",        u"plain",          u"x\" = REG_SZ: y",
                                   u"\"=dword:1",     u"k=v\"=hex:01",  u"@",
                                   u"-",             u"\\\"",           u"n\" = REG_DWORD:"};
  for (const char16_t* name : names) {
    // The text is as awkward as the names, while the second value is an ordinary number whose line
    // is plain in either format.
    OpenTestRegistry({{u"HKEY_USERS\\A", name, REG_SZ, u"\" = REG_SZ: \"=-", 0},
                      {u"HKEY_USERS\\A", u"second", REG_DWORD, nullptr, 1}});
    StringSink device;
    ASSERT_EQ(WriteSubtreeText(u"HKEY_USERS", u"\\A", device).status, ExportStatus::Ok);
    EXPECT_EQ(RegFileKindOfText(device.text), RegFileKind::Device) << device.text;
    const std::string desktop = Export(HKEY_USERS, u"\\A");
    EXPECT_EQ(RegFileKindOfText(desktop), RegFileKind::Desktop);
    // The desktop's file in 8 bits, as a person may save it.
    std::string eightBit;
    // Starts behind the two bytes of the mark and keeps the low byte of each unit. This loses
    // nothing here because the names and texts are ASCII, so the high bytes are zero. The line
    // ends and the version 5 header remain.
    for (std::size_t i = 2; i + 1 < desktop.size(); i += 2) eightBit += desktop[i];
    EXPECT_EQ(RegFileKindOfText(eightBit), RegFileKind::Desktop) << eightBit;
  }
}

// The message is compared in full, with the line number in front, since that is what leads a
// person to the fault.
struct MalformedCase {
  std::string file;
  std::string message;
};

std::string V5(std::u16string_view body) {
  return Version5(u"Windows Registry Editor Version 5.00\r\n" + std::u16string(body));
}

TEST_F(DesktopFormat, StrictlyMalformedFilesNameTheLineAndChangeNothing) {
  const MalformedCase cases[] = {
      {Version5(u"Windows Registry Editor Version 4.00\r\n"),
       "line 1: the header must be REGEDIT4 or Windows Registry Editor Version 5.00"},
      {"REGEDIT5\r\n",
       "line 1: a REGEDIT header other than REGEDIT4 announces an older file format, which is "
       "not read: nothing in the file is applied"},
      {"\xFF\xFEW", "line 1: the header must be REGEDIT4 or Windows Registry Editor Version 5.00"},
      {V5(u"[HKLM\\A]\r\n") + "W",
       "line 3: the file ends in the middle of a UTF-16 character, so its last line is "
       "incomplete"},
      {V5(u"\"x\"=\"y\"\r\n"), "line 2: a value line stands before the first [key] line"},
      {V5(u"[HKLM\\A]\r\n[HKLM\\B\r\n"), "line 3: a section line must end with ]"},
      {V5(u"[HKEY_NOWHERE\\A]\r\n"),
       "line 2: the key must begin with HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, "
       "HKEY_LOCAL_MACHINE or HKEY_USERS (or HKCR, HKCU, HKLM, HKU)"},
      {V5(u"[HKLM\\A\\\\B]\r\n"),
       "line 2: the key path has an empty component (a doubled or trailing backslash)"},
      {V5(u"[-HKLM]\r\n"), "line 2: a root key cannot be deleted"},
      {V5(u"[-HKLM\\Gone]\r\n\"v\"=\"x\"\r\n"), "line 3: a value line below a [-key] line is ignored"},
      {V5(u"[HKLM\\A]\r\n\r\n\"v\"=hex:0g\r\n"),
       "line 4: bytes are written as two hexadecimal digits each"},
      {V5(u"[HKLM\\A]\r\n\"v\"=hex:01,\\\r\n  02,\\\r\n  0\r\n"),
       "line 5: the line does not continue the byte list begun in line 3 (bytes are written as "
       "two hexadecimal digits each); that value is skipped with it"},
      {V5(u"[HKLM\\A]\r\n\"v\"=hex:01 02\r\n"),
       "line 3: bytes are separated by commas, and a continuation backslash follows a comma"},
      {V5(u"[HKLM\\A]\r\n\"v\"=dword:123456789\r\n"),
       "line 3: a hexadecimal number has too many digits"},
      {V5(u"[HKLM\\A]\r\n\"v\"=dword:\r\n"), "line 3: a hexadecimal number is missing"},
      {V5(u"[HKLM\\A]\r\n\"v\"=dword:xyz\r\n"),
       "line 3: a hexadecimal number holds a character that is no hexadecimal digit"},
      {V5(u"[HKLM\\A]\r\n\"v\"=hex(2)01\r\n"), "line 3: hex or hex(N) must be followed by a colon"},
      {V5(u"[HKLM\\A]\r\n\"v\"=text\r\n"),
       "line 3: the value's data must be \"text\", dword:, hex:, hex(N): or -"},
      {V5(u"[HKLM\\A]\r\n\"v\"\"x\"\r\n"), "line 3: an equals sign must follow the value's name"},
      {V5(u"[HKLM\\A]\r\n\"v\"=\"x\" y\r\n"),
       "line 3: unexpected text after the value (only a ; comment may follow)"},
      {V5(u"[HKLM\\A]\r\n\"v\"=\"x\\n\"\r\n"),
       "line 3: only \\\\ and \\\" may follow a backslash inside quotes"},
      {V5(u"[HKLM\\A]\r\n\"v=\"x\r\n"), "line 3: an equals sign must follow the value's name"},
      {V5(u"[HKLM\\A]\r\n\"v\"=\"open\r\n\r\n"),
       "line 3: a quoted text has no closing quote on its line"},
      {V5(u"[HKLM\\A]\r\nv=1\r\n"), "line 3: the line is no [key] line, value line or comment"},
      {V5(u"[HKLM\\A]\r\n\"v\"=hex:01,\\ x\r\n"),
       "line 3: only blanks and a ; comment may follow a continuation backslash"},
  };
  // Without strict most of these files would be accepted with the bad line skipped, so the option
  // is what turns a fault into a refusal.
  DesktopReadOptions strict;
  strict.strict = true;
  for (const MalformedCase& c : cases) {
    // The registry is set up anew for each file, so a change let through by one case cannot hide
    // in the snapshot of the next. Many of the files name this very key and value, so a write that
    // slipped through would show.
    OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\A", u"v", REG_SZ, u"before", 0}});
    const std::string before = ExportAll();
    const DesktopFileResult result = ApplyDesktopRegistryText(c.file, strict);
    EXPECT_FALSE(result.ok) << c.message;
    // Keeps the two kinds of failure apart: the file was refused for what it says, not because the
    // registry could not be written.
    EXPECT_FALSE(result.storeFailed);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(ExportAll(), before) << c.message;
  }
}

TEST_F(DesktopFormat, AFileThatFailsLateChangesNothingEarlier) {
  OpenTestRegistry({{u"HKEY_LOCAL_MACHINE\\Keep", u"v", REG_SZ, u"before", 0}});
  const std::string before = ExportAll();
  DesktopReadOptions strict;
  strict.strict = true;
  const DesktopFileResult result = ApplyDesktopRegistryText(
      V5(u"[-HKLM\\Keep]\r\n[HKLM\\New]\r\n\"a\"=dword:1\r\n; fine so far\r\n\"b\"=hex:zz\r\n"),
      strict);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "line 6: bytes are written as two hexadecimal digits each");
  EXPECT_EQ(ExportAll(), before);
}

// Files are read piece by piece: texts that span many pieces, files that
// end inside a character, files too short for a header, missing files.
TEST_F(DesktopFormat, FilesAreReadWholeWhateverTheirSize) {
  // The process number keeps test processes that run at the same time from writing each other's
  // file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("hivepad-desktop-" + std::to_string(::getpid()));
  // The stream is a temporary, destroyed at the end of its statement, so the file is flushed and
  // closed before its path is returned. Opening it again truncates it, so each call replaces the
  // previous content. Binary mode keeps the bytes as they are given.
  const auto write = [&file](const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  };
  std::u16string longText(70000, u'x');  // 140,000 bytes: three pieces
  // The first unit has two different nonzero bytes and the last differs from the long run between
  // them. Swapped bytes or a wrong end would change the text read back.
  longText[0] = u'\u4e2d';
  longText.back() = u'\u00e9';
  std::string eightBit = "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Wide]\r\n\"v\"=\"";
  eightBit.append(100000, 'y');
  eightBit.append("\"\r\n");

  OpenTestRegistry();
  DesktopFileResult result = ImportDesktopRegistryFile(
      write(V5(u"[HKLM\\Wide]\r\n\"t\"=\"" + longText + u"\"\r\n")));
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Wide", u"t"), SzValue(longText));
  result = ImportDesktopRegistryFile(write(eightBit));
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Wide", u"v"), SzValue(std::u16string(100000, u'y')));

  // A stray byte after the last line: what the file holds is imported.
  DesktopReadOptions told;
  long skippedLine = 0;
  told.onSkipped = [&skippedLine](long line, const std::string&) { skippedLine = line; };
  result = ImportDesktopRegistryFile(
      write(V5(u"[HKLM\\Wide]\r\n\"s\"=\"" + longText + u"\"\r\n") + "\x41"), told);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.skipped, 1u);
  EXPECT_EQ(skippedLine, 4);
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Wide", u"s"), SzValue(longText));

  // Taken after the successful imports, so the refused files and the absent one are measured
  // against a registry that already holds large values.
  const std::string before = ExportAll();
  const struct {
    std::string bytes;
    std::string message;
  } refused[] = {
      {"R", "line 1: the header must be REGEDIT4 or Windows Registry Editor Version 5.00"},
      {"", "line 1: the header must be REGEDIT4 or Windows Registry Editor Version 5.00"},
  };
  for (const auto& c : refused) {
    result = ImportDesktopRegistryFile(write(c.bytes));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, c.message);
  }
  // With the file gone, the same path now stands for one that cannot be opened. The message then
  // names the path and has no line number, as no line was read.
  std::filesystem::remove(file);
  result = ImportDesktopRegistryFile(file.string());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "the file " + file.string() + " cannot be read");
  EXPECT_EQ(ExportAll(), before);
}

}  // namespace
