#include "regfile/ui/desktop_import_command.h"

#include <string>

#include "browser/ui/key_reveal.h"
#include "common/ui/app_state.h"
#include "common/ui/wait_cursor.h"
#include "platform/dialogs.h"
#include "platform/registry_store.h"
#include "platform/text/system_error_text.h"
#include "regfile/engine/desktop_format.h"
#include "regfile/engine/import_source.h"
#include "regfile/ui/import_summary.h"

namespace {

// A message box holds this many skipped lines; the rest are counted.
constexpr std::size_t kSkippedLinesShown = 20;

std::u16string Widened(const std::string& text) {
  std::u16string wide;
  for (const char c : text) wide.push_back(static_cast<unsigned char>(c));
  return wide;
}

std::u16string Number(std::size_t n) { return Widened(std::to_string(n)); }

}  // namespace

void ImportDesktopFile(const ImportSource& source, const WCHAR* fileName) {
  DesktopFileResult result;
  std::u16string skippedLines;
  {
    WaitCursor wait;
    DesktopReadOptions options;
    std::size_t listed = 0;
    options.onSkipped = [&](long line, const std::string& why) {
      if (listed++ >= kSkippedLinesShown) return;
      skippedLines += u"\nline " + Number(static_cast<std::size_t>(line)) + u": " + Widened(why);
    };
    // All or nothing, as for the device's files: the import's writes are
    // kept together, or none of them when the registry refuses one or the
    // commit fails.
    RegistryStoreBeginGroup();
    result = ImportDesktopRegistryStream(source.File(), options);
    if (!result.ok && source.ErrorNumber() != 0) {
      result.message = "The file cannot be read: " + SystemErrorText(source.ErrorNumber()) + ".";
    }
    if (!result.ok) {
      RegistryStoreRollbackGroup();
    } else if (const GroupCommit commit = RegistryStoreCommitGroup(); !commit.saved) {
      result.ok = false;
      result.message = commit.reason;
    }
  }
  if (!result.ok) {
    const std::u16string text =
        u"The file was not imported; the registry is unchanged. " + Widened(result.message);
    MessageBoxW(AppState.MainWindow, text.c_str(), u"Registry import", MB_OK);
    return;
  }
  // The imported keys show at once, where the user was.
  RefreshKeyTreeKeepingPlace();
  if (result.skipped == 0) {
    ShowImportSummary(result.keys, result.values, 0, fileName);
    return;
  }
  std::u16string text = u"The file was imported, but " + Number(result.skipped) +
                        (result.skipped == 1 ? u" line was" : u" lines were") +
                        u" skipped:" + skippedLines;
  if (result.skipped > kSkippedLinesShown) {
    text += u"\nand " + Number(result.skipped - kSkippedLinesShown) + u" more.";
  }
  MessageBoxW(AppState.MainWindow, text.c_str(), u"Registry import", MB_OK);
}
