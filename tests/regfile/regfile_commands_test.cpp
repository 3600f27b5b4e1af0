// File > Export and File > Import as the user meets them: the confirmation,
// the file dialogs and their Cancel, the wait cursor and the messages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/ui/app_state.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/testing.h"
#include "regfile/engine/desktop_format.h"
#include "regfile/engine/import_source.h"
#include "resources/resource_ids.h"
#include "tests/regfile/engine/regfile_test_support.h"
#include "tests/support/app_fixture.h"
#include "tests/support/registry_fixture.h"

namespace {

using scripted::ModalKind;
using scripted::ModalWindow;

// Runs the menu commands with scripted answers. A test queues its answers in the order in which
// the boxes and choosers will open, sends the command, and then takes the log of the modal windows
// that were shown. The log's length matters as much as its texts: a window too many or too few
// fails the test.
class RegfileCommands : public AppFixture {
 protected:
  // Goes into whichever store is open at the time of the call, so a test that wants its own
  // database must open that first.
  void SeedSample() {
    Seed({
        {u"HKEY_LOCAL_MACHINE\\Software\\Zenvek", u"Name", REG_SZ, u"Hivepad", 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Zenvek\\Inner", u"N", REG_DWORD, nullptr, 3},
        {u"HKEY_USERS\\Default", u"B", REG_BINARY, u"0102", 0},
    });
  }
  // What each modal window was: kind, caption and text.
  static std::vector<std::u16string> Describe(const std::vector<ModalWindow>& log) {
    // Joins the three parts with bars, as in box|Notice|text, so that one string comparison checks
    // them all. A kind other than the three named ones becomes dialog.
    std::vector<std::u16string> lines;
    for (const ModalWindow& m : log) {
      const char16_t* kind = m.kind == ModalKind::MessageBox ? u"box"
                             : m.kind == ModalKind::SaveFile ? u"save"
                             : m.kind == ModalKind::OpenFile ? u"open"
                                                             : u"dialog";
      // Built by appending: GCC 12 warns falsely on chains of operator+.
      std::u16string line = kind;
      line += u'|';
      line += m.caption;
      line += u'|';
      line += m.text;
      lines.push_back(line);
    }
    return lines;
  }
  // Files are written and exported here. Each test has a folder of its own, so Listing() shows
  // exactly what that test left behind.
  ScratchFolder folder_;
};

const std::u16string kConfirm =
    u"box|Confirmation|Press Ok to export the registry selected, Cancel to export entire registry!";
const std::u16string kSave = u"save||Export to Registry File";
const std::u16string kOpen = u"open|Import from Registry File|Import from Registry File";

TEST_F(RegfileCommands, CancelAtTheConfirmationExportsTheWholeRegistry) {
  SeedSample();
  StartApp();
  const std::u16string file = folder_.Name(u"all.reg");
  // Cancel does not stop the export here; it chooses the entire registry, and the file chooser
  // follows.
  scripted::QueueMessageBoxAnswer(IDCANCEL);
  scripted::QueueFileDialogAnswer(file);
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_EXPORT));
  const std::vector<std::u16string> log = Describe(scripted::TakeModalLog());
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], kConfirm);
  EXPECT_EQ(log[1].substr(0, 4), u"save");
  // The expected text is written from the same registry into memory, so this checks that the
  // command chose all the roots and that the file holds every byte.
  EXPECT_EQ(ReadFileBytes(folder_.File("all.reg")), ExportAllText());
  EXPECT_FALSE(scripted::IsWaitCursorShown());
}

TEST_F(RegfileCommands, OkExportsTheSelectedKey) {
  SeedSample();
  StartApp();
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Zenvek");
  const std::u16string file = folder_.Name(u"zenvek.reg");
  scripted::QueueMessageBoxAnswer(IDOK);
  scripted::QueueFileDialogAnswer(file);
  SendCommand(IDC_EXPORT);
  // The text is spelled out here rather than made by the exporter, so it also pins the format: the
  // subkey follows its parent after a blank line, and the number 3 is written as eight hex digits.
  EXPECT_EQ(ReadFileBytes(folder_.File("zenvek.reg")),
            "Windows Registry Editor Version 5.00\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Zenvek]\n"
            "\"Name\" = REG_SZ: Hivepad\n"
            "\n[HKEY_LOCAL_MACHINE\\Software\\Zenvek\\Inner]\n"
            "\"N\" = REG_DWORD: 00000003\n\n");
  scripted::TakeModalLog();
}

