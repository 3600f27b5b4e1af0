#include "cli/interruption.h"

#include <signal.h>

namespace {

volatile std::sig_atomic_t interrupting = 0;
volatile std::sig_atomic_t deferring = 0;

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

void NoteSignal(int number) {
  if (interrupting == 0) {
    interrupting = number;
    return;
  }
  if (deferring != 0) return;
  ::signal(number, SIG_DFL);
  ::raise(number);
}

}  // namespace

volatile std::sig_atomic_t& InterruptingSignal() {
  return interrupting;
}

void CatchInterruptions() {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  // Calls that only move data go on after a signal; every wait of the
  // program (for the registry, for input) looks at the flag itself, through
  // calls that a signal always cuts short (poll, nanosleep).
  action.sa_flags = SA_RESTART;
  for (const int number : kSignals) ::sigaction(number, &action, nullptr);
}

InterruptionsDeferred::InterruptionsDeferred() {
  deferring = 1;
}

InterruptionsDeferred::~InterruptionsDeferred() {
  deferring = 0;
}

std::string SignalName(int number) {
  switch (number) {
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    case SIGINT:
      return "SIGINT";
    default:
      return "signal " + std::to_string(number);
  }
}
