#include <string>

#include "common/ui/app_state.h"
#include "common/ui/wait_cursor.h"
#include "platform/dialogs.h"
#include "platform/text/system_error_text.h"
#include "regfile/engine/reg_text_writer.h"
#include "regfile/ui/regfile_commands.h"

namespace {

// The cause's words are ASCII.
std::u16string Utf16Of(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

void ReportExportFailure(const ExportOutcome& outcome) {
  switch (outcome.status) {
    case ExportStatus::Ok:
      return;
    case ExportStatus::CannotCreate:
      MessageBoxW(nullptr, u"Error while creating the file", u"Registry export", MB_OK);
      return;
    case ExportStatus::CannotWrite: {
      std::u16string text = u"The file could not be written completely";
      if (outcome.error != 0) text += u" (" + Utf16Of(SystemErrorText(outcome.error)) + u")";
      text += u". Any file of that name is unchanged.";
      MessageBoxW(AppState.MainWindow, text.c_str(), u"Registry export", MB_OK);
      return;
    }
    case ExportStatus::RegistryFile:
      MessageBoxW(AppState.MainWindow,
                  u"This file belongs to the registry being edited. Choose another file.",
                  u"Registry export", MB_OK);
      return;
    case ExportStatus::CannotRead: {
      const std::u16string text = u"The registry could not be read at " + outcome.where +
                                  u". Nothing was written.";
      MessageBoxW(AppState.MainWindow, text.c_str(), u"Registry export", MB_OK);
      return;
    }
  }
}

}  // namespace

LRESULT ExportCommand(HWND window, UINT, LPARAM, UINT) {
  WCHAR fileName[kRegFileNameUnits] = {};
  const int answer =
      MessageBoxW(window, u"Press Ok to export the registry selected, Cancel to export entire registry!",
                  u"Confirmation", MB_OKCANCEL);
  ExportOutcome outcome;
  if (answer == IDCANCEL) {
    if (ChooseRegistryFile(window, fileName, kRegFileNameUnits, 1) == 0) return 0;
    WaitCursor wait;
    outcome = ExportAllRoots(fileName);
  } else {
    if (AppState.CurrentRootName[0] == 0) {
      MessageBoxW(window, u"Please select the registry you want to export!", u"Notice", MB_OK);
      return 0;
    }
    if (ChooseRegistryFile(window, fileName, kRegFileNameUnits, 1) == 0) return 0;
    WaitCursor wait;
    outcome = ExportSubtree(AppState.CurrentRootName, AppState.CurrentKeyPath, fileName);
  }
  ReportExportFailure(outcome);
  return 0;
}
