// Internal to the shell: the control classes that always exist.
#pragma once

#include <vector>

#include "platform/shell/window_record.h"

namespace shell {

inline const char16_t* const kEditClassName = u"EDIT";
inline const char16_t* const kButtonClassName = u"BUTTON";
inline const char16_t* const kStaticClassName = u"STATIC";
inline const char16_t* const kMenuBarClassName = u"HivepadMenuBar";
inline const char16_t* const kMessageBoxClassName = u"HivepadMessageBox";
inline const char16_t* const kDialogClassName = u"HivepadDialog";

const ControlClass& EditControlClass();
const ControlClass& ButtonControlClass();
const ControlClass& StaticControlClass();
const ControlClass& MenuBarControlClass();

// The classes that every run has, registered or not.
const std::vector<const ControlClass*>& BuiltInControlClasses();

}  // namespace shell
