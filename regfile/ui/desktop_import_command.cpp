#include "regfile/ui/desktop_import_command.h"

#include <string>

#include "common/ui/app_state.h"
#include "common/ui/wait_cursor.h"
#include "platform/dialogs.h"
#include "platform/registry_store.h"
#include "regfile/engine/desktop_format.h"
#include "regfile/engine/reg_text_format.h"

namespace {

std::u16string Widened(const std::string& text) {
  std::u16string wide;
  for (const char c : text) wide.push_back(static_cast<unsigned char>(c));
  return wide;
}

}  // namespace

bool ImportDesktopFileIfOne(const WCHAR* fileName) {
  const std::string name = Utf8FileName(fileName);
  if (name.empty() || !IsDesktopRegistryFile(name)) return false;
  DesktopFileResult result;
  {
    WaitCursor wait;
    // All or nothing, as for the device's files: the import's writes are
    // kept together, or none of them when the registry refuses one or the
    // commit fails.
    RegistryStoreBeginGroup();
    result = ImportDesktopRegistryFile(name);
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
  }
  return true;
}
