// File > Import with a desktop registry file: recognised by its lines,
// applied but for the lines it skips, which the message names; a file
// whose header is refused changes nothing. And what Import refuses before
// reading: the registry's own files and files that are not regular.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "tests/regfile/engine/regfile_test_support.h"
#include "tests/support/app_fixture.h"
#include "tests/support/registry_fixture.h"

namespace {

using scripted::ModalKind;
using scripted::ModalWindow;

// Encodes text as a version 5 desktop file saved in UTF-16: the FF FE byte order mark, then two
// bytes per code unit. A character outside the basic plane arrives as two surrogate units and
// needs no special handling.
std::string Version5(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    // Low byte first, to match the mark: U+4E2D is written as 2D 4E. Swapping these two pushes
    // would contradict the FF FE at the front.
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// Each test follows the same order: write the file, queue the file dialog's answer and then the
// message box's, and only then run Import, since both windows come up while the command runs. The
// modal log then holds two entries, the file dialog at 0 and the message at 1.
class DesktopImportCommand : public AppFixture {
 protected:
  // File() gives the narrow path for creating files, Name() the UTF-16 path that the file dialog
  // returns for the same entry.
  ScratchFolder folder_;
};

TEST_F(DesktopImportCommand, ImportReadsADesktopFile) {
  // Old must exist beforehand, or its absence at the end would prove nothing about the [-...]
  // line.
  Seed({{u"HKEY_CURRENT_USER\\Old", u"v", REG_SZ, u"x", 0}});
  StartApp();
  WriteFileBytes(folder_.File("desktop.reg"),
                 Version5(u"Windows Registry Editor Version 5.00\r\n\r\n"
                          u"[-HKEY_CURRENT_USER\\Old]\r\n"
                          u"[HKEY_CURRENT_USER\\Desk \u4e2d]\r\n"
                          u"@=\"caf\u00e9 \u4e2d\"\r\n"
                          u"\"Path\"=hex(2):25,00,41,00,25,00,00,00\r\n"));
  scripted::QueueFileDialogAnswer(folder_.Name(u"desktop.reg"));
  scripted::QueueMessageBoxAnswer(IDOK);
  // Goes through the menu, so it also checks that the Import item can be chosen; SendCommand in
  // later tests skips that check.
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_IMPORT));
  const std::vector<ModalWindow> log = scripted::TakeModalLog();
  // Fatal on purpose: log[1] is read below and would be out of range if no message had appeared.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].kind, ModalKind::OpenFile);
  // What was done, in a few words.
  EXPECT_EQ(log[1].caption, u"Registry import");
  // The deleted key counts as well: [-...\Old] and [...\Desk] make 2 keys, @ and "Path" make 2
  // values.
  EXPECT_EQ(log[1].text, u"Imported 2 keys and 2 values from desktop.reg.");
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"\\Old"));
  // The empty name is the key's default value, which the file writes as @.
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Desk \u4e2d", u""), SzValue(u"caf\u00e9 \u4e2d"));
  // hex(2) is REG_EXPAND_SZ, and its bytes are UTF-16 units: 25 00, 41 00, 25 00 spell %A%, and 00
  // 00 ends the string.
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Desk \u4e2d", u"Path"),
            (StoredValue{REG_EXPAND_SZ, TextBytes(u"%A%")}));
  EXPECT_FALSE(scripted::IsWaitCursorShown());
}

