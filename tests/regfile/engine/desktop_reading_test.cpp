// Reading desktop registry files as the desktop's own tools read them:
// headers, line ends, comments, blanks, sections, names, every kind of
// data, continuations and terminators. Each case is a file's bytes, the
// registry it leaves and the lines it skips.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "regfile/engine/desktop_format.h"
#include "regfile/engine/desktop_lines.h"
#include "tests/support/registry_fixture.h"

namespace {

// The mark FF FE comes first and says that the low byte of each unit follows first, so 4e2d is
// stored as 2d 4e. The text is not altered, which lets cases choose their own line ends.
std::string Utf16File(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// A version 5 file in UTF-16 with the example key's section line first.
std::string V5(std::u16string_view body) {
  return Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n"
                   u"[HKEY_CURRENT_USER\\Software\\Example]\r\n" +
                   std::u16string(body));
}
// The same as an 8-bit file under either header.
std::string Eight(const std::string& header, const std::string& body) {
  // Keeps the same three lines in front as V5, so a body has the same line numbers in either
  // encoding. Bytes above 7F go in as they are, one byte for each character.
  return header + "\r\n\r\n[HKEY_CURRENT_USER\\Software\\Example]\r\n" + body;
}
// R4 and E5 differ in the header alone, yet the same byte list can be stored differently:
// hex(2):41,00 holds one UTF-16 unit under version 5 and two 8-bit characters under REGEDIT4.
std::string R4(const std::string& body) { return Eight("REGEDIT4", body); }
std::string E5(const std::string& body) {
  return Eight("Windows Registry Editor Version 5.00", body);
}

// Nothing is added to the bytes, so an expected value shows every terminator that the reader must
// have supplied itself.
StoredValue Raw(DWORD type, std::vector<BYTE> bytes) { return {type, std::move(bytes)}; }

// A value of the example key (or of another key below HKEY_CURRENT_USER):
// its stored value, or nullopt for absent.
struct Want {
  std::u16string name;
  // An empty optional is an expectation too: the value must not be there. It catches a skipped
  // line that was stored after all.
  std::optional<StoredValue> value;
  // Most values are expected in the key that V5, R4 and E5 open, so a case names a key only when
  // it means another one.
  std::u16string key = u"\\Software\\Example";
};

// One file and what it must leave behind. The trailing members have defaults, so a simple case
// gives its text, its bytes and the values it wants, and states skipped lines or keys only when it
// has them.
struct ReadingCase {
  const char* what;
  std::string file;
  std::vector<Want> want;
  // Line numbers counted from 1, in the order they are reported. An empty list is a claim as well:
  // no line may be skipped.
  std::vector<long> skipped = {};
  // Means that the file as a whole is turned down and the result is not ok. Skipped lines alone do
  // not make a result fail.
  bool refused = false;
  std::vector<std::u16string> keys = {};     // below HKEY_CURRENT_USER, must exist
  std::vector<std::u16string> noKeys = {};   // must not exist
};
// GoogleTest finds this by the type's namespace and prints the case's description when a test
// fails. Without it the parameter would be shown as raw bytes of the struct.
void PrintTo(const ReadingCase& c, std::ostream* out) { *out << c.what; }

// Joins the registry fixture with a case as parameter, so each row of the tables below runs as a
// test of its own and a failure names that row.
class DesktopReading : public RegistryTest, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(DesktopReading, LeavesTheRegistryAndSkipsTheLines) {
  const ReadingCase& c = GetParam();
  // Both keys hold a value before the file is read. Old shows whether a file left the example key
  // alone, replaced its value or deleted it, and Kept does the same for a key that most files do
  // not mention.
  OpenTestRegistry({
      {u"HKEY_CURRENT_USER\\Software\\Example", u"Old", REG_SZ, u"before", 0},
      {u"HKEY_CURRENT_USER\\Software\\Other", u"Kept", REG_DWORD, nullptr, 7},
  });
  std::vector<long> skipped;
  DesktopReadOptions options;
  // Collects the line numbers for comparison and insists that each comes with a reason. The
  // reasons' wording is checked in the DesktopSkipReasons tests, so it can change without touching
  // these tables.
  options.onSkipped = [&skipped](long line, const std::string& why) {
    EXPECT_FALSE(why.empty());
    skipped.push_back(line);
  };
  const DesktopFileResult result = ApplyDesktopRegistryText(c.file, options);
  EXPECT_EQ(result.ok, !c.refused) << result.message;
  // Comparing the lists checks number and order together: a line reported twice or out of turn
  // fails here even if the count is right.
  EXPECT_EQ(skipped, c.skipped);
  // The result's own count must agree with the calls made, since a caller may look at one and not
  // the other.
  EXPECT_EQ(result.skipped, c.skipped.size());
  for (const Want& w : c.want) {
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, w.key, w.name), w.value)
        << Utf8(w.key) << " " << Utf8(w.name);
  }
  for (const std::u16string& key : c.keys) EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, key)) << Utf8(key);
  for (const std::u16string& key : c.noKeys) {
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, key)) << Utf8(key);
  }
  // The refused files ask for a key New below the example key. Neither that key nor a further
  // value may appear, and Old must still be the one value there.
  if (c.refused) {
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"\\Software\\Example\\New"));
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, u"\\Software\\Example"),
              std::vector<std::u16string>{u"Old"});
  }
}

