// Opening documents: pages in the device's own browser, anything else with
// the desktop's handler. Device paths map into the device folder installed
// with the program.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/shell/document_opening.h"
#include "platform/shell/help_viewer.h"
#include "platform/shell/scripted_user.h"
#include "platform/shell/window_record.h"
#include "platform/shell_api.h"

namespace shell {
namespace {

bool IsFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// The device's browser shows pages: those handed to it by name in the
// parameters, and every .htm or .html document, its type's program.
bool OpensInDeviceBrowser(const SHELLEXECUTEINFO& info, const QString& file) {
  if (info.lpParameters != nullptr && lstrcmpiW(info.lpParameters, kDeviceBrowserPath) == 0) {
    return true;
  }
  const QString suffix = QFileInfo(file).suffix();
  return suffix.compare(QStringLiteral("htm"), Qt::CaseInsensitive) == 0 ||
         suffix.compare(QStringLiteral("html"), Qt::CaseInsensitive) == 0;
}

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

}  // namespace shell

BOOL ShellExecuteEx(SHELLEXECUTEINFO* info) {
  using namespace shell;
  if (info == nullptr) return FALSE;
  ScriptedUser* user = TheScriptedUser();
  if (user != nullptr) user->NoteShellExecute(*info);
  if (info->lpFile == nullptr) return FALSE;
  // Documents are opened; nothing else is done with them, and nothing
  // named in the parameters is ever run.
  if (info->lpVerb != nullptr && lstrcmpiW(info->lpVerb, u"open") != 0) return FALSE;
  const QString path = DevicePathToFile(ToQString(info->lpFile));
  // A missing document fails here: nobody else is asked to open it.
  if (path.isEmpty() || !QFileInfo(path).isFile()) return FALSE;
  if (OpensInDeviceBrowser(*info, path)) return RunPageViewer(path, info->hwnd) ? TRUE : FALSE;
  if (user != nullptr) return user->OpenDocument(ToU16(path)) ? TRUE : FALSE;
  // The desktop's answer counts: no handler, no success.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? TRUE : FALSE;
}
