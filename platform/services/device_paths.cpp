// Device paths map into the device folder installed with the program.
#include "platform/services/device_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace shell {
namespace {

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

}  // namespace shell
