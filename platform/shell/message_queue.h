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

// What the loop does before it waits for input: the program's idle handler,
// only when no modal window is open. A modal window's loop leaves it out,
// so that the writes of one user action are committed together when the
// action is over, whatever windows it shows on the way.
void RunIdleWork();

// Forgets every posted message and a pending quit.
void ClearMessageQueue();

// Deletes the widgets of destroyed windows once no handler uses them.
void DeleteRetiredWidgets();

}  // namespace shell
