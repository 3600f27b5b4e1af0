// Opening documents: pages in the device's own browser, anything else with
// the desktop's handler.
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/services/device_paths.h"
#include "platform/services/help_viewer.h"
#include "platform/shell/user_double.h"
#include "platform/shell/window_record.h"
#include "platform/shell_api.h"

namespace shell {
namespace {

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
}  // namespace shell

BOOL ShellExecuteEx(SHELLEXECUTEINFO* info) {
  using namespace shell;
  if (info == nullptr) return FALSE;
  UserDouble* user = TheUserDouble();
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
