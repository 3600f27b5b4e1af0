#include "cli/interruption.h"

#include <signal.h>

namespace {

volatile std::sig_atomic_t interrupting = 0;

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

void NoteSignal(int number) {
  if (interrupting != 0) {
    ::signal(number, SIG_DFL);
    ::raise(number);
    return;
  }
  interrupting = number;
}

}  // namespace

volatile std::sig_atomic_t& InterruptingSignal() {
  return interrupting;
}

void CatchInterruptions() {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : kSignals) ::sigaction(number, &action, nullptr);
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
