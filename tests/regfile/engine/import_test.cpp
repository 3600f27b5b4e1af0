// Reading registry text files back into the registry.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "regfile/engine/reg_import.h"
#include "regfile/engine/reg_text_reader.h"
#include "tests/regfile/engine/regfile_test_support.h"
#include "tests/support/registry_fixture.h"

namespace {

// Feeds registry text to the reader, then checks what the store holds and how the reader counted
// its work. A table covers the line forms against an empty registry; the tests after it cover what
// depends on history, such as values already present, repeated names and a file read twice. The
// rule that runs through them is that an existing string or number is kept while a byte list is
// replaced, so the import tests begin from a newly opened registry. The last tests call the steps
// beneath the text reader directly.
class Import : public RegistryTest {};

// A string value as the reader stores it: the text, its terminator(s), and
// zeros up to 256 bytes.
StoredValue Stored(std::u16string_view text, DWORD type = REG_SZ) {
  // The 256 counts bytes, terminators included: "a" takes 2 bytes and its terminator 2, so 252
  // zeros follow, while 300 units take 602 bytes and get none. A multi-string gets its second
  // terminator before the padding.
  std::vector<BYTE> bytes = TextBytes(text);
  if (type == REG_MULTI_SZ) bytes.insert(bytes.end(), {0, 0});
  if (bytes.size() < 256) bytes.resize(256, 0);
  return {type, bytes};
}

StoredValue Bytes(std::vector<BYTE> bytes, DWORD type = REG_BINARY) { return {type, bytes}; }

// What the registry must hold after an import. Absence can be expected too, to show that a skipped
// line left nothing behind.
struct Expect {
  HKEY root;
  std::u16string path;
  std::u16string name;
  std::optional<StoredValue> value;  // nullopt: absent
};

// One file text and its result. A row that leaves out skipped still asserts that the reader
// counted no skipped line.
struct ReadCase {
  const char* what;
  std::string text;
  std::vector<Expect> expect;
  long skipped = 0;
};
// Failures and the test list name a case by what it shows.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.what; }

class ImportCases : public RegistryTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ImportCases, ReadsIntoAnEmptyRegistry) {
  const ReadCase& c = GetParam();
  // The registry has to be empty: a value left from another row would be kept by the import and
  // hide what this row's text gives.
  OpenTestRegistry({});
  const ImportOutcome outcome = ImportText(c.text);
  EXPECT_EQ(outcome.status, ImportStatus::Ok) << c.what;
  EXPECT_EQ(outcome.skipped, c.skipped) << c.what;
  for (const Expect& e : c.expect) {
    EXPECT_EQ(ReadValue(e.root, e.path, e.name), e.value)
        << c.what << ": " << Utf8(e.path) << " " << Utf8(e.name);
  }
}

std::vector<BYTE> Counting(int n) {
  std::vector<BYTE> bytes;
  for (int i = 0; i < n; ++i) bytes.push_back(static_cast<BYTE>(i));
  return bytes;
}

// Paths has only its first string, because the exported text holds no more. Pattern's 30 bytes
// come back as one value although a line of the text takes 25.
const std::vector<Expect> kWorkedValues = {
    {HKEY_CURRENT_USER, u"\\Software\\Sample", u"Greeting", Stored(u"Hello, world")},
    {HKEY_CURRENT_USER, u"\\Software\\Sample", u"Paths", Stored(u"first", REG_MULTI_SZ)},
    {HKEY_CURRENT_USER, u"\\Software\\Sample", u"Count", DwordValue(42)},
    {HKEY_CURRENT_USER, u"\\Software\\Sample", u"Pattern", Bytes(Counting(30))},
    {HKEY_CURRENT_USER, u"\\Software\\Sample\\Inner", u"Level", DwordValue(1)},
};

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

const char kHkcu[] = "[HKEY_CURRENT_USER\\K]\n";

