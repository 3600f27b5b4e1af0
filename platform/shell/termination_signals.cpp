// SIGTERM, SIGHUP and SIGINT become events of the message loop: the handler
// writes the signal's number into a pipe, which the loop watches.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>

#include "platform/services/single_instance.h"
#include "platform/shell/modal_state.h"
#include "platform/shell_api.h"

namespace {

int signalPipe[2] = {-1, -1};
TerminationHandler handler = nullptr;
QSocketNotifier* notifier = nullptr;

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Runs in signal context, where only async-signal-safe calls are allowed: it calls nothing but
// write and leaves the real work to ReadSignals.
void WriteSignal(int number) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  // A full pipe already holds signals enough to end the program.
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
  // The signal may land between a failed call and its errno check, so the interrupted code must
  // find its own value again.
  errno = saved;
}

void ReadSignals() {
  unsigned char numbers[16];
  for (;;) {
    const ssize_t got = ::read(signalPipe[0], numbers, sizeof numbers);
    if (got < 0 && errno == EINTR) continue;
    // The pipe does not block, so a drained pipe gives -1 here and ends the loop instead of
    // stalling the event loop.
    if (got <= 0) return;
    for (ssize_t i = 0; i < got; ++i) {
      // Tested for each byte, since a call may clear the handler; the modal state is also asked
      // afresh.
      if (handler != nullptr) handler(numbers[i], shell::AnyModalOpen());
    }
  }
}

bool MakePipe() {
  return signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) == 0;
}

}  // namespace

void SetTerminationHandler(TerminationHandler newHandler) {
  handler = newHandler;
  if (handler == nullptr) {
    for (const int number : kSignals) ::signal(number, SIG_DFL);
    delete notifier;
    notifier = nullptr;
    return;
  }
  // The pipe must exist before WriteSignal is installed, which writes to it without a check.
  if (!MakePipe()) return;
  if (notifier == nullptr) {
    notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [] { ReadSignals(); });
  }
  struct sigaction action {};
  action.sa_handler = WriteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : kSignals) ::sigaction(number, &action, nullptr);
}

void ShellEndNow(int status) {
  shell::StopAllInstanceServers();
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(status);
}