TEST_F(RegfileCommands, OkWithoutSelectionAsksForOne) {
  StartApp();
  // The first answer is for the confirmation and the second for the notice. The log must hold just
  // these two boxes, so no file chooser may open without a selection.
  scripted::QueueMessageBoxAnswer(IDOK);
  scripted::QueueMessageBoxAnswer(IDOK);
  SendCommand(IDC_EXPORT);
  EXPECT_EQ(Describe(scripted::TakeModalLog()),
            (std::vector<std::u16string>{
                kConfirm, u"box|Notice|Please select the registry you want to export!"}));
  EXPECT_TRUE(folder_.Listing().empty());
}

TEST_F(RegfileCommands, CancelledFileDialogsDoNothing) {
  SeedSample();
  StartApp();
  SelectKey(u"HKEY_USERS\\Default");
  // Both ways through the confirmation are tried, the selected key and the entire registry. Each
  // has to reach the chooser and end there without a message.
  for (const int answer : {IDOK, IDCANCEL}) {
    scripted::QueueMessageBoxAnswer(answer);
    // An empty name stands for a chooser closed with Cancel.
    scripted::QueueFileDialogAnswer(u"");
    SendCommand(IDC_EXPORT);
    const std::vector<std::u16string> log = Describe(scripted::TakeModalLog());
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].substr(0, 4), u"save");
  }
  scripted::QueueFileDialogAnswer(u"");
  SendCommand(IDC_IMPORT);
  const std::vector<std::u16string> log = Describe(scripted::TakeModalLog());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].substr(0, 4), u"open");
  EXPECT_TRUE(folder_.Listing().empty());
  EXPECT_EQ(SubkeyNames(HKEY_USERS, u"\\Default"), std::vector<std::u16string>{});
}

TEST_F(RegfileCommands, ExportThatCannotCreateItsFileSaysSo) {
  StartApp();
  scripted::QueueMessageBoxAnswer(IDCANCEL);
  // The folder in this name does not exist, so the file cannot be created. The answer queued after
  // it closes the error message, which is the third window after the confirmation and the chooser.
  scripted::QueueFileDialogAnswer(folder_.Name(u"no such folder/x.reg"));
  scripted::QueueMessageBoxAnswer(IDOK);
  SendCommand(IDC_EXPORT);
  const std::vector<ModalWindow> log = scripted::TakeModalLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(Describe({log[2]})[0], u"box|Registry export|Error while creating the file");
  EXPECT_EQ(log[2].owner, nullptr);
}

// A write that fails on the way names its cause.
TEST_F(RegfileCommands, ExportOntoAFullDiskNamesTheCause) {
  // On Linux this device can be opened for writing, but each write to it fails with ENOSPC. That
  // gets the export past creating its file and into the failure during writing.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  StartApp();
  scripted::QueueMessageBoxAnswer(IDCANCEL);
  scripted::QueueFileDialogAnswer(u"/dev/full");
  scripted::QueueMessageBoxAnswer(IDOK);
  SendCommand(IDC_EXPORT);
  const std::vector<ModalWindow> log = scripted::TakeModalLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(Describe({log[2]})[0],
            u"box|Registry export|The file could not be written completely (the disk is full). "
            u"Any file of that name is unchanged.");
}

