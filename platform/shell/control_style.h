// Internal to the shell: the look of the dialog controls.
#pragma once

#include <QString>

namespace shell {

QString EditStyleSheet();
QString PushButtonStyleSheet();
QString GroupBoxStyleSheet();
QString CheckBoxStyleSheet();

}  // namespace shell
