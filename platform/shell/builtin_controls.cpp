/*
 * Collects the four built-in control classes into one list, built on the first call and shared by
 * later ones.
 */
#include "platform/shell/builtin_controls.h"

namespace shell {

const std::vector<const ControlClass*>& BuiltInControlClasses() {
  static const std::vector<const ControlClass*> classes = {
      &EditControlClass(), &ButtonControlClass(), &StaticControlClass(), &MenuBarControlClass()};
  return classes;
}

}  // namespace shell