// The registry's own files are refused with a message of their own; the
// registry stays the same file, and no file appears beside it.
TEST_F(RegfileCommands, ExportRefusesTheRegistrysOwnFiles) {
  // The fixture's store has to be closed before one in a file can take its place. Seeding comes
  // after the opening, so that the sample lands in the file, and the program starts last, on that
  // store.
  RegistryStoreClose();
  const std::string database = folder_.File("registry.db");
  ASSERT_EQ(RegistryStoreOpen(database, nullptr, 0).status, StoreOpenStatus::Ok);
  SeedSample();
  StartApp();
  ASSERT_EQ(::symlink(database.c_str(), folder_.File("link.reg").c_str()), 0);
  // The inode tells a file that was left alone from one that was replaced by another of the same
  // name, which a check by path could not.
  struct stat before {};
  ASSERT_EQ(::stat(database.c_str(), &before), 0);
  // Taken after the link is made, so the comparison at the end allows for the link but for no new
  // file, not even a temporary one.
  const std::vector<std::string> listing = folder_.Listing();
  // The database itself, a name that belongs to it by its ending, and a link with an ordinary name
  // that leads to it. The last one shows that comparing names is not enough.
  for (const std::u16string& target : {folder_.Name(u"registry.db"),
                                       folder_.Name(u"registry.db-wal"),
                                       folder_.Name(u"link.reg")}) {
    SCOPED_TRACE(Utf8(target));
    scripted::QueueMessageBoxAnswer(IDCANCEL);
    scripted::QueueFileDialogAnswer(target);
    scripted::QueueMessageBoxAnswer(IDOK);
    SendCommand(IDC_EXPORT);
    const std::vector<ModalWindow> log = scripted::TakeModalLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(Describe({log[2]})[0],
              u"box|Registry export|This file belongs to the registry being edited. Choose "
              u"another file.");
    EXPECT_FALSE(scripted::IsWaitCursorShown());
  }
  struct stat after {};
  ASSERT_EQ(::stat(database.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(folder_.Listing(), listing);
  // Read through the store that stayed open during the three attempts, so the sample must still be
  // reachable there.
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, u"\\Software\\Zenvek", u"Name"), SzValue(u"Hivepad"));
}

// A read-only file is not replaced: the export fails as creating it would.
TEST_F(RegfileCommands, ExportKeepsAReadOnlyFile) {
  SeedSample();
  StartApp();
  SelectKey(u"HKEY_USERS\\Default");
  WriteFileBytes(folder_.File("kept.reg"), "old\n");
  ASSERT_EQ(::chmod(folder_.File("kept.reg").c_str(), 0444), 0);
  scripted::QueueMessageBoxAnswer(IDOK);
  scripted::QueueFileDialogAnswer(folder_.Name(u"kept.reg"));
  scripted::QueueMessageBoxAnswer(IDOK);
  SendCommand(IDC_EXPORT);
  const std::vector<ModalWindow> log = scripted::TakeModalLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(Describe({log[2]})[0], u"box|Registry export|Error while creating the file");
  EXPECT_EQ(ReadFileBytes(folder_.File("kept.reg")), "old\n");
  // Besides the old content, the folder must hold no second file, such as a partly written one
  // left by the failed export.
  EXPECT_EQ(folder_.Listing(), std::vector<std::string>{"kept.reg"});
}

TEST_F(RegfileCommands, ImportReadsTheChosenFile) {
  StartApp();
  WriteFileBytes(folder_.File("in.reg"),
                 "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\Imported]\n"
                 "\"A\" = REG_SZ: a\n@ = REG_DWORD: 00000010\n\n");
  scripted::QueueFileDialogAnswer(folder_.Name(u"in.reg"));
  scripted::QueueMessageBoxAnswer(IDOK);
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_IMPORT));
  // An import asks for no confirmation, so the log holds only the chooser and the closing message.
  const std::vector<std::u16string> log = Describe(scripted::TakeModalLog());
  ASSERT_EQ(log.size(), 2u);
  // The chooser says what it is for, and the import what it did.
  EXPECT_EQ(log[0], kOpen);
  EXPECT_EQ(log[1], u"box|Registry import|Imported 1 key and 2 values from in.reg.");
  // The sign @ without quotes is the key's unnamed value, which is read with an empty name. Its
  // digits are hexadecimal: 00000010 is 16.
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\Imported", u"")->data,
            DwordValue(16).data);
  EXPECT_TRUE(ReadValue(HKEY_CURRENT_USER, u"\\Imported", u"A").has_value());
  EXPECT_FALSE(scripted::IsWaitCursorShown());
}

