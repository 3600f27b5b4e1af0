/*
 * Keeps two process-wide lists, one of window classes registered by the application and one of
 * control classes added by the shell, and finds entries by name. RegisterClassW validates a class,
 * refuses a name already known to either lookup and derives the atom from the entry's position.
 */
#include "platform/shell/window_classes.h"

#include <deque>
#include <vector>

#include "platform/shell/builtin_controls.h"
#include "platform/shell_api.h"

namespace shell {
namespace {

// Growing the vector may move its entries, so a pointer from FindApplicationClass holds only until
// the next registration.
std::vector<ApplicationClass> applicationClasses;
// A deque keeps the entries in place, since records point to them.
std::deque<ControlClass> registeredControls;

bool SameName(const char16_t* a, const char16_t* b) { return lstrcmpiW(a, b) == 0; }

}  // namespace

const ApplicationClass* FindApplicationClass(const char16_t* name) {
  if (name == nullptr) return nullptr;
  for (const ApplicationClass& entry : applicationClasses) {
    if (SameName(entry.name.c_str(), name)) return &entry;
  }
  return nullptr;
}

const ControlClass* FindControlClass(const char16_t* name) {
  if (name == nullptr) return nullptr;
  // Built-in classes are searched first, so they win over a registered one of the same name.
  for (const ControlClass* builtIn : BuiltInControlClasses()) {
    if (SameName(builtIn->name, name)) return builtIn;
  }
  for (const ControlClass& entry : registeredControls) {
    if (SameName(entry.name, name)) return &entry;
  }
  return nullptr;
}

void RegisterControlClass(const ControlClass& controlClass) {
  if (controlClass.name == nullptr) return;
  for (ControlClass& entry : registeredControls) {
    if (SameName(entry.name, controlClass.name)) {
      // Overwritten in place, so records that point to the entry see the new definition.
      entry = controlClass;
      return;
    }
  }
  registeredControls.push_back(controlClass);
}

void ForgetRegisteredClasses() {
  // Pointers to the entries end here, and atoms start again from the first.
  applicationClasses.clear();
  registeredControls.clear();
}

}  // namespace shell

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  using namespace shell;
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
      windowClass->lpszClassName[0] == 0 || windowClass->lpfnWndProc == nullptr) {
    return 0;
  }
  const char16_t* name = windowClass->lpszClassName;
  if (FindApplicationClass(name) != nullptr || FindControlClass(name) != nullptr) return 0;
  constexpr std::size_t kFirstAtom = 0xC000;
  // At most 0x3FFF classes fit.
  if (applicationClasses.size() >= 0xFFFF - kFirstAtom) return 0;
  applicationClasses.push_back({name, windowClass->lpfnWndProc, windowClass->hInstance});
  // The first class gets 0xC000 and the last possible one 0xFFFE.
  return static_cast<ATOM>(kFirstAtom + applicationClasses.size() - 1);
}
