// SIGTERM, SIGHUP and SIGINT end the editor as File > Exit does.
#pragma once

// Outside a modal window, the main window is asked to close, as Exit asks
// it: the last action's writes are committed on the way out. Inside one, an
// action is half done: its writes are rolled back, the registry is closed
// and the program ends at once with status 0.
void EndOnSignal(int signal, bool modalOpen);
