/*
 * Imports a registry file the user picks. The file is opened and its kind is found first, and a
 * failure in either step is reported before the registry is touched. A desktop file then goes to
 * ImportDesktopFile, which gives its own messages; a device file goes to ImportRegistryStream, and
 * ReportImport turns its outcome into one message box. Both importers read from the one
 * ImportSource, which also supplies the errno of a failed read.
 */
#include <string>

#include "browser/ui/key_reveal.h"
#include "common/ui/app_state.h"
#include "common/ui/hex_text.h"
#include "common/ui/wait_cursor.h"
#include "platform/dialogs.h"
#include "platform/registry_store.h"
#include "platform/text/system_error_text.h"
#include "regfile/engine/import_source.h"
#include "regfile/engine/reg_file_kind.h"
#include "regfile/engine/reg_import.h"
#include "regfile/engine/reg_text_format.h"
#include "regfile/ui/desktop_import_command.h"
#include "regfile/ui/import_summary.h"
#include "regfile/ui/regfile_commands.h"

namespace {

// The digits and the minus sign are ASCII, so each char can be widened by a plain cast.
std::u16string Number(long n) {
  std::u16string text;
  for (const char c : std::to_string(n)) text += static_cast<char16_t>(c);
  return text;
}

// readError: the errno of a failed read, named in the message (0: none known).
void ReportImport(const ImportOutcome& outcome, const WCHAR* fileName, int readError) {
  const HWND owner = AppState.MainWindow;
  // Each failure shows its box and returns; only Ok leaves the switch and reaches the counts
  // below.
  switch (outcome.status) {
    case ImportStatus::CannotOpen: {
      const std::u16string text = std::u16string(u"The file ") + fileName + u" cannot be opened.";
      MessageBoxW(owner, text.c_str(), u"Registry import", MB_OK);
      return;
    }
    case ImportStatus::CannotRead: {
      std::u16string text = u"The file could not be read";
      // An errno of 0 leaves the brackets out, and the sentence still reads whole.
      if (readError != 0) {
        const std::string cause = SystemErrorText(readError);
        text += u" (" + std::u16string(cause.begin(), cause.end()) + u")";
      }
      text += u". The registry is unchanged.";
      MessageBoxW(owner, text.c_str(), u"Registry import", MB_OK);
      return;
    }
    case ImportStatus::NotRegular: {
      const std::u16string text =
          std::u16string(u"The file ") + fileName +
          u" is not a regular file (a folder, a pipe or a device) and cannot be imported.";
      MessageBoxW(owner, text.c_str(), u"Registry import", MB_OK);
      return;
    }
    case ImportStatus::OwnedByRegistry:
      MessageBoxW(owner, u"This file belongs to the registry being edited. Choose another file.",
                  u"Registry import", MB_OK);
      return;
    case ImportStatus::Failed: {
      // The number is the fallback, such as "error 5"; a reason given in words replaces it
      // entirely.
      std::u16string why = u"error " + Number(outcome.error);
      if (!outcome.reason.empty()) why.assign(outcome.reason.begin(), outcome.reason.end());
      const std::u16string text =
          u"The registry refused the import (" + why + u"). Nothing was imported.";
      MessageBoxW(owner, text.c_str(), u"Registry import", MB_OK);
      return;
    }
    case ImportStatus::Ok:
      break;
  }
  // The summary with its counts appears only when nothing was skipped. Otherwise the box gives the
  // number of skipped entries and the line of the first, to show where to start looking in the
  // file.
  if (outcome.skipped == 0) {
    ShowImportSummary(static_cast<std::size_t>(outcome.keys), static_cast<std::size_t>(outcome.set),
                      static_cast<std::size_t>(outcome.kept), fileName);
  } else {
    const std::u16string text =
        Number(outcome.skipped) + u" entries of the file were skipped, the first in line " +
        Number(outcome.firstSkippedLine) +
        u": an unknown root or type, a name or path the registry cannot hold, or a line that "
        u"is not a value.";
    MessageBoxW(owner, text.c_str(), u"Registry import", MB_OK);
  }
}

}  // namespace

LRESULT ImportCommand(HWND window, UINT, LPARAM, UINT) {
  WCHAR fileName[kRegFileNameUnits] = {};
  // A result of 0 means there is no usable name, and the command ends without a message.
  if (ChooseRegistryFile(window, fileName, kRegFileNameUnits, 0) == 0) return 0;
  // Only regular files: a FIFO without a writer would hold the editor.
  ImportSource source;
  ImportStatus status = ImportStatus::Ok;
  // The source's statuses are mapped to the import's, so that failures before and during the
  // import share ReportImport. A stopped read is reported like a failed one.
  switch (source.Open(Utf8FileName(fileName), true)) {
    case ImportSourceStatus::Ok:
      break;
    case ImportSourceStatus::CannotOpen:
      status = ImportStatus::CannotOpen;
      break;
    case ImportSourceStatus::NotRegular:
      status = ImportStatus::NotRegular;
      break;
    case ImportSourceStatus::OwnedByRegistry:
      status = ImportStatus::OwnedByRegistry;
      break;
    case ImportSourceStatus::CannotRead:
    case ImportSourceStatus::Stopped:
      status = ImportStatus::CannotRead;
      break;
  }
  RegFileKind kind = RegFileKind::Device;
  // The kind is sought only in a file that opened, because the test of status comes first. A
  // failed look at the file counts as a read failure.
  if (status == ImportStatus::Ok && !SniffRegFileKind(source.File(), &kind)) {
    status = ImportStatus::CannotRead;
  }
  if (status != ImportStatus::Ok) {
    // Only the status is set, as no entry has been handled yet. The errno is passed each time, but
    // only the CannotRead message shows it.
    ReportImport({status}, fileName, source.ErrorNumber());
    return 0;
  }
  // The whole file is one step of the registry's history.
  RegistryStoreAction action(u"Import");
  if (kind == RegFileKind::Desktop) {
    ImportDesktopFile(source, fileName);
    return 0;
  }
  ImportOutcome outcome;
  {
    WaitCursor wait;
    // The warning that the data fields give for the same digits.
    outcome = ImportRegistryStream(source.File(), [](const std::u16string& dataText) {
      DWORD ignored = 0;
      HexToNumber(dataText.c_str(), AppState.MainWindow, &ignored);
    });
  }
  // The imported keys show at once, where the user was.
  if (outcome.status == ImportStatus::Ok) RefreshKeyTreeKeepingPlace();
  ReportImport(outcome, fileName, source.ErrorNumber());
  return 0;
}
