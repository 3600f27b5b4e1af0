// The platform's file dialogs: Qt's, with Unicode file names. Under the
// scripted user they take queued answers (or the hook's) instead.
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <optional>

#include "platform/shell/modal_state.h"
#include "platform/shell/window_record.h"
#include "platform/shell_api.h"

namespace shell {
namespace {

// A filter list has description and pattern pairs, each zero-terminated,
// and ends with an empty string. Bounded, so a missing end stops reading.
constexpr int kMaxFilterUnits = 8192;

struct Filters {
  QStringList qtFilters;  // "Description (*.reg *.txt)"
};

Filters ParseFilters(const WCHAR* list) {
  Filters filters;
  if (list == nullptr) return filters;
  int used = 0;
  const auto next = [&](QString* out) {
    std::u16string part;
    while (used < kMaxFilterUnits && list[used] != 0) part += list[used++];
    if (used >= kMaxFilterUnits) return false;
    ++used;  // the terminator
    *out = ToQString(part);
    return !part.empty();
  };
  QString description;
  QString pattern;
  while (next(&description) && next(&pattern)) {
    QString patterns = pattern;
    patterns.replace(QChar(';'), QChar(' '));
    // Qt reads the patterns from the last parentheses.
    filters.qtFilters << description + QStringLiteral(" (") + patterns.simplified() + QChar(')');
  }
  return filters;
}

QString WithDefaultExtension(const QString& path, const WCHAR* extension) {
  if (extension == nullptr || extension[0] == 0 || path.isEmpty()) return path;
  if (!QFileInfo(path).suffix().isEmpty()) return path;
  return path + QChar('.') + ToQString(extension);
}

// The user's answer: a path, empty for cancelled.
QString AskUser(OPENFILENAMEW* dialog, bool save, const QString& title) {
  QFileDialog picker(DeviceScreenWidget(), title);
  const Filters filters = ParseFilters(dialog->lpstrFilter);
  if (!filters.qtFilters.isEmpty()) {
    picker.setNameFilters(filters.qtFilters);
    const int index = static_cast<int>(dialog->nFilterIndex) - 1;
    if (index >= 0 && index < filters.qtFilters.size()) {
      picker.selectNameFilter(filters.qtFilters[index]);
    }
  }
  picker.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  picker.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (save && (dialog->Flags & OFN_OVERWRITEPROMPT) == 0) {
    picker.setOption(QFileDialog::DontConfirmOverwrite);
  }
  if (dialog->lpstrDefExt != nullptr) picker.setDefaultSuffix(ToQString(dialog->lpstrDefExt));
  if (dialog->lpstrInitialDir != nullptr && dialog->lpstrInitialDir[0] != 0) {
    picker.setDirectory(ToQString(dialog->lpstrInitialDir));
  }
  if (dialog->lpstrFile[0] != 0) picker.selectFile(ToQString(dialog->lpstrFile));
  OpenModal open([&picker] { picker.reject(); });
  if (picker.exec() != QDialog::Accepted || picker.selectedFiles().isEmpty()) return QString();
  const int chosenFilter = static_cast<int>(filters.qtFilters.indexOf(picker.selectedNameFilter()));
  if (chosenFilter >= 0) dialog->nFilterIndex = static_cast<DWORD>(chosenFilter + 1);
  return picker.selectedFiles().first();
}

QString AskScriptedUser(bool save, const QString& title, HWND owner) {
  scripted::ModalWindow modal{save ? scripted::ModalKind::SaveFile : scripted::ModalKind::OpenFile,
                              nullptr, ToU16(title), ToU16(title), 0, owner};
  std::optional<std::u16string> answer = TakeQueuedFileDialogAnswer();
  if (answer) {
    LogModal(modal);
  } else {
    // The hook answers by queueing the path.
    PresentModal(
        modal,
        [&answer] {
          if (!answer) answer = TakeQueuedFileDialogAnswer();
          return !answer.has_value();
        },
        [&answer] { answer = std::u16string(); });
  }
  return ToQString(answer.value_or(std::u16string()));
}

BOOL RunFileDialog(OPENFILENAMEW* dialog, bool save) {
  if (dialog == nullptr || dialog->lpstrFile == nullptr || dialog->nMaxFile == 0) return FALSE;
  const QString title = dialog->lpstrTitle != nullptr
                            ? ToQString(dialog->lpstrTitle)
                            : (save ? QStringLiteral("Save As") : QStringLiteral("Open"));
  QString path = IsScriptedUser() ? AskScriptedUser(save, title, dialog->hwndOwner)
                                  : AskUser(dialog, save, title);
  if (path.isEmpty()) return FALSE;
  path = WithDefaultExtension(path, dialog->lpstrDefExt);
  const std::u16string chosen = ToU16(path);
  // The whole path or nothing: a cut path would name another file.
  if (chosen.size() + 1 > dialog->nMaxFile) return FALSE;
  CopyToBuffer(chosen, dialog->lpstrFile,
               static_cast<int>(std::min<DWORD>(dialog->nMaxFile, 0x7FFFFFFF)));
  const std::size_t slash = chosen.find_last_of(u'/');
  const std::size_t nameStart = slash == std::u16string::npos ? 0 : slash + 1;
  const std::size_t dot = chosen.find_last_of(u'.');
  dialog->nFileOffset = static_cast<WORD>(std::min<std::size_t>(nameStart, 0xFFFF));
  dialog->nFileExtension = static_cast<WORD>(std::min<std::size_t>(
      dot != std::u16string::npos && dot >= nameStart ? dot + 1 : chosen.size(), 0xFFFF));
  if (dialog->lpstrFileTitle != nullptr && dialog->nMaxFileTitle > 0) {
    CopyToBuffer(chosen.substr(nameStart), dialog->lpstrFileTitle,
                 static_cast<int>(std::min<DWORD>(dialog->nMaxFileTitle, 0x7FFFFFFF)));
  }
  return TRUE;
}

}  // namespace
}  // namespace shell

BOOL GetOpenFileNameW(OPENFILENAMEW* dialog) { return shell::RunFileDialog(dialog, false); }
BOOL GetSaveFileNameW(OPENFILENAMEW* dialog) { return shell::RunFileDialog(dialog, true); }