// The imported keys show in the tree at once, and the tree keeps the
// user's place: what was expanded stays expanded, the selection stays.
TEST_F(RegfileCommands, ImportedKeysShowAtOnceWhereTheUserWas) {
  SeedSample();
  StartApp();
  HTREEITEM users = ItemAt(u"HKEY_USERS");
  // HKEY_USERS is expanded while the selection lies under another root, so the two kinds of state
  // are checked independently. The file then adds a key at each of these places.
  scripted::ExpandTreeItem(Tree(), users);
  SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Zenvek");
  WriteFileBytes(folder_.File("in.reg"),
                 "Windows Registry Editor Version 5.00\n[HKEY_USERS\\Imported\\Below]\n"
                 "\"A\" = REG_SZ: a\n\n[HKEY_LOCAL_MACHINE\\Software\\Zenvek\\New]\n\n");
  scripted::QueueFileDialogAnswer(folder_.Name(u"in.reg"));
  scripted::QueueMessageBoxAnswer(IDOK);
  ASSERT_TRUE(scripted::ChooseMenuCommand(Main(), IDC_IMPORT));
  scripted::TakeModalLog();

  // Looked up again by its text, because the handle taken before the import need not be valid once
  // the tree has been refreshed.
  users = FindChildItem(Tree(), nullptr, u"HKEY_USERS");
  EXPECT_TRUE(scripted::IsTreeItemExpanded(Tree(), users));
  EXPECT_EQ(ChildTexts(users), (std::vector<std::u16string>{u"Default", u"Imported"}));
  // The caret item is the selected one. The tree, the item and path in AppState, and the value
  // list must agree on it, or later commands would work on another key than the one shown.
  HTREEITEM zenvek = reinterpret_cast<HTREEITEM>(SendMessageW(Tree(), TVM_GETNEXTITEM, TVGN_CARET, 0));
  EXPECT_EQ(scripted::TreeItemText(Tree(), zenvek), u"Zenvek");
  EXPECT_EQ(AppState.CurrentTreeItem, zenvek);
  EXPECT_EQ(std::u16string(AppState.CurrentKeyPath), u"\\Software\\Zenvek");
  EXPECT_EQ(ListColumn(0), (std::vector<std::u16string>{u"Name"}));
  // Expanded only now, so that its children can be read: the imported key has to stand beside the
  // one that was there.
  scripted::ExpandTreeItem(Tree(), zenvek);
  EXPECT_EQ(ChildTexts(zenvek), (std::vector<std::u16string>{u"Inner", u"New"}));
}

// A read that fails names its cause, in either format, and changes nothing.
TEST_F(RegfileCommands, ImportNamesTheCauseOfAFailedRead) {
  StartApp();
  // One file for each format. The first starts directly with a key, and the second with the
  // REGEDIT4 line of the desktop's format; their failure messages are worded differently.
  const struct {
    const char* name;
    const char* bytes;
    const char16_t* message;
  } files[] = {
      {"device.reg", "[HKEY_USERS\\Read]\n\"v\" = REG_DWORD: 00000007\n",
       u"box|Registry import|The file could not be read (input/output error). The registry is "
       u"unchanged."},
      {"desktop.reg", "REGEDIT4\r\n\r\n[HKEY_USERS\\Read]\r\n\"v\"=dword:00000007\r\n",
       u"box|Registry import|The file was not imported; the registry is unchanged. The file "
       u"cannot be read: input/output error."},
  };
  // The failure is set anew in each pass. Its count of 3 leaves two reads for finding out the
  // format, so it has to change if that step comes to need more or fewer reads.
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    WriteFileBytes(folder_.File(file.name), file.bytes);
    std::u16string name;
    // Widens the name one character at a time, which is right because both names are ASCII.
    for (const char* c = file.name; *c != 0; ++c) name.push_back(static_cast<char16_t>(*c));
    scripted::QueueFileDialogAnswer(folder_.Name(name));
    scripted::QueueMessageBoxAnswer(IDOK);
    // The reads that tell the formats apart succeed; the import's first
    // read of the file fails.
    ImportSourceFailReadsFrom(3, EIO);
    SendCommand(IDC_IMPORT);
    const std::vector<std::u16string> log = Describe(scripted::TakeModalLog());
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], file.message);
    EXPECT_FALSE(KeyExists(HKEY_USERS, u"\\Read"));
  }
}