// The tables below copy this value and kOld while they are being built. Objects in one source file
// are initialised from top to bottom, so both have to stand above the tables.
const std::optional<StoredValue> kAbsent;
const StoredValue kOld = SzValue(u"before");

// Headers and encodings.
const ReadingCase kHeaders[] = {
    {"an 8-bit file with the version 5 header and desktop value lines",
     E5("\"Name\"=\"text\"\r\n\"N\"=dword:0000002a\r\n\"B\"=hex:01,02\r\n"),
     {{u"Name", SzValue(u"text")}, {u"N", DwordValue(42)}, {u"B", Raw(REG_BINARY, {1, 2})}}},
    {"REGEDIT4 in a UTF-16 file",
     Utf16File(u"REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Example]\r\n\"N\"=dword:2a\r\n"),
     {{u"N", DwordValue(42)}}},
    {"blanks before the header",
     "  REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Example]\r\n\"N\"=dword:1\r\n",
     {{u"N", DwordValue(1)}}},
    {"a tab before the version 5 header",
     Utf16File(u"\tWindows Registry Editor Version 5.00\r\n"
               u"[HKEY_CURRENT_USER\\Software\\Example]\r\n\"N\"=dword:1\r\n"),
     {{u"N", DwordValue(1)}}},
    {"an empty line before the header", "\r\nREGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\n", {}, {}, true},
    {"UTF-16 without the byte-order mark",
     std::string("W\0i\0n\0\r\0\n\0", 10) + "[HKEY_CURRENT_USER\\X]\r\n", {}, {}, true},
    {"the header alone", "REGEDIT4", {{u"Old", kOld}}},
    {"the header alone with its line end", Utf16File(u"Windows Registry Editor Version 5.00\r\n"),
     {{u"Old", kOld}}},
    {"a last line without its line end (8-bit)", R4("\"Size\"=dword:00000010"),
     {{u"Size", DwordValue(16)}}},
    {"a last line without its line end (UTF-16)", V5(u"\"Size\"=dword:00000010"),
     {{u"Size", DwordValue(16)}}},
    {"a stray byte after the last line end (UTF-16): that incomplete line is skipped",
     V5(u"\"A\"=dword:1\r\n") + "\n", {{u"A", DwordValue(1)}}, {5}},
    {"a stray byte ending the last line (UTF-16): the line is skipped",
     V5(u"\"A\"=dword:1\r\n\"B\"=dword:2") + "\n", {{u"A", DwordValue(1)}, {u"B", kAbsent}}, {5}},
    {"a stray byte after a byte list's continuation: the bytes read stand",
     V5(u"\"A\"=hex:01,\\\r\n") + "\n", {{u"A", Raw(REG_BINARY, {1})}}, {5}},
};
INSTANTIATE_TEST_SUITE_P(Headers, DesktopReading, ::testing::ValuesIn(kHeaders));

ReadingCase Older(const char* header) {
  return {header,
          std::string(header) + "\r\n[HKEY_CURRENT_USER\\Software\\Example\\New]\r\n\"N\"=dword:1\r\n",
          {{u"N", kAbsent, u"\\Software\\Example\\New"}},
          {1},
          false,
          {},
          {u"\\Software\\Example\\New"}};
}
// Whatever begins with REGEDIT in capitals and is not exactly REGEDIT4 belongs here. One blank
// after the 4 is enough, though blanks in front of REGEDIT4 are accepted in the table above.
const ReadingCase kOlderHeaders[] = {
    Older("REGEDIT"),   Older("REGEDIT2"),  Older("REGEDIT5"),       Older("REGEDIT 4"),
    Older("REGEDIT4x"), Older("REGEDIT4 (copy)"), Older("REGEDIT4 "),
};
INSTANTIATE_TEST_SUITE_P(OlderHeaders, DesktopReading, ::testing::ValuesIn(kOlderHeaders));

// Unlike Older, the result is a failure and no line is reported as skipped, because the text is
// not taken for a registry file at all. The check for the key New is made by the test itself for
// refused files.
ReadingCase Refused(const char* header) {
  return {header,
          std::string(header) + "\r\n[HKEY_CURRENT_USER\\Software\\Example\\New]\r\n\"N\"=dword:1\r\n",
          {},
          {},
          true};
}
// The letters must match in case, the version must be 5.00 to the last digit, and nothing but
// blanks may stand in front. The empty header makes the first line empty, and the reader does not
// look for a header further down.
const ReadingCase kRefusedHeaders[] = {
    Refused("regedit4"),
    Refused("RegEdit4"),
    Refused("xREGEDIT4"),
    Refused("#REGEDIT4"),
    Refused(""),
    Refused("Windows Registry Editor Version 6.00"),
    Refused("Windows Registry Editor Version 5.0"),
    Refused("windows registry editor version 5.00"),
    Refused("Windows Registry editor Version 5.00"),
    Refused("Windows Registry Editor Version 4.00"),
    Refused("regedit"),
    Refused("AREGEDIT4"),
    Refused("1REGEDIT4"),
};
INSTANTIATE_TEST_SUITE_P(RefusedHeaders, DesktopReading, ::testing::ValuesIn(kRefusedHeaders));

