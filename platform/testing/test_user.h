// Internal to the scripted user: what ResetShell empties between tests.
#pragma once

namespace scripted {

// Forgets the hook, the queued answers and everything logged.
void ResetScriptedUser();

}  // namespace scripted