TEST_F(RegfileCommands, InvalidDigitsWarnUnderTheWaitCursor) {
  StartApp();
  WriteFileBytes(folder_.File("bad.reg"),
                 "[HKEY_CURRENT_USER\\K]\n\"D\" = REG_DWORD: zz\n\n\"B\" = REG_BINARY: 0q\n\n");
  scripted::QueueFileDialogAnswer(folder_.Name(u"bad.reg"));
  // Holds one entry for each window the hook sees. The chooser is answered from the queue and adds
  // none, so there are three entries for four windows in the log.
  std::vector<bool> waitShown;
  // The cursor is looked at while the box is open, since after the command it would be too late.
  // The hook must then answer the box itself, as no answer was queued for it.
  scripted::SetModalHook([&](const ModalWindow& m) {
    waitShown.push_back(scripted::IsWaitCursorShown());
    scripted::AnswerMessageBox(m.window, IDOK);
  });
  SendCommand(IDC_IMPORT);
  scripted::ClearModalHook();
  const std::vector<ModalWindow> log = scripted::TakeModalLog();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(Describe({log[3]})[0], u"box|Registry import|Imported 1 key and 1 value from bad.reg.");
  // Entry 0 is the chooser and entry 3 the summary; between them lies one warning for each of the
  // two bad values.
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(Describe({log[i]})[0],
              u"box|Warning!|The input should be 0 to 9, or a(A)to f(F)!");
    EXPECT_EQ(log[i].owner, Main());
  }
  // The wait cursor is shown during both warnings, in the middle of the import, and is gone when
  // the summary appears.
  EXPECT_EQ(waitShown, (std::vector<bool>{true, true, false}));
  // The two types treat a bad digit differently: the DWORD zz is stored as 0, while the binary
  // value 0q is not stored at all. Hence the summary counts a single value.
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\K", u"D"), DwordValue(0));
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"\\K", u"B"), std::nullopt);
  EXPECT_FALSE(scripted::IsWaitCursorShown());
}

TEST_F(RegfileCommands, ImportOfAMissingFileOrSkippedEntriesIsReported) {
  StartApp();
  scripted::QueueFileDialogAnswer(folder_.Name(u"gone.reg"));
  scripted::QueueMessageBoxAnswer(IDOK);
  SendCommand(IDC_IMPORT);
  std::vector<std::u16string> log = Describe(scripted::TakeModalLog());
  ASSERT_EQ(log.size(), 2u);
  // When the file cannot be opened, the message gives its full path, not just the name as the
  // summary of an import does.
  std::u16string expected = u"box|Registry import|The file ";
  expected += folder_.Name(u"gone.reg");
  expected += u" cannot be opened.";
  EXPECT_EQ(log[1], expected);

  WriteFileBytes(folder_.File("odd.reg"),
                 "[HKEY_ELSEWHERE\\K]\n\"A\" = REG_SZ: a\n[HKEY_USERS\\K]\n\"B\" = REG_QWORD: 1\n");
  scripted::QueueFileDialogAnswer(folder_.Name(u"odd.reg"));
  scripted::QueueMessageBoxAnswer(IDOK);
  SendCommand(IDC_IMPORT);
  log = Describe(scripted::TakeModalLog());
  ASSERT_EQ(log.size(), 2u);
  // The three are the key under the unknown root, the value A below it, and B with its unknown
  // type. The key HKEY_USERS\K is the one entry that is kept, without values. Only the start of
  // the message is compared.
  EXPECT_EQ(log[1].substr(0, 52), u"box|Registry import|3 entries of the file were skipp");
  EXPECT_TRUE(KeyExists(HKEY_USERS, u"\\K"));
  EXPECT_EQ(ValueNames(HKEY_USERS, u"\\K"), std::vector<std::u16string>{});
}