// An unknown root gives 2 skipped lines, the section and its value, while "Error" and "[]" lines
// count nothing. A name ends at the quote before the equals sign, not at the first quote, so "say
// "hi"" is read as say "hi". Continuation lines needn't have the writer's indentation: 3 spaces do
// as well as 17. REG_TYPE_0 without bytes creates a value of length 0, which is not the same as an
// absent one. Byte e9 is read as the unit U+00E9.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportCases,
    ::testing::Values(
        ReadCase{"the worked example", kWorkedExample, kWorkedValues},
        ReadCase{"no header line", kWorkedExample.substr(kWorkedExample.find('\n') + 1),
                 kWorkedValues},
        ReadCase{"carriage returns before the line feeds", WithCrLf(kWorkedExample), kWorkedValues},
        ReadCase{"no final line feed",
                 std::string(kHkcu) + "\"A\" = REG_SZ: a\n\"Last\" = REG_DWORD: 0000000f",
                 {{HKEY_CURRENT_USER, u"\\K", u"A", Stored(u"a")},
                  {HKEY_CURRENT_USER, u"\\K", u"Last", DwordValue(15)}}},
        ReadCase{"a \"[\" inside a value is data",
                 std::string(kHkcu) + "\"P\" = REG_SZ: C:\\[Programs]\n\"Q\" = REG_SZ: [::1]\n"
                                      "\"R\" = REG_SZ: after\n",
                 {{HKEY_CURRENT_USER, u"\\K", u"P", Stored(u"C:\\[Programs]")},
                  {HKEY_CURRENT_USER, u"\\K", u"Q", Stored(u"[::1]")},
                  {HKEY_CURRENT_USER, u"\\K", u"R", Stored(u"after")}}},
        ReadCase{"a \"[\" at a line start ends the value and begins a section",
                 std::string(kHkcu) + "\"P\" = REG_SZ: abc\n[HKEY_USERS\\Other]\n\"Q\" = REG_SZ: q\n",
                 {{HKEY_CURRENT_USER, u"\\K", u"P", Stored(u"abc")},
                  {HKEY_USERS, u"\\Other", u"Q", Stored(u"q")},
                  {HKEY_CURRENT_USER, u"\\K", u"Q", std::nullopt}}},
        ReadCase{"a colon inside REG_SZ data stays",
                 std::string(kHkcu) + "\"C\" = REG_SZ: a:b\n",
                 {{HKEY_CURRENT_USER, u"\\K", u"C", Stored(u"a:b")}}},
        ReadCase{"double quotes and equals signs inside names",
                 std::string(kHkcu) + "\"say \"hi\"\" = REG_SZ: x\n\"a=b\" = REG_DWORD: 00000002\n\n",
                 {{HKEY_CURRENT_USER, u"\\K", u"say \"hi\"", Stored(u"x")},
                  {HKEY_CURRENT_USER, u"\\K", u"a=b", DwordValue(2)}}},
        ReadCase{"the unnamed value and the values after it",
                 std::string(kHkcu) + "@ = REG_SZ: default\n\"After\" = REG_SZ: a\n",
                 {{HKEY_CURRENT_USER, u"\\K", u"", Stored(u"default")},
                  {HKEY_CURRENT_USER, u"\\K", u"After", Stored(u"a")}}},
        ReadCase{"\"Error\" lines are skipped",
                 "[HKEY_USERS\\A]\n\"V\" = REG_SZ: 1\n\nError\n\n[HKEY_USERS\\A\\B]\n"
                 "\"W\" = REG_SZ: 2\n",
                 {{HKEY_USERS, u"\\A", u"V", Stored(u"1")},
                  {HKEY_USERS, u"\\A\\B", u"W", Stored(u"2")}}},
        ReadCase{"an unknown root is skipped with its values",
                 "[HKEY_NOWHERE\\X]\n\"V\" = REG_SZ: 1\n[HKEY_USERS\\Y]\n\"W\" = REG_SZ: 2\n",
                 {{HKEY_USERS, u"\\Y", u"W", Stored(u"2")},
                  {HKEY_USERS, u"\\X", u"V", std::nullopt}},
                 2},
        ReadCase{"an unknown type is skipped",
                 std::string(kHkcu) + "\"T\" = REG_QWORD: 1\n\"U\" = REG_SZ: u\n",
                 {{HKEY_CURRENT_USER, u"\\K", u"T", std::nullopt},
                  {HKEY_CURRENT_USER, u"\\K", u"U", Stored(u"u")}},
                 1},
        ReadCase{"REG_EXPAND_SZ and REG_TYPE_<n>",
                 std::string(kHkcu) + "\"E\" = REG_EXPAND_SZ: %HOME%\n"
                                      "\"Q\" = REG_TYPE_11: 01,02,\\\n   03\n\n\"N\" = REG_TYPE_0: \n\n",
                 {{HKEY_CURRENT_USER, u"\\K", u"E", Stored(u"%HOME%", REG_EXPAND_SZ)},
                  {HKEY_CURRENT_USER, u"\\K", u"Q", Bytes({1, 2, 3}, 11)},
                  {HKEY_CURRENT_USER, u"\\K", u"N", Bytes({}, REG_NONE)}}},
        ReadCase{"an unnamed byte list continued with 17 spaces",
                 std::string(kHkcu) + "@ = REG_BINARY: " + "00,01,02,03,04,05,06,07,08,09,0a,0b,0c,"
                 "0d,0e,0f,10,11,12,13,14,15,16,17,18,\\\n                 19\n\n",
                 {{HKEY_CURRENT_USER, u"\\K", u"", Bytes(Counting(26))}}},
        ReadCase{"\"[]\" keeps the values with the section before",
                 std::string(kHkcu) + "\"A\" = REG_SZ: a\n[]\n\"B\" = REG_SZ: b\n",
                 {{HKEY_CURRENT_USER, u"\\K", u"A", Stored(u"a")},
                  {HKEY_CURRENT_USER, u"\\K", u"B", Stored(u"b")}}},
        ReadCase{"a key name with \"]\" in it",
                 "[HKEY_USERS\\a]b]\n\"V\" = REG_SZ: v\n",
                 {{HKEY_USERS, u"\\a]b", u"V", Stored(u"v")}}},
        ReadCase{"a section that the registry cannot hold is skipped",
                 "[HKEY_USERS\\a\\\\b]\n\"V\" = REG_SZ: v\n[HKEY_USERS\\ok]\n\"W\" = REG_SZ: w\n",
                 {{HKEY_USERS, u"\\ok", u"W", Stored(u"w")}},
                 2},
        ReadCase{"a value line without its equals sign is skipped, the next one read",
                 std::string(kHkcu) + "\"broken REG_SZ: x\n\"Fine\" = REG_SZ: y\n",
                 {{HKEY_CURRENT_USER, u"\\K", u"Fine", Stored(u"y")}},
                 1},
        ReadCase{"characters above 0x7f are read as the units of the same value",
                 std::string(kHkcu) + "\"caf\xe9\" = REG_SZ: \xe9t\xe9\n",
                 {{HKEY_CURRENT_USER, u"\\K", u"caf\u00e9", Stored(u"\u00e9t\u00e9")}}}));

