// hivepad-reg asked to end by SIGTERM, SIGHUP or SIGINT (a logout, a closed
// terminal, Ctrl+C): the handler only notes the signal; the store then
// stops waiting and stops its statements, a wait for input ends, and the
// command's group is rolled back. A second such signal ends the program at
// once, as by default, except while the command's writes are being
// committed: a commit once begun is finished and reported as it ended.
#pragma once

#include <csignal>
#include <string>

// The signal that asked the program to end; 0 while none has.
volatile std::sig_atomic_t& InterruptingSignal();

// Installs the handlers (the program does so before main runs; in-process
// tests set InterruptingSignal themselves).
void CatchInterruptions();

// While one lives, a signal is only noted, never ends the program: around
// the commit of a command's writes, so that what the program says is what
// the registry holds.
class InterruptionsDeferred {
 public:
  InterruptionsDeferred();
  InterruptionsDeferred(const InterruptionsDeferred&) = delete;
  InterruptionsDeferred& operator=(const InterruptionsDeferred&) = delete;
  ~InterruptionsDeferred();
};

// "SIGTERM" and the like.
std::string SignalName(int number);
