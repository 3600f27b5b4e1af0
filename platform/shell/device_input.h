// Internal to the shell: input rules for the whole device screen.
#pragma once

class QObject;

namespace shell {

// True for a text field (or a part of one), where typing goes.
bool IsTextField(QObject* target);

// Scroll bars have no menu of their own on the device: a held tap or a
// right click on one goes to the control it scrolls.
void InstallDeviceInputRules();

}  // namespace shell
