// Internal to the shell: taking everything down (ResetShell, shutdown).
#pragma once

namespace shell {

// Destroys every window, top-level windows last made first.
void DestroyAllWindows();
// The screen size the shell started with.
void StartupScreenSize(int* width, int* height);

}  // namespace shell