// The tree follows the import at once and keeps the user's place: a key
// the file deleted leaves the nearest key above it selected.
TEST_F(DesktopImportCommand, TheTreeShowsWhatTheFileChangedWhereTheUserWas) {
  // Stays is not mentioned in the file, so it must still be listed after the tree is read again.
  Seed({{u"HKEY_CURRENT_USER\\Old", u"v", REG_SZ, u"x", 0},
        {u"HKEY_CURRENT_USER\\Stays", nullptr, REG_NONE, nullptr, 0}});
  StartApp();
  // Puts the selection on the very key the file deletes, which forces the import to find another
  // one.
  SelectKey(u"HKEY_CURRENT_USER\\Old");
  WriteFileBytes(folder_.File("desktop.reg"),
                 Version5(u"Windows Registry Editor Version 5.00\r\n\r\n"
                          u"[-HKEY_CURRENT_USER\\Old]\r\n"
                          u"[HKEY_CURRENT_USER\\New]\r\n"
                          u"\"a\"=\"b\"\r\n"));
  scripted::QueueFileDialogAnswer(folder_.Name(u"desktop.reg"));
  scripted::QueueMessageBoxAnswer(IDOK);
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_IMPORT));
  scripted::TakeModalLog();

  // Looked up after the import, so the test does not rely on an item handle from before it.
  HTREEITEM user = FindChildItem(Tree(), nullptr, u"HKEY_CURRENT_USER");
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(scripted::IsTreeItemExpanded(Tree(), user));
  // Comparing the whole list also shows that Old is gone. New comes first although it was created
  // after Stays.
  EXPECT_EQ(ChildTexts(user), (std::vector<std::u16string>{u"New", u"Stays"}));
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(Tree(), TVM_GETNEXTITEM, TVGN_CARET, 0)),
            user);
}

TEST_F(DesktopImportCommand, SkippedLinesAreNamedAndTheRestIsImported) {
  Seed({{u"HKEY_CURRENT_USER\\Old", u"v", REG_SZ, u"x", 0}});
  StartApp();
  WriteFileBytes(folder_.File("bad.reg"),
                 "REGEDIT4\r\n\r\n[-HKEY_CURRENT_USER\\Old]\r\n[HKEY_CURRENT_USER\\New]\r\n"
                 "\"n\"=dword:12345678\r\n\"b\"=hex:1\r\nstray\r\n");
  scripted::QueueFileDialogAnswer(folder_.Name(u"bad.reg"));
  scripted::QueueMessageBoxAnswer(IDOK);
  SendCommand(IDC_IMPORT);
  const std::vector<ModalWindow> log = scripted::TakeModalLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].kind, ModalKind::MessageBox);
  EXPECT_EQ(log[1].caption, u"Registry import");
  EXPECT_EQ(log[1].text,
            u"The file was imported, but 2 lines were skipped:\n"
            u"line 6: bytes are written as two hexadecimal digits each\n"
            u"line 7: the line is no [key] line, value line or comment");
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"\\Old"));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\New", u"n"), DwordValue(0x12345678));
  // A skipped value line leaves no value at all, not an empty or partly filled one.
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\New", u"b"), std::nullopt);
}

TEST_F(DesktopImportCommand, ManySkippedLinesAreCounted) {
  StartApp();
  std::string file = "REGEDIT4\r\n";
  for (int i = 0; i < 25; ++i) file += "stray\r\n";
  WriteFileBytes(folder_.File("many.reg"), file);
  scripted::QueueFileDialogAnswer(folder_.Name(u"many.reg"));
  scripted::QueueMessageBoxAnswer(IDOK);
  SendCommand(IDC_IMPORT);
  const std::vector<ModalWindow> log = scripted::TakeModalLog();
  ASSERT_EQ(log.size(), 2u);
  std::u16string expected = u"The file was imported, but 25 lines were skipped:";
  for (int line = 2; line <= 21; ++line) {
    const std::string number = std::to_string(line);
    // Widens the number one char at a time, which works because decimal digits are ASCII.
    expected += u"\nline " + std::u16string(number.begin(), number.end()) +
                u": the line is no [key] line, value line or comment";
  }
  expected += u"\nand 5 more.";
  EXPECT_EQ(log[1].text, expected);
}

