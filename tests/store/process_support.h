// Helpers of the tests that run several programs on one registry file:
// children made by fork, and a pipe for one to wait on the other.
#pragma once

#include <sys/types.h>

#include <functional>

// Runs body in a child process, which exits with body's result.
pid_t Spawn(const std::function<int()>& body);

// Waits for the child; its exit code, or 128 plus the signal that ended it.
int ExitCode(pid_t child);

// A pipe on which one process waits until the other says "go".
class Signal {
 public:
  Signal();
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal();
  void Give() const;
  bool Wait() const;

 private:
  int ends_[2] = {-1, -1};
};