// Lines, blanks and comments.
const ReadingCase kLines[] = {
    {"line ends LF, CR LF and CR alone, mixed",
     "REGEDIT4\r[HKEY_CURRENT_USER\\Software\\Example]\n\"A\"=\"1\"\r\n\"B\"=\"2\"\r\r\"C\"=\"3\"",
     {{u"A", SzValue(u"1")}, {u"B", SzValue(u"2")}, {u"C", SzValue(u"3")}}},
    {"blanks before every kind of line",
     "REGEDIT4\r\n  [HKEY_CURRENT_USER\\Software\\Example]\r\n\t\"A\"=hex:01,\\\r\n \t 02\r\n"
     "  ; comment\r\n\t# comment\r\n",
     {{u"A", Raw(REG_BINARY, {1, 2})}}},
    {"# and ; comment lines; a backslash does not continue a comment",
     R4("# one\r\n; old setting \\\r\n\"Size\"=dword:00000010\r\n"), {{u"Size", DwordValue(16)}}},
    {"a ; comment after the data, with or without blanks",
     R4("\"Mode\"=\"fast\";note\r\n\"Tail\"=\"fast\"   ;note\r\n\"Size\"=dword:10;note\r\n"
        "\"Big\"=dword:10 ;note\r\n\"Blank\"=\"fast\"   \r\n"),
     {{u"Mode", SzValue(u"fast")},
      {u"Tail", SzValue(u"fast")},
      {u"Size", DwordValue(16)},
      {u"Big", DwordValue(16)},
      {u"Blank", SzValue(u"fast")}}},
    {"# after the data is no comment",
     R4("\"Mode\"=\"fast\"#note\r\n\"Two\"=\"fast\"  #note\r\n\"Size\"=dword:10#note\r\n"
        "\"Big\"=dword:10 #note\r\n"),
     {{u"Mode", kAbsent}, {u"Two", kAbsent}, {u"Size", kAbsent}, {u"Big", kAbsent}},
     {4, 5, 6, 7}},
    {"blanks around the name, the equals sign and the data",
     R4("\t\"  Mode \"\t=\t\" fast  \"  \r\n"), {{u"  Mode ", SzValue(u" fast  ")}}},
    {"the unnamed value with blanks", R4("@ = \"x\"\r\n"), {{u"", SzValue(u"x")}}},
    {"the unnamed value as a dword with tabs", R4("\t@\t=\tdword:\t10\t\r\n"),
     {{u"", DwordValue(16)}}},
    {"other lines are skipped",
     R4("Mode=\"fast\"\r\nstray text\r\n\\\r\n,01\r\nHKEY_CURRENT_USER\\Software\\Example\r\n"
        "\"Ok\"=\"yes\"\r\n"),
     {{u"Mode", kAbsent}, {u"Ok", SzValue(u"yes")}},
     {4, 5, 6, 7, 8}},
};
INSTANTIATE_TEST_SUITE_P(Lines, DesktopReading, ::testing::ValuesIn(kLines));

