// Opening documents with the desktop's handler. Device paths map into the
// device folder installed with the program.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/shell/document_opening.h"
#include "platform/shell/modal_state.h"
#include "platform/shell/window_record.h"
#include "platform/shell_api.h"

namespace shell {
namespace {

std::vector<std::u16string> openedDocuments;
bool openingFails = false;

bool IsFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

}  // namespace

QString DeviceRoot() {
  const QString fromEnvironment = qEnvironmentVariable("HIVEPAD_DEVICE_ROOT");
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  if (QCoreApplication::instance() != nullptr) {
    const QString besideProgram =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/hivepad/device");
    if (IsFolder(besideProgram)) return QDir::cleanPath(besideProgram);
  }
  const QString installed = QStringLiteral(HIVEPAD_INSTALL_DEVICE_ROOT);
  if (IsFolder(installed)) return installed;
  return QStringLiteral(HIVEPAD_SOURCE_DEVICE_ROOT);
}

QString DevicePathToFile(const QString& devicePath) {
  QString relative = devicePath;
  relative.replace(QChar('\\'), QChar('/'));
  // Only absolute device paths, and none that climbs out of the device.
  if (!relative.startsWith(QChar('/'))) return QString();
  const QStringList parts = relative.split(QChar('/'), Qt::SkipEmptyParts);
  if (parts.isEmpty()) return QString();
  for (const QString& part : parts) {
    if (part == QStringLiteral("..") || part == QStringLiteral(".")) return QString();
  }
  // Device paths ignore case: each part takes the spelling on disk, if any.
  QString file = DeviceRoot();
  for (const QString& part : parts) {
    QString found = part;
    if (!QFileInfo::exists(file + QChar('/') + part)) {
      const QStringList entries = QDir(file).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
      for (const QString& entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) == 0) {
          found = entry;
          break;
        }
      }
    }
    file += QChar('/') + found;
  }
  return file;
}

void ResetDocumentOpening() {
  openedDocuments.clear();
  openingFails = false;
}

}  // namespace shell

BOOL ShellExecuteEx(SHELLEXECUTEINFO* info) {
  using namespace shell;
  if (info == nullptr || info->lpFile == nullptr) return FALSE;
  // Documents are opened; nothing else is done with them, and the
  // parameters (the device's viewer) are never run.
  if (info->lpVerb != nullptr && lstrcmpiW(info->lpVerb, u"open") != 0) return FALSE;
  const QString path = DevicePathToFile(ToQString(info->lpFile));
  if (path.isEmpty() || !QFileInfo(path).isFile()) return FALSE;
  if (IsScriptedUser()) {
    if (openingFails) return FALSE;
    openedDocuments.push_back(ToU16(path));
    return TRUE;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? TRUE : FALSE;
}

namespace scripted {

std::vector<std::u16string> TakeOpenedDocuments() {
  std::vector<std::u16string> opened;
  opened.swap(shell::openedDocuments);
  return opened;
}

void SetDocumentOpeningFails(bool fails) { shell::openingFails = fails; }

}  // namespace scripted
