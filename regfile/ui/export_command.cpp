// File > Export: the key selected or the whole registry, in the format the
// user picks; a device-format export that would change characters asks
// first.
#include <string>
#include <string_view>
#include <vector>

#include "common/ui/app_state.h"
#include "common/ui/wait_cursor.h"
#include "platform/dialogs.h"
#include "platform/text/system_error_text.h"
#include "regfile/engine/desktop_format.h"
#include "regfile/engine/export_target.h"
#include "regfile/engine/reg_text_format.h"
#include "regfile/engine/reg_text_writer.h"
#include "regfile/ui/export_narrowing.h"
#include "regfile/ui/regfile_commands.h"

namespace {

// The cause's words are ASCII.
std::u16string Utf16Of(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

// Both formats report here: the device writer's outcome is passed on as it came, and WriteExport
// builds one by hand for the desktop format. Ok returns without a box, so a finished export is
// silent.
void ReportExportFailure(const ExportOutcome& outcome) {
  switch (outcome.status) {
    case ExportStatus::Ok:
      return;
    case ExportStatus::CannotCreate:
      MessageBoxW(nullptr, u"Error while creating the file", u"Registry export", MB_OK);
      return;
    case ExportStatus::CannotWrite: {
      std::u16string text = u"The file could not be written completely";
      // The cause is added in brackets only when there is an errno; with 0 the sentence closes
      // without one.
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

// The device's format keeps one byte of each character: before it changes
// a name or a text, the user picks the desktop format, the device file
// anyway, or nothing. False: write nothing.
bool ConfirmDeviceFormat(HWND window, const NarrowingLoss& loss, RegFileFormat* format) {
  // With no loss nothing is asked, and *format keeps the value the caller gave it.
  if (loss.count == 0) return true;
  std::u16string count;
  for (const char c : std::to_string(loss.count)) count += static_cast<char16_t>(c);
  const std::u16string text =
      u"The device's format keeps one byte of each character, so " + count +
      (loss.count == 1 ? u" name or text" : u" names or texts") +
      u" would be written changed; the first is " + loss.first +
      u".\n\nYes: write the desktop format (Unicode) instead, which keeps every character."
      u"\nNo: write the device's format anyway.\nCancel: write nothing.";
  // Only Yes changes *format. No leaves it at the device's format, which the caller has already
  // set, and Cancel or a box that could not be shown falls to the default and stops the export.
  switch (MessageBoxW(window, text.c_str(), u"Registry export", MB_YESNOCANCEL)) {
    case IDYES:
      *format = RegFileFormat::Desktop;
      return true;
    case IDNO:
      return true;
    default:
      return false;
  }
}

// The whole registry (rootName null) or the key with everything below it.
void WriteExport(const WCHAR* fileName, RegFileFormat format, const WCHAR* rootName,
                 const WCHAR* keyPath) {
  WaitCursor wait;
  if (format == RegFileFormat::Device) {
    // The device writer's outcome has its own statuses for a file that may not be written or is
    // the registry's, so the target check below serves the desktop format alone.
    ReportExportFailure(rootName == nullptr ? ExportAllRoots(fileName)
                                            : ExportSubtree(rootName, keyPath, fileName));
    return;
  }
  const std::string target = Utf8FileName(fileName);
  // The target is checked before the starts are gathered, so a refused file ends here with the
  // same messages as a device export.
  switch (CheckExportTarget(target)) {
    case ExportTarget::RegistryFile:
      ReportExportFailure({ExportStatus::RegistryFile, {}});
      return;
    case ExportTarget::ReadOnly:
      ReportExportFailure({ExportStatus::CannotCreate, {}});
      return;
    case ExportTarget::Writable:
      break;
  }
  std::vector<DesktopExportStart> starts;
  if (rootName == nullptr) {
    // Each root becomes one start with an empty path, which stands for the root itself; a single
    // key gives one start with its own path.
    for (const std::string_view name : kRootNames) starts.push_back({RootHandleOfName(name), u""});
  } else {
    starts.push_back({RootHandleOfName(rootName), keyPath});
  }
  // A failure leaves any file of that name as it was.
  if (const DesktopFileResult result = ExportDesktopRegistryFile(target, starts); !result.ok) {
    ReportExportFailure({ExportStatus::CannotWrite, {}, result.error});
  }
}

}  // namespace

// The steps run in a fixed order: what to export, which file and format, whether the format loses
// characters, then the writing. Leaving at any earlier step writes nothing, and the result is 0 on
// every path.
LRESULT ExportCommand(HWND window, UINT, LPARAM, UINT) {
  WCHAR fileName[kRegFileNameUnits] = {};
  const int answer =
      MessageBoxW(window, u"Press Ok to export the registry selected, Cancel to export entire registry!",
                  u"Confirmation", MB_OKCANCEL);
  // Cancel chooses the whole registry here and does not abandon the command; the user can still
  // leave in the file chooser that follows.
  const bool wholeRegistry = answer == IDCANCEL;
  // An empty root name means that no key is selected, which matters only when a single key is to
  // be exported.
  if (!wholeRegistry && AppState.CurrentRootName[0] == 0) {
    MessageBoxW(window, u"Please select the registry you want to export!", u"Notice", MB_OK);
    return 0;
  }
  RegFileFormat format = RegFileFormat::Device;
  // A length of 0 covers a cancelled chooser as well as a name that did not fit the buffer.
  if (ChooseExportFile(window, fileName, kRegFileNameUnits, &format) == 0) return 0;
  // The null root name is the mark by which WriteExport recognises the whole registry.
  const WCHAR* rootName = wholeRegistry ? nullptr : AppState.CurrentRootName;
  const WCHAR* keyPath = wholeRegistry ? u"" : AppState.CurrentKeyPath;
  if (format == RegFileFormat::Device) {
    NarrowingLoss loss;
    {
      // The inner block ends the wait cursor before the question is shown.
      WaitCursor wait;
      loss = wholeRegistry ? FindNarrowingLossInAllRoots() : FindNarrowingLoss(rootName, keyPath);
    }
    // This may switch format to Desktop, so WriteExport has to come after it and use the changed
    // value.
    if (!ConfirmDeviceFormat(window, loss, &format)) return 0;
  }
  WriteExport(fileName, format, rootName, keyPath);
  return 0;
}