// Export offers the device's format and the desktop's; the choice is
// remembered in the program's settings, kept here in the test's own folder.
class ExportFormats : public RegfileCommands {
 protected:
  void SetUp() override {
    // The base sets up first. The variable must point to the test's folder before StartApp, so
    // that the program does not read or change the user's own settings.
    RegfileCommands::SetUp();
    // Copied into a string at once, because the pointer from getenv may no longer hold after
    // setenv. A variable that was not set leaves oldConfig_ empty.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfig_ = old;
    setenv("XDG_CONFIG_HOME", folder_.File("config").c_str(), 1);
    Seed({
        {u"HKEY_LOCAL_MACHINE\\Software\\Zenvek", u"Name", REG_SZ, u"Hivepad", 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Zenvek\\Renamed \u4e2d\u6587", u"Caf\u00e9", REG_SZ,
         u"\u4e2d", 0},
        {u"HKEY_LOCAL_MACHINE\\Software\\Zenvek\\Renamed \u4e2d\u6587", u"\u6587", REG_DWORD,
         nullptr, 1},
    });
    StartApp();
    SelectKey(u"HKEY_LOCAL_MACHINE\\Software\\Zenvek");
  }
  void TearDown() override {
    // A variable that was unset before is removed again, not set to an empty string, so later
    // tests find the environment as it was.
    if (oldConfig_) {
      setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    RegfileCommands::TearDown();
  }
  // The selected key in the desktop format, as the desktop writer makes it.
  static std::string DesktopText() {
    std::string bytes;
    EXPECT_TRUE(
        WriteDesktopRegistryText({{HKEY_LOCAL_MACHINE, u"\\Software\\Zenvek"}}, &bytes).ok);
    return bytes;
  }
  // Exports the selected key through the chooser itself: the type shown
  // when it opened is kept; typeToChoose, when given, is picked first.
  std::u16string ExportThroughTheChooser(const std::u16string& typed,
                                         const std::u16string& typeToChoose,
                                         std::optional<int> warningAnswer = std::nullopt) {
    // Filled by the hook while the command runs and returned at the end.
    std::u16string typeShown;
    // Answers the confirmation with the selected key. No answer is queued for the chooser, so it
    // really opens and the hook has to work it.
    scripted::QueueMessageBoxAnswer(IDOK);
    if (warningAnswer) scripted::QueueMessageBoxAnswer(*warningAnswer);
    // The hook refers to local variables and parameters of this call, so it has to be cleared
    // before the function returns.
    scripted::SetModalHook([&](const ModalWindow& m) {
      if (m.kind != ModalKind::SaveFile) return;
      // Read before another type is picked, as the caller wants to know which one the chooser
      // opened with.
      typeShown = scripted::ChooserFileType(m.window);
      if (!typeToChoose.empty()) {
        EXPECT_TRUE(scripted::ChooseChooserFileType(m.window, typeToChoose));
      }
      scripted::TypeChooserFileName(m.window, typed);
      // Comes last, because Enter accepts the chooser with the type and name it has at that
      // moment.
      scripted::PressChooserEnter(m.window);
    });
    SendCommand(IDC_EXPORT);
    scripted::ClearModalHook();
    return typeShown;
  }
  std::optional<std::string> oldConfig_;
};

const std::u16string kDeviceType = u"Registry Files (*.reg)";
const std::u16string kDesktopType = u"Desktop Registry Files, Unicode (*.reg)";

TEST_F(ExportFormats, DesktopTypeWritesTheDesktopFormatAndIsRememberedForTheNextExport) {
  // The result is the type shown at the opening, not the one picked: the first chooser still opens
  // with the device's type, although the desktop's is chosen in it.
  EXPECT_EQ(ExportThroughTheChooser(folder_.Name(u"wide"), kDesktopType), kDeviceType);
  // No extension typed: .reg is added, so the chooser lists the file.
  EXPECT_EQ(ReadFileBytes(folder_.File("wide.reg")), DesktopText());
  EXPECT_EQ(Describe(scripted::TakeModalLog()).size(), 2u);  // confirmation, chooser

  // The next export shows the desktop type first and writes it again.
  EXPECT_EQ(ExportThroughTheChooser(folder_.Name(u"again.reg"), u""), kDesktopType);
  EXPECT_EQ(ReadFileBytes(folder_.File("again.reg")), DesktopText());

  // Back to the device's format: the warning comes before anything is written.
  EXPECT_EQ(ExportThroughTheChooser(folder_.Name(u"narrow.reg"), kDeviceType, IDCANCEL),
            kDesktopType);
  // Cancel at the warning ends the export after the chooser was accepted, so the name chosen there
  // must not exist as a file.
  EXPECT_FALSE(std::filesystem::exists(folder_.File("narrow.reg")));
  scripted::TakeModalLog();
}

TEST_F(ExportFormats, DeviceFormatThatWouldChangeCharactersWarnsFirst) {
  const std::string deviceText = ExportText(u"HKEY_LOCAL_MACHINE", u"\\Software\\Zenvek");
  // Yes switches to the desktop's format, No writes the device's format with the characters
  // changed, and Cancel writes nothing, which the empty optional stands for.
  const struct {
    int answer;
    std::optional<std::string> written;
  } cases[] = {{IDYES, DesktopText()}, {IDNO, deviceText}, {IDCANCEL, std::nullopt}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Each case has a file of its own, out1.reg to out3.reg, so a file from an earlier case cannot
    // pass for the result of a later one.
    const std::string name = "out" + std::to_string(++n) + ".reg";
    scripted::QueueMessageBoxAnswer(IDOK);
    scripted::QueueFileDialogAnswer(folder_.Name(std::u16string(name.begin(), name.end())));
    // The third answer is for the warning, which follows the confirmation and the chooser. It has
    // to appear in each pass, so a Yes in the first one must not turn the later exports to the
    // desktop's type.
    scripted::QueueMessageBoxAnswer(c.answer);
    SendCommand(IDC_EXPORT);
    const std::vector<ModalWindow> log = scripted::TakeModalLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2].caption, u"Registry export");
    EXPECT_EQ(log[2].flags & MB_TYPEMASK, MB_YESNOCANCEL);
    // The key's name, the value's name and a text: three, the key first.
    EXPECT_NE(log[2].text.find(u"so 3 names or texts would be written changed; the first is the "
                               u"key HKEY_LOCAL_MACHINE\\Software\\Zenvek\\Renamed \u4e2d\u6587."),
              std::u16string::npos)
        << Utf8(log[2].text);
    if (c.written) {
      EXPECT_EQ(ReadFileBytes(folder_.File(name)), *c.written);
    } else {
      EXPECT_FALSE(std::filesystem::exists(folder_.File(name)));
    }
  }
}