TEST_F(Import, LongTextsAreStoredWhole) {
  OpenTestRegistry({});
  const std::string text(300, 't');
  ASSERT_EQ(ImportText(std::string(kHkcu) + "\"Long\" = REG_SZ: " + text + "\n\"M\" = REG_MULTI_SZ: " +
                       text + "\n")
                .status,
            ImportStatus::Ok);
  // With the terminator, 300 units are 602 bytes, above the 256 up to which texts are padded, so
  // the plain SzValue matches. The multi-string is 2 bytes longer for its second terminator.
  const std::u16string units(300, u't');
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\K", u"Long"), SzValue(units));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\K", u"M"), Stored(units, REG_MULTI_SZ));
}

TEST_F(Import, ExistingStringsAndNumbersAreKeptByteListsReplaced) {
  const std::u16string longOld(600, u'o');  // more than 512 bytes
  OpenTestRegistry({
      {u"HKEY_CURRENT_USER\\K", u"S", REG_SZ, u"old", 0},
      {u"HKEY_CURRENT_USER\\K", u"Long", REG_SZ, longOld.c_str(), 0},
      {u"HKEY_CURRENT_USER\\K", u"D", REG_DWORD, nullptr, 9},
      {u"HKEY_CURRENT_USER\\K", u"B", REG_BINARY, u"0102", 0},
  });
  const ImportOutcome outcome =
      ImportText(std::string(kHkcu) +
                 "\"S\" = REG_SZ: new\n\"Long\" = REG_SZ: new\n\"D\" = REG_DWORD: 00000001\n\n"
                 "\"B\" = REG_BINARY: ff\n\n");
  EXPECT_EQ(outcome.kept, 3);
  EXPECT_EQ(outcome.set, 1);
  // Compared with SzValue, not Stored: the kept value has no padding, which a short text written
  // by the reader would have.
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\K", u"S"), SzValue(u"old"));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\K", u"Long"), SzValue(longOld));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\K", u"D"), DwordValue(9));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\K", u"B"), Bytes({0xff}));
}