// Section lines.
const ReadingCase kSections[] = {
    {"root and key names without regard to case",
     "REGEDIT4\r\n[hkey_Current_User\\software\\EXAMPLE]\r\n\"N\"=dword:1\r\n",
     {{u"N", DwordValue(1)}, {u"Old", kOld}}},
    {"a section creates its key and the keys above it, with no values",
     R4("[HKEY_CURRENT_USER\\Software\\Example\\A\\B]\r\n"), {}, {}, false,
     {u"\\Software\\Example\\A\\B"}},
    {"a deletion removes the key and everything below; its values are ignored",
     "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Example\\A\\B]\r\n[-HKEY_CURRENT_USER\\Software\\"
     "Example]\r\n\"N\"=dword:1\r\n\"M\"=hex:01,\\\r\n  02\r\n[HKEY_CURRENT_USER\\Software\\Other]"
     "\r\n\"N\"=dword:2\r\n",
     {{u"N", DwordValue(2), u"\\Software\\Other"}, {u"Kept", DwordValue(7), u"\\Software\\Other"}},
     {4, 5}, false, {}, {u"\\Software\\Example"}},
    {"deleting a key that does not exist", R4("[-HKEY_CURRENT_USER\\Software\\Nothing]\r\n"),
     {{u"Old", kOld}}},
    {"key names are literal",
     R4("[HKEY_CURRENT_USER\\Software\\Example\\a\"b/c;d=e]\r\n\"N\"=dword:1\r\n"),
     {{u"N", DwordValue(1), u"\\Software\\Example\\a\"b/c;d=e"}}},
    {"blanks before ] belong to the name",
     R4("[HKEY_CURRENT_USER\\Software\\Example\\Pad ]\r\n[HKEY_CURRENT_USER\\Software\\Example\\"
        "Tab\t]\r\n"),
     {}, {}, false, {u"\\Software\\Example\\Pad ", u"\\Software\\Example\\Tab\t"},
     {u"\\Software\\Example\\Pad", u"\\Software\\Example\\Tab"}},
    {"backslashes at the end of the path are dropped",
     R4("[HKEY_CURRENT_USER\\Software\\Example\\Item\\]\r\n\"A\"=\"1\"\r\n"
        "[HKEY_CURRENT_USER\\Software\\Example\\Item\\\\\\]\r\n\"B\"=\"2\"\r\n"),
     {{u"A", SzValue(u"1"), u"\\Software\\Example\\Item"},
      {u"B", SzValue(u"2"), u"\\Software\\Example\\Item"}}},
    {"invalid section lines leave no current key",
     R4("[HKEY_CURRENT_USERX\\New]\r\n\"A\"=\"1\"\r\n[HKEY_CURRENT\\New]\r\n\"B\"=\"2\"\r\n"
        "[ HKEY_CURRENT_USER\\Software\\Example]\r\n\"C\"=\"3\"\r\n"
        "[ -HKEY_CURRENT_USER\\Software\\Other]\r\n[- HKEY_CURRENT_USER\\Software\\Other]\r\n"
        "[HKEY_CURRENT_USER\\Software\\Example\\New\r\n\"D\"=\"4\"\r\n"
        "[HKEY_CURRENT_CONFIG\\Software]\r\n\"E\"=\"5\"\r\n"),
     {{u"A", kAbsent}, {u"B", kAbsent}, {u"C", kAbsent}, {u"D", kAbsent}, {u"E", kAbsent},
      {u"Kept", DwordValue(7), u"\\Software\\Other"}},
     {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, false, {}, {u"\\Software\\Example\\New"}},
    {"a section line split over two lines",
     R4("[HKEY_CURRENT_USER\\Software\\\r\nExample\\New]\r\n[HKEY_CURRENT_USER\\Software\\Example"
        "\\\r\nNew]\r\n"),
     {}, {4, 5, 6, 7}, false, {}, {u"\\Software\\Example\\New"}},
    {"value lines before the first section line",
     "REGEDIT4\r\n\"A\"=\"1\"\r\n[HKEY_CURRENT_USER\\Software\\Example]\r\n\"B\"=\"2\"\r\n",
     {{u"A", kAbsent}, {u"B", SzValue(u"2")}}, {2}},
};
INSTANTIATE_TEST_SUITE_P(Sections, DesktopReading, ::testing::ValuesIn(kSections));

// Names and data.
const ReadingCase kValues[] = {
    {"escapes in names",
     R4("\"a\\\\b\"=\"1\"\r\n\"say \\\"hi\\\"\"=\"2\"\r\n\"k=v\"=\"3\"\r\n\"=;#'/ \"=\"4\"\r\n"),
     {{u"a\\b", SzValue(u"1")},
      {u"say \"hi\"", SzValue(u"2")},
      {u"k=v", SzValue(u"3")},
      {u"=;#'/ ", SzValue(u"4")}}},
    {"malformed names",
     R4("\"k=v\"\r\nMode\"=\"1\"\r\n\"Mode=\"1\"\r\nMode=\"1\"\r\n\"Mode\\\r\n2\"=\"1\"\r\n"
        "\"a\\0\"=\"1\"\r\n\"Mode\" x=\"1\"\r\n"),
     {{u"Mode", kAbsent}, {u"k=v", kAbsent}}, {4, 5, 6, 7, 8, 9, 10, 11}},
    {"\"\" names the unnamed value", R4("\"\"=\"x\"\r\n"), {{u"", SzValue(u"x")}}},
    {"malformed data",
     R4("\"A\"=\r\n\"B\"=fast\r\n\"C\"=\"fast\r\n\"D\"=#\"x\"\r\n\"E\"=;\"x\"\r\n\"F\"=\\\"x\"\r\n"
        "\"G\"=DWORD:1\r\n\"H\"=hex (2):41\r\n"),
     {{u"A", kAbsent}, {u"B", kAbsent}, {u"C", kAbsent}, {u"D", kAbsent}, {u"E", kAbsent},
      {u"F", kAbsent}, {u"G", kAbsent}, {u"H", kAbsent}},
     {4, 5, 6, 7, 8, 9, 10, 11}},
    {"strings",
     R4("\"A\"=\"a\\0b\"\r\n\"B\"=\"a\\\\0b\"\r\n\"C\"=\"one\"two\"\r\n\"D\"=\"one\"\"two\"\r\n"
        "\"E\"=\"one\"#x\r\n\"F\"=\"#;\"\r\n\"G\"=\"\"\r\n\"H\"=\"open\\\r\n\"I\"=\"next\"\r\n"),
     {{u"A", kAbsent}, {u"B", SzValue(u"a\\0b")}, {u"C", kAbsent}, {u"D", kAbsent},
      {u"E", kAbsent}, {u"F", SzValue(u"#;")}, {u"G", Raw(REG_SZ, {0, 0})}, {u"H", kAbsent},
      {u"I", SzValue(u"next")}},
     {4, 6, 7, 8, 11}},
    {"a string replaces a value of another type, its name compared without case",
     R4("\"OLD\"=dword:5\r\n"), {{u"Old", DwordValue(5)}}},
    {"deleting values",
     "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n\"Kept\"=-\r\n"
     "[HKEY_CURRENT_USER\\Software\\Example]\r\n\"Old\"=-\"x\"\r\n\"old\"=- #x\r\n\"None\"=-\r\n",
     {{u"Kept", kAbsent, u"\\Software\\Other"}, {u"Old", kOld}}, {5, 6}},
    {"dwords",
     R4("\"A\"=dword:2a\r\n\"B\"=dword:\t0000002a\t\r\n\"C\"=dword:\r\n\"D\"=dword:fast\r\n"
        "\"E\"=dword:0x2a\r\n\"F\"=dword:0000002ab\r\n\"G\"=dword:2a b\r\n\"H\"=dword:ABCDEF01\r\n"
        "\"I\"=dword:1,\\\r\n"),
     {{u"A", DwordValue(42)}, {u"B", DwordValue(42)}, {u"C", kAbsent}, {u"D", kAbsent},
      {u"E", kAbsent}, {u"F", kAbsent}, {u"G", kAbsent}, {u"H", DwordValue(0xabcdef01)},
      {u"I", kAbsent}},
     {6, 7, 8, 9, 10, 12}},
    {"hex types",
     E5("\"a\"=hex(0):01\r\n\"b\"=hex(3):01\r\n\"c\"=hex(b):01\r\n\"d\"=hex(10):01\r\n"
        "\"e\"=hex(100):41,42\r\n\"f\"=hex(ffffffff):01\r\n\"g\"=hex(100000000):01\r\n"
        "\"h\"=hex(0x7):01\r\n\"i\"=hex(x7):01\r\n\"j\"=hex(4):2a,00,00,00\r\n\"k\"=hex(4):01,02\r\n"),
     {{u"a", Raw(REG_NONE, {1})}, {u"b", Raw(REG_BINARY, {1})}, {u"c", Raw(11, {1})},
      {u"d", Raw(16, {1})}, {u"e", Raw(256, {0x41, 0x42})}, {u"f", Raw(0xffffffff, {1})},
      {u"g", kAbsent}, {u"h", kAbsent}, {u"i", kAbsent}, {u"j", DwordValue(42)},
      {u"k", Raw(REG_DWORD, {1, 2})}},
     {10, 11, 12}},
    {"valid byte lists",
     R4("\"a\"=hex:01,02\r\n\"b\"=hex:01,02,\r\n\"c\"=hex:01,02;x\r\n\"d\"=hex:01,02  ;x\r\n"
        "\"g\"=hex:\r\n\"e\"=hex:01,  \\  ;x\r\n"),
     {{u"a", Raw(REG_BINARY, {1, 2})}, {u"b", Raw(REG_BINARY, {1, 2})},
      {u"c", Raw(REG_BINARY, {1, 2})}, {u"d", Raw(REG_BINARY, {1, 2})},
      {u"e", Raw(REG_BINARY, {1})}, {u"g", Raw(REG_BINARY, {})}}},
    {"a list that is only a continuation", R4("\"f\"=hex(2):\\\r\n"),
     {{u"f", Raw(REG_EXPAND_SZ, {})}}},
    {"invalid byte lists",
     R4("\"a\"=hex:01,02 #x\r\n\"b\"=hex:01,02\\\r\n\"c\"=hex:,\\\r\n\"d\"=hex:01,\\ 02\r\n"
        "\"e\"=hex:1ff\r\n\"f\"=hex:41,,42\r\n\"g\"=hex:41/42\r\n\"h\"=hex:41  \\\r\n"
        "\"i\"=hex:01,\\#x\r\n\"j\"=hex:01,\\\\\r\n\"k\"=hex:01,\\,42\r\n\"l\"=hex:01,\\42\r\n"
        "\"m\"=hex:0g\r\n\"n\"=hex:41#x\r\n"),
     {{u"a", kAbsent}, {u"b", kAbsent}, {u"c", kAbsent}, {u"d", kAbsent}, {u"e", kAbsent},
      {u"f", kAbsent}, {u"g", kAbsent}, {u"h", kAbsent}, {u"i", kAbsent}, {u"j", kAbsent},
      {u"k", kAbsent}, {u"l", kAbsent}, {u"m", kAbsent}, {u"n", kAbsent}},
     {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
};
// A dword or type number may have up to eight digits: 2a is 42, while 0000002ab has nine and is
// refused although its value would fit. No 0x is allowed. In the strings case a backslash before
// the line end does not join lines, so "H" is lost and "I" on the next line is read normally. A
// comma after the last byte is fine, but two commas in a row are not.
INSTANTIATE_TEST_SUITE_P(Values, DesktopReading, ::testing::ValuesIn(kValues));

// Continuations.
const ReadingCase kContinuations[] = {
    {"empty and ; lines inside a continuation",
     R4("\"Mask\"=hex:ff,00,\\\r\n\r\n  ; middle part\r\n  0f,f0\r\n\"Next\"=\"kept\"\r\n"),
     {{u"Mask", Raw(REG_BINARY, {0xff, 0, 0x0f, 0xf0})}, {u"Next", SzValue(u"kept")}}},
    {"a value line cancels the continuation and is used up",
     R4("\"Mask\"=hex:ff,00,\\\r\n\"Next\"=\"lost\"\r\n\"After\"=\"read\"\r\n"),
     {{u"Mask", kAbsent}, {u"Next", kAbsent}, {u"After", SzValue(u"read")}}, {5}},
    {"a # line cancels the value and counts as a comment",
     R4("\"Mask\"=hex:ff,00,\\\r\n#x\r\n\"Next\"=\"kept\"\r\n"),
     {{u"Mask", kAbsent}, {u"Next", SzValue(u"kept")}}, {5}},
    {"a section line used up by a continuation creates nothing and keeps the key",
     R4("\"Mask\"=hex:ff,\\\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n\"Next\"=\"here\"\r\n"),
     {{u"Mask", kAbsent}, {u"Next", SzValue(u"here")}, {u"Next", kAbsent, u"\\Software\\Other"}},
     {5}},
    {"continuation lines that do not fit",
     R4("\"a\"=hex:01,\\\r\n,02\r\n\"b\"=hex:01,\\\r\n\\\r\n\"c\"=hex:01,\\\r\n02 03\r\n"
        "\"d\"=hex:01,\\\r\n  02,\\\r\n  03,04\r\n"),
     {{u"a", kAbsent}, {u"b", kAbsent}, {u"c", kAbsent}, {u"d", Raw(REG_BINARY, {1, 2, 3, 4})}},
     {5, 7, 9}},
    {"the file ends after a continuation backslash", R4("\"a\"=hex:01,02,\\"),
     {{u"a", Raw(REG_BINARY, {1, 2})}}},
    {"the file ends after a continuation and empty or ; lines",
     R4("\"a\"=hex:01,\\\r\n\r\n; end\r\n"), {{u"a", Raw(REG_BINARY, {1})}}},
    {"a value below a deletion is read whole and stored nowhere",
     "REGEDIT4\r\n[-HKEY_CURRENT_USER\\Software\\Other]\r\n\"a\"=hex:01,\\\r\n  02\r\n",
     {{u"Kept", kAbsent, u"\\Software\\Other"}}, {3}, false, {}, {u"\\Software\\Other"}},
};
INSTANTIATE_TEST_SUITE_P(Continuations, DesktopReading, ::testing::ValuesIn(kContinuations));

// The bytes stored for the string types.
const ReadingCase kTerminators[] = {
    {"version 5: UTF-16 with one zero unit added when missing",
     E5("\"a\"=hex(2):41,00,42,00\r\n\"b\"=hex(7):41,00,00,00\r\n\"c\"=hex(1):00,00,41,00\r\n"
        "\"d\"=hex(1):00,00,00,00\r\n\"e\"=hex(1):\r\n\"f\"=hex(7):41,00,42\r\n"),
     {{u"a", Raw(REG_EXPAND_SZ, {0x41, 0, 0x42, 0, 0, 0})},
      {u"b", Raw(REG_MULTI_SZ, {0x41, 0, 0, 0})},
      {u"c", Raw(REG_SZ, {0, 0, 0x41, 0, 0, 0})},
      {u"d", Raw(REG_SZ, {0, 0, 0, 0})},
      {u"e", Raw(REG_SZ, {})},
      {u"f", Raw(REG_MULTI_SZ, {0x41, 0, 0x42, 0, 0, 0})}}},
    {"REGEDIT4: 8-bit characters stored as UTF-16",
     R4("\"a\"=hex(2):41,42\r\n\"b\"=hex(7):41,00,42,00,00\r\n\"c\"=hex(1):e9\r\n"
        "\"d\"=hex(100):41,42\r\n\"e\"=hex(2):\r\n\"s\"=\"\xe9t\xe9\"\r\n"),
     {{u"a", Raw(REG_EXPAND_SZ, {0x41, 0, 0x42, 0, 0, 0})},
      {u"b", Raw(REG_MULTI_SZ, {0x41, 0, 0, 0, 0x42, 0, 0, 0, 0, 0})},
      {u"c", Raw(REG_SZ, {0xe9, 0, 0, 0})},
      {u"d", Raw(256, {0x41, 0x42})},
      {u"e", Raw(REG_EXPAND_SZ, {})},
      {u"s", SzValue(u"\u00e9t\u00e9")}}},
    {"version 5: every byte kept, zero units inside and at the end included",
     E5("\"z\"=hex(1):00,00,00,00,00,00,00,00\r\n"
        "\"t\"=hex(1):61,00,62,00,63,00,00,00,64,00,65,00,66,00,00,00\r\n\"e\"=hex(1):\r\n"),
     {{u"z", Raw(REG_SZ, std::vector<BYTE>(8, 0))},
      {u"t", Raw(REG_SZ, {0x61, 0, 0x62, 0, 0x63, 0, 0, 0, 0x64, 0, 0x65, 0, 0x66, 0, 0, 0})},
      {u"e", Raw(REG_SZ, {})}}},
    {"the version 5 header decides in an 8-bit file", E5("\"a\"=hex(2):41,00\r\n"),
     {{u"a", Raw(REG_EXPAND_SZ, {0x41, 0, 0, 0})}}},
    {"version 5 in UTF-16: \\u4e2d kept", V5(u"\"a\"=\"\u4e2d\"\r\n\"b\"=hex(100):41,42\r\n"),
     {{u"a", SzValue(u"\u4e2d")}, {u"b", Raw(256, {0x41, 0x42})}}},
};
// For types 1, 2 and 7 a half unit is first completed with a zero byte, then a zero unit is added
// if the last unit is not zero: 41 00 42 becomes 41 00 42 00 00 00. A list that already ends in a
// zero unit gets no second one, even for type 7, and an empty list stays empty. Under REGEDIT4
// each byte is widened first, so 41 42 gives the same six bytes. Type 256 is stored as written.
INSTANTIATE_TEST_SUITE_P(Terminators, DesktopReading, ::testing::ValuesIn(kTerminators));

// Lines take effect in file order: the last valid one wins, and an invalid
// one changes nothing.
const ReadingCase kOrder[] = {
    {"the last valid line wins; an invalid one changes nothing",
     R4("\"Old\"=\"one\"\r\n\"Old\"=dword:2\r\n\"Old\"=dword:zz\r\n"), {{u"Old", DwordValue(2)}},
     {6}},
    {"a key created stays though its values are invalid",
     R4("[HKEY_CURRENT_USER\\Software\\Example\\New]\r\n\"a\"=bad\r\n"), {}, {5}, false,
     {u"\\Software\\Example\\New"}},
};
INSTANTIATE_TEST_SUITE_P(Order, DesktopReading, ::testing::ValuesIn(kOrder));

// A separate fixture name, since these tests set the strict option themselves and do not take
// their cases from the tables.
class DesktopStrict : public RegistryTest {};

// Strict: the first skipped line refuses the file whole, naming it.
TEST_F(DesktopStrict, TheFirstSkippedLineRefusesTheWholeFile) {
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {R4("[-HKEY_CURRENT_USER\\Software\\Other]\r\n\"a\"=\"1\"\r\n"),
       "line 5: a value line below a [-key] line is ignored"},
      {R4("\"a\"=\"1\"\r\n\"b\"=hex:1ff\r\n"), "line 5: a byte has more than two hexadecimal digits"},
      {R4("\"a\"=hex:01,\\\r\n\"b\"=\"1\"\r\n"),
       "line 5: the line does not continue the byte list begun in line 4 (bytes are written as "
       "two hexadecimal digits each); that value is skipped with it"},
      {"REGEDIT5\r\n",
       "line 1: a REGEDIT header other than REGEDIT4 announces an older file format, which is "
       "not read: nothing in the file is applied"},
      {R4("\"a\"=\"1\"#x\r\n"), "line 4: unexpected text after the value (only a ; comment may follow)"},
      {"REGEDIT4\r\n[HKEY_CURRENT_USERX]\r\n", "line 2: the key must begin with HKEY_CLASSES_ROOT, "
       "HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or HKEY_USERS (or HKCR, HKCU, HKLM, HKU)"},
      {"regedit4\r\n", "line 1: the header must be REGEDIT4 or Windows Registry Editor Version 5.00"},
  };
  for (const auto& c : cases) {
    OpenTestRegistry({{u"HKEY_CURRENT_USER\\Software\\Other", u"Kept", REG_DWORD, nullptr, 7}});
    DesktopReadOptions strict;
    strict.strict = true;
    bool told = false;
    // Strict reading reports its one fault through the message. The callback belongs to lines that
    // were skipped while the rest was applied, so it must stay silent here.
    strict.onSkipped = [&told](long, const std::string&) { told = true; };
    const DesktopFileResult result = ApplyDesktopRegistryText(c.file, strict);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.storeFailed);
    EXPECT_EQ(result.message, c.message);
    EXPECT_FALSE(told);
    // In the first case a deletion of this key stands before the line at fault, so the value would
    // be gone if lines were applied as they were read.
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Software\\Other", u"Kept"), DwordValue(7));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"\\Software\\Example"));
  }
}

TEST_F(DesktopStrict, AFileWithoutFaultsIsAppliedWhole) {
  OpenTestRegistry();
  DesktopReadOptions strict;
  strict.strict = true;
  // An empty line inside a continuation, a comment, and the deletion of a value that does not
  // exist are not faults. Strict reading must accept them just as the ordinary reading does.
  const DesktopFileResult result =
      ApplyDesktopRegistryText(R4("; note\r\n\"a\"=hex:01,\\\r\n\r\n  02\r\n\"b\"=-\r\n"), strict);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.skipped, 0u);
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Software\\Example", u"a"), Raw(REG_BINARY, {1, 2}));
}

