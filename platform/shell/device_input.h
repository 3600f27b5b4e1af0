// Internal to the shell: input rules for the whole device screen.
#pragma once

namespace shell {

// Scroll bars have no menu of their own on the device: a held tap or a
// right click on one goes to the control it scrolls.
void InstallDeviceInputRules();

}  // namespace shell
