// The writes of one user action share one transaction of the registry
// store, committed when the action is over and the program waits for the
// next input at its outermost loop (never inside a modal window's loop).
#pragma once

// The idle handler of the program's message loop: commits the action's
// writes and opens the group of the next action. When the commit fails,
// tells the user that the last change could not be saved, and why, and
// shows the registry as it is.
void CommitOnIdle();