// The reasons given are the ones a person can act on.
TEST(DesktopSkipReasons, NameWhatIsWrong) {
  // A plain TEST has no fixture, so the registry is opened here and closed by hand at the end.
  OpenTestRegistry();
  std::vector<std::string> reasons;
  DesktopReadOptions options;
  options.onSkipped = [&reasons](long line, const std::string& why) {
    reasons.push_back(std::to_string(line) + ": " + why);
  };
  ASSERT_TRUE(ApplyDesktopRegistryText(
                  "REGEDIT4\r\n\"x\"=\"1\"\r\n[-HKEY_USERS\\A]\r\n\"y\"=\"1\"\r\n[HKEY_USERS\\A]\r\n"
                  "\"z\"=dword:123456789\r\n\"w\"=\"a\\n\"\r\nnothing\r\n\"v\"=hex:01,\\\r\n#\r\n",
                  options)
                  .ok);
  EXPECT_EQ(reasons, (std::vector<std::string>{
                         "2: a value line stands before the first [key] line",
                         "4: a value line below a [-key] line is ignored",
                         "6: a hexadecimal number has too many digits",
                         "7: only \\\\ and \\\" may follow a backslash inside quotes",
                         "8: the line is no [key] line, value line or comment",
                         "10: a # line inside the byte list begun in line 9 cancels that value",
                     }));
  RegistryStoreClose();
}