TEST_F(Import, ReadingTheSameFileTwiceWritesOnlyTheByteListsAgain) {
  OpenTestRegistry({});
  const ImportOutcome first = ImportText(kWorkedExample);
  EXPECT_EQ(first.set, 5);
  EXPECT_EQ(first.keys, 2);
  const ImportOutcome second = ImportText(kWorkedExample);
  // Of the five values only Pattern is a byte list and is written again; the two strings and the
  // two numbers are kept.
  EXPECT_EQ(second.set, 1);
  EXPECT_EQ(second.kept, 4);
  for (const Expect& e : kWorkedValues) EXPECT_EQ(ReadValue(e.root, e.path, e.name), e.value);
}

// In a key the import has just made, a string set earlier in the same file
// exists too: the first one stays, whatever the letter case of the name
// and however many values came between.
TEST_F(Import, AStringSetEarlierInANewKeyIsKept) {
  struct Case {
    const char* what;
    int between;  // values set between the two of that name
  };
  // The rounds differ in how many values the key holds when the name comes back, so a reader that
  // remembered only the latest few names would fail the second.
  for (const Case c : {Case{"next to each other", 0}, Case{"after many others", 40}}) {
    SCOPED_TRACE(c.what);
    OpenTestRegistry({});
    std::string text = "[HKEY_CURRENT_USER\\New]\n\"Name\" = REG_SZ: first\n";
    for (int i = 0; i < c.between; ++i) {
      text += "\"V" + std::to_string(i) + "\" = REG_DWORD: 00000001\n";
    }
    // Three lines are kept: NAME, b and, in the section opened a second time, name. The type of
    // the arriving line decides, so the number b gives way to the byte list B that is already
    // there.
    text += "\"NAME\" = REG_SZ: second\n\"B\" = REG_BINARY: 01\n\"b\" = REG_DWORD: 00000002\n"
            "\n[HKEY_CURRENT_USER\\New]\n\"name\" = REG_SZ: third\n";
    const ImportOutcome outcome = ImportText(text);
    EXPECT_EQ(outcome.status, ImportStatus::Ok);
    EXPECT_EQ(outcome.kept, 3);
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\New", u"name"), Stored(u"first"));
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\New", u"B"), Bytes({1}));
    // The two extra values are Name and B, so the rounds expect 2 and 42. A second entry that
    // differed only in letter case would raise the count.
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, u"\\New").size(), static_cast<std::size_t>(c.between + 2));
  }
}

TEST_F(Import, InvalidDigitsWarnOnceEachBeforeAnythingIsWritten) {
  OpenTestRegistry({{u"HKEY_CURRENT_USER\\K", u"Kept", REG_DWORD, nullptr, 3}});
  std::vector<std::u16string> warned;
  // Turns false at a warning that comes while New, the last section of the text, doesn't exist
  // yet, and can't turn true again.
  bool keyExistedAtWarning = true;
  const std::string text = std::string(kHkcu) +
                           "\"D\" = REG_DWORD: 12zz\n\n\"Kept\" = REG_DWORD: x\n\n"
                           "\"B\" = REG_BINARY: 01,0g\n\n[HKEY_USERS\\New]\n";
  const ImportOutcome outcome = ImportRegistryText(
      reinterpret_cast<const unsigned char*>(text.data()), text.size(),
      [&](const std::u16string& data) {
        warned.push_back(data);
        keyExistedAtWarning = keyExistedAtWarning && KeyExists(HKEY_USERS, u"\\New");
      });
  // Warnings come in file order and carry the digits without their commas, so 01,0g arrives as
  // 010g.
  EXPECT_EQ(warned, (std::vector<std::u16string>{u"12zz", u"x", u"010g"}));
  EXPECT_FALSE(keyExistedAtWarning);
  EXPECT_EQ(outcome.invalidDigits, 3);
  // Bad digits end in three ways: a new number is stored as 0, an existing one keeps its 3, and a
  // byte list isn't stored at all.
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\K", u"D"), DwordValue(0));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\K", u"Kept"), DwordValue(3));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\K", u"B"), std::nullopt);
  EXPECT_TRUE(KeyExists(HKEY_USERS, u"\\New"));
}

