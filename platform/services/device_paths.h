// Internal to the shell: where device paths lead on this computer.
#pragma once

#include <QString>

namespace shell {

// The folder that stands for the device's root: $HIVEPAD_DEVICE_ROOT, else
// the installed share/hivepad/device beside the program, else the
// installation's or the source tree's device folder.
QString DeviceRoot();

// \Windows\Hivepad\Contents.htm -> <root>/Windows/Hivepad/Contents.htm;
// empty for relative paths and paths that climb with "..".
QString DevicePathToFile(const QString& devicePath);

}  // namespace shell