TEST_F(DesktopImportCommand, AFileWithARefusedHeaderChangesNothing) {
  Seed({{u"HKEY_CURRENT_USER\\Old", u"v", REG_SZ, u"x", 0}});
  StartApp();
  // The second line is a valid deletion, so Old surviving shows that the header is judged before
  // any line is applied.
  WriteFileBytes(folder_.File("bad.reg"),
                 "Windows Registry Editor Version 6.00\r\n[-HKEY_CURRENT_USER\\Old]\r\n");
  scripted::QueueFileDialogAnswer(folder_.Name(u"bad.reg"));
  scripted::QueueMessageBoxAnswer(IDOK);
  SendCommand(IDC_IMPORT);
  const std::vector<ModalWindow> log = scripted::TakeModalLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].caption, u"Registry import");
  EXPECT_EQ(log[1].text,
            u"The file was not imported; the registry is unchanged. line 1: the header must be "
            u"REGEDIT4 or Windows Registry Editor Version 5.00");
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Old", u"v"), SzValue(u"x"));
}

// The most common hand-written file: 8-bit, the version 5 header, desktop
// value lines.
TEST_F(DesktopImportCommand, AnEightBitVersion5FileIsReadAsADesktopFile) {
  StartApp();
  // No byte order mark here. The same header can also open files with values written as "A" =
  // REG_SZ: a, so the header alone does not settle the format; the value lines do.
  WriteFileBytes(folder_.File("hand.reg"),
                 "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Hand]\r\n"
                 "\"Name\"=\"text\"\r\n\"N\"=dword:0000002a\r\n\"B\"=hex:01,02\r\n");
  scripted::QueueFileDialogAnswer(folder_.Name(u"hand.reg"));
  scripted::QueueMessageBoxAnswer(IDOK);
  SendCommand(IDC_IMPORT);
  const std::vector<ModalWindow> log = scripted::TakeModalLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].text, u"Imported 1 key and 3 values from hand.reg.");
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Hand", u"Name"), SzValue(u"text"));
  // dword data is hexadecimal: 2a is 42.
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Hand", u"N"), DwordValue(42));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Hand", u"B"),
            (StoredValue{REG_BINARY, {1, 2}}));
}

// A FIFO without a writer would hold the editor: Import takes only regular
// files, in both formats, and says so at once.
TEST_F(DesktopImportCommand, AFifoIsRefusedWithoutWaitingForAWriter) {
  StartApp();
  const std::string fifo = folder_.File("pipe.reg");
  // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
  // here does. If Import opened it that way, this test would hang instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  scripted::QueueFileDialogAnswer(folder_.Name(u"pipe.reg"));
  scripted::QueueMessageBoxAnswer(IDOK);
  SendCommand(IDC_IMPORT);
  const std::vector<ModalWindow> log = scripted::TakeModalLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].caption, u"Registry import");
  // This refusal gives the full path, while the success message gives just the file name.
  EXPECT_EQ(log[1].text, u"The file " + folder_.Name(u"pipe.reg") +
                             u" is not a regular file (a folder, a pipe or a device) and cannot "
                             u"be imported.");
}

// The registry's database and journals are refused before they are opened.
TEST_F(DesktopImportCommand, TheRegistrysOwnFilesAreRefused) {
  // Opened before seeding, so that Old is stored in the same file Import is then asked to read.
  const StoreOpenResult opened = RegistryStoreOpen(folder_.File("registry.db"), nullptr, 0);
  ASSERT_EQ(opened.status, StoreOpenStatus::Ok) << opened.message;
  Seed({{u"HKEY_CURRENT_USER\\Old", u"v", REG_SZ, u"x", 0}});
  StartApp();
  // The link has another name and a .reg ending, so comparing names would not catch it; Import has
  // to recognise the file it leads to.
  std::filesystem::create_symlink(folder_.File("registry.db"), folder_.File("link.reg"));
  for (const std::u16string name : {u"registry.db", u"link.reg"}) {
    scripted::QueueFileDialogAnswer(folder_.Name(name));
    scripted::QueueMessageBoxAnswer(IDOK);
    SendCommand(IDC_IMPORT);
    // Taking the log in each round empties it, so the count of 2 holds for the second file too.
    const std::vector<ModalWindow> log = scripted::TakeModalLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].caption, u"Registry import");
    EXPECT_EQ(log[1].text, u"This file belongs to the registry being edited. Choose another file.");
  }
  // Read through the open store, to show that it still works and kept its data after both
  // refusals.
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Old", u"v"), SzValue(u"x"));
}

}  // namespace
