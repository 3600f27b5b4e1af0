// The platform's file dialogs: the device's own chooser (file_chooser.h),
// starting in the folder of the last file chosen and, among several types,
// on the type chosen last. Under the scripted user
// a queued answer stands in for the chooser.
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/services/file_chooser.h"
#include "platform/services/shell_settings.h"
#include "platform/shell/user_double.h"
#include "platform/shell/window_record.h"
#include "platform/shell_api.h"

namespace shell {
namespace {

// A filter list has description and pattern pairs, each zero-terminated,
// and ends with an empty string. Bounded, so a missing end stops reading.
constexpr int kMaxFilterUnits = 8192;

const QString kLastFolderKey = QStringLiteral("last-folder");
// The description of the type last chosen where the chooser offered several.
const QString kLastTypeKey = QStringLiteral("last-file-type");

// The folder of the last file chosen in this run; empty before the first.
QString lastFolder;

std::vector<FileType> ParseFilters(const WCHAR* list) {
  std::vector<FileType> types;
  if (list == nullptr) return types;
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
    FileType type;
    type.description = description;
    for (const QString& one : pattern.split(QChar(';'), Qt::SkipEmptyParts)) {
      if (!one.trimmed().isEmpty()) type.patterns << one.trimmed();
    }
    types.push_back(type);
  }
  return types;
}

bool IsFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// Where the chooser opens: the folder of the last file chosen (in this run,
// else an earlier one), else the documents folder, else the home folder.
QString StartFolder() {
  if (IsFolder(lastFolder)) return lastFolder;
  const QString remembered = ReadSetting(kLastFolderKey);
  if (IsFolder(remembered)) return remembered;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (IsFolder(documents)) return documents;
  return QDir::homePath();
}

void RememberFolderOf(const QString& path) {
  const QString folder = QFileInfo(path).absolutePath();
  if (folder.isEmpty()) return;
  lastFolder = folder;
  // Not being able to remember is no reason to fail the choice.
  WriteSetting(kLastFolderKey, folder);
}

// With no type asked for, a chooser of several types shows the one chosen
// last, when it offers that one.
int RememberedType(const std::vector<FileType>& types) {
  if (types.size() < 2) return 0;
  const QString remembered = ReadSetting(kLastTypeKey);
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (types[i].description == remembered) return static_cast<int>(i);
  }
  return 0;
}

void RememberType(const std::vector<FileType>& types, int type) {
  if (types.size() < 2 || type < 0 || static_cast<std::size_t>(type) >= types.size()) return;
  WriteSetting(kLastTypeKey, types[static_cast<std::size_t>(type)].description);
}

ChooserRequest RequestFor(const OPENFILENAMEW& dialog, bool save, const QString& title) {
  ChooserRequest request;
  request.save = save;
  request.title = title;
  request.types = ParseFilters(dialog.lpstrFilter);
  request.type = dialog.nFilterIndex > 0 ? static_cast<int>(std::min<DWORD>(dialog.nFilterIndex, 0x10000)) - 1 : 0;
  if (dialog.nFilterIndex == 0) request.type = RememberedType(request.types);
  request.flags = dialog.Flags;
  request.defaultExtension = ToQString(dialog.lpstrDefExt);
  request.maxPathUnits = dialog.nMaxFile;
  request.owner = dialog.hwndOwner;
  request.startFolder = StartFolder();
  if (dialog.lpstrInitialDir != nullptr && IsFolder(ToQString(dialog.lpstrInitialDir))) {
    request.startFolder = ToQString(dialog.lpstrInitialDir);
  }
  // A name given in the buffer: its folder, if it names one, and its name.
  std::u16string initial;
  for (DWORD i = 0; i < dialog.nMaxFile && dialog.lpstrFile[i] != 0; ++i) initial += dialog.lpstrFile[i];
  const QString given = ToQString(initial);
  const qsizetype slash = given.lastIndexOf(QChar('/'));
  if (slash >= 0 && IsFolder(given.left(std::max<qsizetype>(slash, 1)))) {
    request.startFolder = given.left(std::max<qsizetype>(slash, 1));
  }
  request.startName = slash >= 0 ? given.mid(slash + 1) : given;
  return request;
}

// The chosen path, empty for cancelled.
QString Ask(OPENFILENAMEW* dialog, bool save, const QString& title) {
  if (UserDouble* user = TheUserDouble()) {
    std::optional<std::u16string> answer = user->TakeQueuedFileDialogAnswer();
    if (answer) {
      // The type the chooser would have shown first.
      if (dialog->lpstrFilter != nullptr && !answer->empty()) {
        dialog->nFilterIndex = static_cast<DWORD>(RequestFor(*dialog, save, title).type + 1);
      }
      user->LogModal(ModalWindow{save ? ModalKind::SaveFile : ModalKind::OpenFile, nullptr,
                                 ToU16(title), ToU16(title), 0, dialog->hwndOwner});
      return WithDefaultExtension(ToQString(*answer), ToQString(dialog->lpstrDefExt));
    }
  }
  const ChooserResult result = RunFileChooser(RequestFor(*dialog, save, title));
  if (!result.chosen) return QString();
  if (dialog->lpstrFilter != nullptr) {
    dialog->nFilterIndex = static_cast<DWORD>(result.type + 1);
    RememberType(ParseFilters(dialog->lpstrFilter), result.type);
  }
  return WithDefaultExtension(result.path, ToQString(dialog->lpstrDefExt));
}

BOOL RunFileDialog(OPENFILENAMEW* dialog, bool save) {
  if (dialog == nullptr || dialog->lpstrFile == nullptr || dialog->nMaxFile == 0) return FALSE;
  const QString title = dialog->lpstrTitle != nullptr
                            ? ToQString(dialog->lpstrTitle)
                            : (save ? QStringLiteral("Save As") : QStringLiteral("Open"));
  const QString path = Ask(dialog, save, title);
  if (path.isEmpty()) return FALSE;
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
  RememberFolderOf(path);
  return TRUE;
}

}  // namespace

void ForgetLastChosenFolder() { lastFolder.clear(); }

}  // namespace shell

BOOL GetOpenFileNameW(OPENFILENAMEW* dialog) { return shell::RunFileDialog(dialog, false); }
BOOL GetSaveFileNameW(OPENFILENAMEW* dialog) { return shell::RunFileDialog(dialog, true); }
