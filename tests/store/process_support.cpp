/*
 * Forks children that run a given function, turns a child's wait status into one number, and sends
 * a single byte through a pipe so that one process can wait for another.
 */
#include "tests/store/process_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

pid_t Spawn(const std::function<int()>& body) {
  const pid_t child = ::fork();
  // _exit leaves without running the exit handlers or flushing the stdio buffers the child
  // inherited from the parent.
  if (child == 0) ::_exit(body());
  return child;
}

int ExitCode(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Signal::Signal() {
  if (::pipe(ends_) != 0) ADD_FAILURE() << "no pipe";
}

Signal::~Signal() {
  ::close(ends_[0]);
  ::close(ends_[1]);
}

void Signal::Give() const {
  const char go = 'g';
  if (::write(ends_[1], &go, 1) != 1) ADD_FAILURE() << "cannot signal";
}

bool Signal::Wait() const {
  char go = 0;
  return ::read(ends_[0], &go, 1) == 1 && go == 'g';
}
