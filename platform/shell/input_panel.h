// Internal to the shell: the on-screen keyboard, which is not emulated;
// only a request to put it away is remembered.
#pragma once

namespace shell {
bool IsInputPanelPutAway();
void ResetInputPanel();
}  // namespace shell
