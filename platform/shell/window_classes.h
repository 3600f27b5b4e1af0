// Internal to the shell: window classes registered by the application
// (RegisterClassW) and the built-in control classes.
#pragma once

#include <string>

#include "platform/shell/window_record.h"

namespace shell {

struct ApplicationClass {
  std::u16string name;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
};

// Class names compare ignoring case. Null when not registered.
const ApplicationClass* FindApplicationClass(const char16_t* name);
const ControlClass* FindControlClass(const char16_t* name);

// Forgets the application's classes and the controls registered through
// RegisterControlClass; the always-present classes stay.
void ForgetRegisteredClasses();

}  // namespace shell
