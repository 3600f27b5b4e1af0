#include "app/help_menu.h"
#include "platform/shell_api.h"

// The manual is a document installed with the program; the device's
// browser goes along as the parameters.
LRESULT ShowHelp(HWND window, UINT, LPARAM, UINT) {
  SHELLEXECUTEINFO info = {};
  info.cbSize = 60;
  info.fMask = 0;
  info.hwnd = nullptr;
  info.lpVerb = u"open";
  info.lpFile = u"\\Windows\\Hivepad\\Contents.htm";
  info.lpParameters = u"\\Windows\\zvbrowse.exe";
  info.lpDirectory = nullptr;
  info.nShow = SW_SHOW;
  if (!ShellExecuteEx(&info)) {
    MessageBoxW(window,
                u"If you can't open user manual, please open it under installation directory.",
                u"Prompt", MB_OK | MB_ICONEXCLAMATION);
  }
  return 0;
}