TEST_F(ExportFormats, DeviceFormatThatKeepsEveryCharacterDoesNotAsk) {
  SelectKey(u"HKEY_USERS");
  Seed({{u"HKEY_USERS\\Plain", u"caf\u00e9", REG_SZ, u"\u00ff", 0}});
  scripted::QueueMessageBoxAnswer(IDOK);
  scripted::QueueFileDialogAnswer(folder_.Name(u"plain"));
  SendCommand(IDC_EXPORT);
  // The confirmation and the chooser only; a warning would be a third window.
  EXPECT_EQ(scripted::TakeModalLog().size(), 2u);
  EXPECT_EQ(ReadFileBytes(folder_.File("plain.reg")), ExportText(u"HKEY_USERS", u""));
}

// A name typed with another extension is kept as it is.
TEST_F(ExportFormats, NameWithAnotherExtensionIsKept) {
  SelectKey(u"HKEY_USERS");
  scripted::QueueMessageBoxAnswer(IDOK);
  scripted::QueueFileDialogAnswer(folder_.Name(u"keys.txt"));
  SendCommand(IDC_EXPORT);
  scripted::TakeModalLog();
  // The config entry is the settings folder that SetUp names. The exact list also shows that no
  // keys.txt.reg was made.
  EXPECT_EQ(folder_.Listing(), (std::vector<std::string>{"config", "keys.txt"}));
}

}  // namespace
