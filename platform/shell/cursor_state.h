// Internal to the shell: whether the wait cursor shows.
#pragma once

namespace shell {
bool IsWaitCursorOn();
}  // namespace shell
