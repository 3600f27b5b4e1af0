// File dialogs under the scripted user: queued or hook answers, cancelled
// dialogs, Unicode paths, and paths too long for the caller's buffer.
#include <gtest/gtest.h>

#include "platform/shell_api.h"
#include "platform/testing.h"
#include "tests/support/shell_fixture.h"

namespace {

// These tests run GetSaveFileNameW and GetOpenFileNameW without a user. Each one builds an
// OPENFILENAMEW over its own path buffer, arranges an answer or none, makes the call and checks
// the result against that buffer. An answer is queued before the call, or by a modal hook while
// the call is running. The structure only points at the path buffer and the fixture's title array,
// so both must outlive the call.
const WCHAR kFilter[] = u"Registry Files (*.reg)\0*.reg\0All Files (*.*)\0*.*\0";

class FileDialogTest : public shell_test::ShellTest {
 protected:
  OPENFILENAMEW Dialog(WCHAR* buffer, DWORD capacity, const WCHAR* extension = nullptr) {
    OPENFILENAMEW dialog{};
    dialog.lStructSize = 76;
    // The filter is a run of label and pattern pairs closed by an empty string. The last written
    // \0 ends the final pattern and the literal's own terminator closes the list.
    dialog.lpstrFilter = kFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer;
    dialog.nMaxFile = capacity;
    dialog.lpstrFileTitle = title;
    // Must match the length of the title array below.
    dialog.nMaxFileTitle = 64;
    dialog.lpstrTitle = u"Export";
    dialog.Flags = OFN_OVERWRITEPROMPT;
    dialog.lpstrDefExt = extension;
    return dialog;
  }
  WCHAR title[64] = {};
};

TEST_F(FileDialogTest, QueuedAnswerFillsTheBufferAndItsOffsets) {
  WCHAR path[260] = u"";
  OPENFILENAMEW dialog = Dialog(path, 260);
  scripted::QueueFileDialogAnswer(u"/home/user/Sch\u00f6n \u6ce8\u518c.reg");
  ASSERT_TRUE(GetSaveFileNameW(&dialog));
  EXPECT_EQ(std::u16string(path), u"/home/user/Sch\u00f6n \u6ce8\u518c.reg");
  // Offsets count UTF-16 units from the start of the path: "/home/user/" is 11 units, and the
  // name's 8 units put the dot at 19.
  EXPECT_EQ(dialog.nFileOffset, 11);
  EXPECT_EQ(dialog.nFileExtension, 20);  // after the dot
  EXPECT_EQ(std::u16string(title), u"Sch\u00f6n \u6ce8\u518c.reg");
  const std::vector<scripted::ModalWindow> log = scripted::TakeModalLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, scripted::ModalKind::SaveFile);
  EXPECT_EQ(log[0].text, u"Export");
}

TEST_F(FileDialogTest, DefaultExtensionIsAddedToANameWithout) {
  WCHAR path[260] = u"";
  OPENFILENAMEW dialog = Dialog(path, 260, u"reg");
  scripted::QueueFileDialogAnswer(u"/tmp/backup");
  ASSERT_TRUE(GetSaveFileNameW(&dialog));
  EXPECT_EQ(std::u16string(path), u"/tmp/backup.reg");
  // The same structure is used again, and the name's own extension is neither replaced nor
  // followed by a second one.
  scripted::QueueFileDialogAnswer(u"/tmp/backup.txt");
  ASSERT_TRUE(GetSaveFileNameW(&dialog));
  EXPECT_EQ(std::u16string(path), u"/tmp/backup.txt");
}

TEST_F(FileDialogTest, CancelledDialogGivesNothing) {
  WCHAR path[260] = u"unchanged";
  OPENFILENAMEW dialog = Dialog(path, 260);
  scripted::QueueFileDialogAnswer(u"");
  EXPECT_FALSE(GetOpenFileNameW(&dialog));
  EXPECT_EQ(std::u16string(path), u"unchanged");
}

TEST_F(FileDialogTest, PathTooLongForTheBufferIsRefusedNotCut) {
  WCHAR path[16] = u"unchanged";
  OPENFILENAMEW dialog = Dialog(path, 16);
  // 26 units plus the terminator against a buffer of 16.
  scripted::QueueFileDialogAnswer(u"/a/very/long/path/name.reg");
  EXPECT_FALSE(GetOpenFileNameW(&dialog));
  EXPECT_EQ(std::u16string(path), u"unchanged");
  // Exactly fitting (15 units and the terminator) is fine.
  scripted::QueueFileDialogAnswer(u"/tmp/exact.reg1");
  EXPECT_TRUE(GetOpenFileNameW(&dialog));
  EXPECT_EQ(std::u16string(path), u"/tmp/exact.reg1");
  EXPECT_FALSE(GetOpenFileNameW(nullptr));
}

TEST_F(FileDialogTest, HookAnswersByQueueing) {
  WCHAR path[260] = u"";
  OPENFILENAMEW dialog = Dialog(path, 260);
  // Starts as a kind an open dialog does not report, so the later check proves that the hook ran.
  scripted::ModalKind kind = scripted::ModalKind::Dialog;
  scripted::SetModalHook([&kind](const scripted::ModalWindow& modal) {
    kind = modal.kind;
    scripted::QueueFileDialogAnswer(u"/tmp/import.reg");
  });
  ASSERT_TRUE(GetOpenFileNameW(&dialog));
  EXPECT_EQ(kind, scripted::ModalKind::OpenFile);
  EXPECT_EQ(std::u16string(path), u"/tmp/import.reg");
}

TEST_F(FileDialogTest, UnansweredDialogIsCancelledAndReported) {
  WCHAR path[260] = u"";
  OPENFILENAMEW dialog = Dialog(path, 260);
  EXPECT_FALSE(GetOpenFileNameW(&dialog));
  const std::vector<std::u16string> unexpected = scripted::TakeUnexpectedModals();
  ASSERT_EQ(unexpected.size(), 1u);
  EXPECT_NE(unexpected[0].find(u"Export"), std::u16string::npos);
}

}  // namespace