TEST(DesktopSkipReasons, InvalidDigitsAreNotCalledMissing) {
  OpenTestRegistry();
  std::vector<std::string> reasons;
  DesktopReadOptions options;
  options.onSkipped = [&reasons](long line, const std::string& why) {
    reasons.push_back(std::to_string(line) + ": " + why);
  };
  // "b" has nothing after the colon and "c" has just a blank and a comment, so both lack a number.
  // "a" and the type in hex(zz) do have characters there, and a person would look in vain for a
  // gap if they were told that the number is missing.
  ASSERT_TRUE(ApplyDesktopRegistryText("REGEDIT4\r\n[HKEY_USERS\\A]\r\n\"a\"=dword:xyz\r\n"
                                       "\"b\"=dword:\r\n\"c\"=dword: ;x\r\n\"d\"=hex(zz):01\r\n",
                                       options)
                  .ok);
  EXPECT_EQ(reasons,
            (std::vector<std::string>{
                "3: a hexadecimal number holds a character that is no hexadecimal digit",
                "4: a hexadecimal number is missing",
                "5: a hexadecimal number is missing",
                "6: a hexadecimal number holds a character that is no hexadecimal digit",
            }));
  RegistryStoreClose();
}

// A line longer than any line a registry file needs is skipped and not held
// whole; the lines around it are read.
TEST(DesktopLongLines, ALineOverTheLimitIsSkipped) {
  OpenTestRegistry();
  std::string file = "REGEDIT4\r\n[HKEY_USERS\\A]\r\n\"before\"=dword:1\r\n\"long\"=\"";
  // The name, equals sign and opening quote already stand on this line, so a run of the full limit
  // takes it past the limit. The line would be valid otherwise, which leaves its length as the
  // sole reason to skip it.
  file.append(kMaxDesktopLineUnits, 'x');
  file += "\"\r\n\"after\"=dword:2\r\n\"list\"=hex:01,\\\r\n  ";
  file.append(kMaxDesktopLineUnits, '0');
  file += "\r\n\"last\"=dword:3\r\n";
  std::vector<std::string> reasons;
  DesktopReadOptions options;
  options.onSkipped = [&reasons](long line, const std::string& why) {
    reasons.push_back(std::to_string(line) + ": " + why);
  };
  ASSERT_TRUE(ApplyDesktopRegistryText(file, options).ok);
  EXPECT_EQ(reasons, (std::vector<std::string>{
                         "4: the line is longer than any line a registry file needs",
                         "7: the line does not continue the byte list begun in line 6 (the line "
                         "is longer than any line a registry file needs); that value is skipped "
                         "with it",
                     }));
  EXPECT_EQ(ReadValue(HKEY_USERS, u"\\A", u"before"), DwordValue(1));
  EXPECT_EQ(ReadValue(HKEY_USERS, u"\\A", u"long"), std::nullopt);
  EXPECT_EQ(ReadValue(HKEY_USERS, u"\\A", u"after"), DwordValue(2));
  // The byte 01 was read correctly before the long line came, but a list that is cut off by a bad
  // line is dropped whole and not stored in part.
  EXPECT_EQ(ReadValue(HKEY_USERS, u"\\A", u"list"), std::nullopt);
  EXPECT_EQ(ReadValue(HKEY_USERS, u"\\A", u"last"), DwordValue(3));
  RegistryStoreClose();
}

