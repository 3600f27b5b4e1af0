// Internal to the shell: the device's own simple browser, a window on the
// device screen that shows a local page until the user presses OK.
#pragma once

#include <QString>

class QTextBrowser;

#include "platform/win_types.h"

namespace shell {

inline const char16_t* const kViewerClassName = u"HivepadViewer";

// The device path of the device's browser: documents handed to it (as the
// file, with the browser in the parameters) open in the viewer.
inline const char16_t* const kDeviceBrowserPath = u"\\Windows\\zvbrowse.exe";

// Shows the page (a file on this computer) full screen with its title in
// the navigation bar, and returns when the user closes it. Links lead to
// places in the page and to other files below the device folder. False
// when there is no screen or the page cannot be read.
bool RunPageViewer(const QString& file, HWND owner);

// The browser inside a viewer window, or null.
QTextBrowser* ViewerBrowser(HWND window);

}  // namespace shell
