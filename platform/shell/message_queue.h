// Internal to the shell: the thread's queue of posted messages and the
// loops that empty it.
#pragma once

#include <functional>

namespace shell {

// Runs pending Qt events and dispatches the messages already posted,
// without waiting. A pending quit stays pending.
void ProcessPendingWork();

// The nested loop of a modal window: dispatches posted messages and
// processes input until stillOpen() turns false. Returns false when a quit
// request arrived first (it stays pending for the outer loop).
bool RunModalLoop(const std::function<bool()>& stillOpen);

// Forgets every posted message and a pending quit.
void ClearMessageQueue();

// Deletes the widgets of destroyed windows once no handler uses them.
void DeleteRetiredWidgets();

}  // namespace shell