// The longest line the writer makes is read back: a name and a text of the
// longest lengths, each made of characters that are written escaped.
TEST(DesktopLongLines, TheWritersLongestLineIsRead) {
  OpenTestRegistry();
  // A quote in a name is written as \", so this name takes twice its length in the file.
  const std::u16string name(kMaxValueNameUnits, u'"');
  std::vector<BYTE> data(kMaxValueDataBytes, 0);
  // Puts a backslash in the low byte of each unit and leaves the high byte zero. Stopping at i + 2
  // < size keeps the last unit zero as the terminator: with 6 bytes, positions 0 and 2 are set and
  // 4 and 5 stay zero. Without it, the text read back would be longer by a terminator and the
  // comparison would fail.
  for (std::size_t i = 0; i + 2 < data.size(); i += 2) data[i] = '\\';
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_USERS, u"\\A", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            0);
  // The size is given in bytes and includes the terminator, so the value is exactly as large as
  // the limit allows. Each backslash is doubled in the file, which makes the line as long as
  // quoted text can get.
  ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, REG_SZ, data.data(),
                           static_cast<DWORD>(data.size())),
            0);
  RegCloseKey(key);
  std::string written;
  ASSERT_TRUE(WriteDesktopRegistryText({{HKEY_USERS, u"\\A"}}, &written).ok);
  // The key is deleted so that the value found afterwards can only come from the file.
  ASSERT_EQ(RegDeleteKeyW(HKEY_USERS, u"\\A"), 0);
  const DesktopFileResult read = ApplyDesktopRegistryText(written);
  ASSERT_TRUE(read.ok) << read.message;
  // An ok result is not enough, as an overlong line is skipped without failing the file. The count
  // must be zero to show that the reader's limit leaves room for this line.
  EXPECT_EQ(read.skipped, 0u);
  EXPECT_EQ(ReadValue(HKEY_USERS, u"\\A", name), (StoredValue{REG_SZ, data}));
  RegistryStoreClose();
}

}  // namespace