TEST_F(Import, LinesLongerThanTheReaderTakesAreRefusedWhole) {
  OpenTestRegistry({});
  const std::string huge(kMaxLineBytes + 10, 'h');
  const ImportOutcome outcome = ImportText(std::string(kHkcu) + "\"Huge\" = REG_SZ: " + huge +
                                           "\n\"After\" = REG_SZ: a\n[HKEY_USERS\\" + huge +
                                           "]\n\"In\" = REG_SZ: i\n");
  EXPECT_EQ(outcome.status, ImportStatus::Ok);
  // Counted are the Huge line, the overlong section and In, which belongs to that section. No
  // shortened key may appear under HKEY_USERS.
  EXPECT_EQ(outcome.skipped, 3);
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\K", u"Huge"), std::nullopt);
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\K", u"After"), Stored(u"a"));
  EXPECT_TRUE(SubkeyNames(HKEY_USERS, u"").empty());
}

TEST_F(Import, FilesByUnicodeNameAndMissingFiles) {
  OpenTestRegistry({});
  ScratchFolder folder;
  // The file is created by its UTF-8 name and opened by the UTF-16 one: U+00E9 is c3 a9 on disk
  // and U+4E2D is e4 b8 ad.
  WriteFileBytes(folder.File("d\xc3\xa9j\xc3\xa0 \xe4\xb8\xad.reg"), kWorkedExample);
  const std::u16string name = folder.Name(u"d\u00e9j\u00e0 \u4e2d.reg");
  EXPECT_EQ(ImportRegistryFile(name.c_str()).status, ImportStatus::Ok);
  for (const Expect& e : kWorkedValues) EXPECT_EQ(ReadValue(e.root, e.path, e.name), e.value);
  const std::u16string missing = folder.Name(u"missing.reg");
  EXPECT_EQ(ImportRegistryFile(missing.c_str()).status, ImportStatus::CannotOpen);
}

TEST_F(Import, SetImportedValueAndEnsureKeyDirectly) {
  OpenTestRegistry({});
  // These calls take the path without the leading backslash that KeyExists and ReadValue are given
  // here. A is created on the way to B.
  EXPECT_EQ(EnsureKey(u"HKEY_USERS", u"A\\B"), ERROR_SUCCESS);
  EXPECT_TRUE(KeyExists(HKEY_USERS, u"\\A\\B"));
  EXPECT_EQ(EnsureKey(u"HKEY_NOWHERE", u"A"), ERROR_BAD_PATHNAME);
  // Upper case and fewer than eight digits are accepted: 1A is 26.
  EXPECT_EQ(SetImportedValue(u"HKEY_USERS", u"A\\B", u"V", u"REG_DWORD", u"1A"),
            ImportedValueResult::Set);
  EXPECT_EQ(ReadValue(HKEY_USERS, u"\\A\\B", u"V"), DwordValue(26));
  EXPECT_EQ(SetImportedValue(u"HKEY_USERS", u"A\\B", u"V", u"REG_DWORD", u"2"),
            ImportedValueResult::Kept);
  // NotSet stands for a known type whose digits can't be read, Refused for a type name that isn't
  // known.
  EXPECT_EQ(SetImportedValue(u"HKEY_USERS", u"A\\B", u"W", u"REG_BINARY", u"0x"),
            ImportedValueResult::NotSet);
  EXPECT_EQ(SetImportedValue(u"HKEY_USERS", u"A\\B", u"W", u"REG_WHAT", u"1"),
            ImportedValueResult::Refused);
}

struct HexCase {
  const char16_t* text;
  bool ok;
  std::vector<BYTE> bytes;
};

TEST(HexTextToBytes, PairsAndALastSingleDigit) {
  // Digits pair up from the left, so ABC gives ab and then the single c as 0c. The space in "12
  // 34" refuses the whole text, and not even the 12 is returned.
  const HexCase cases[] = {
      {u"", true, {}},
      {u"01ab00", true, {0x01, 0xab, 0x00}},
      {u"ABC", true, {0xab, 0x0c}},
      {u"f", true, {0x0f}},
      {u"12 34", false, {}},
      {u"0g", false, {}},
  };
  for (const HexCase& c : cases) {
    // Starts with a byte in it to show that old content is dropped, also when the text is empty or
    // refused.
    std::vector<BYTE> bytes{9};
    EXPECT_EQ(HexTextToBytes(c.text, &bytes), c.ok) << Utf8(c.text);
    EXPECT_EQ(bytes, c.bytes) << Utf8(c.text);
  }
}

}  // namespace
