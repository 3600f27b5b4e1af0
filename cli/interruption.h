// hivepad-reg asked to end by SIGTERM, SIGHUP or SIGINT (a logout, a closed
// terminal, Ctrl+C): the handler only notes the signal; the store then
// stops waiting and stops its statements, and the command's group is rolled
// back. A second such signal ends the program at once, as by default.
#pragma once

#include <csignal>
#include <string>

// The signal that asked the program to end; 0 while none has.
volatile std::sig_atomic_t& InterruptingSignal();

// Installs the handlers (the program's main does; in-process tests set
// InterruptingSignal themselves).
void CatchInterruptions();

// "SIGTERM" and the like.
std::string SignalName(int number);
