/*
 * Starts programs by fork and exec with redirected standard streams, then polls them every 5 ms
 * instead of blocking. The pid a start returns is handed first to WaitUntilCatchingSignals, so
 * that a signal is not sent before its handler exists, and then to WaitForExit. A child's end can
 * be collected only once, by whichever wait sees it first. RunAsOrdinaryUser forks without exec,
 * so its body works on a copy of the test's memory.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// The signals the process catches, from the SigCgt line of its status.
unsigned long long CaughtSignals(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // The value is a hexadecimal mask; 7 skips the label, and strtoull skips the blank after it.
    if (line.rfind("SigCgt:", 0) == 0) return std::strtoull(line.c_str() + 7, nullptr, 16);
  }
  return 0;
}

// Signal 1 is the lowest bit of the mask: SIGTERM, 15, gives 1 << 14 = 0x4000.
unsigned long long Bit(int signal) {
  return 1ULL << (signal - 1);
}

}  // namespace

pid_t StartProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment, const std::string& outFile,
                   const std::string& errFile) {
  return StartProgramWithInput(program, args, environment, -1, outFile, errFile);
}

pid_t StartProgramWithInput(const std::string& program, const std::vector<std::string>& args,
                            const std::vector<std::string>& environment, int input,
                            const std::string& outFile, const std::string& errFile) {
  std::vector<std::string> arguments{program};
  arguments.insert(arguments.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of arguments, which must not change or move before the
  // exec.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> entries = environment;
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  // The given entries stand first because getenv takes the first match, so they win over an
  // inherited variable of the same name.
  for (char** inherited = environ; *inherited != nullptr; ++inherited) envp.push_back(*inherited);
  envp.push_back(nullptr);

  const pid_t child = ::fork();
  if (child != 0) return child;
  const int in = input >= 0 ? input : ::open("/dev/null", O_RDONLY);
  const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The parent already has a pid by now, so failures here show only as exit codes: 126 for the
  // streams, 127 for the exec.
  if (in < 0 || out < 0 || err < 0) ::_exit(126);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  // The test program may block or ignore signals; the child starts clean.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // Exec resets caught signals by itself but keeps ignored ones ignored.
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) ::signal(number, SIG_DFL);
  ::execve(program.c_str(), argv.data(), envp.data());
  ::_exit(127);
}

bool WaitUntilCatchingSignals(pid_t pid, int timeoutMs) {
  const unsigned long long wanted = Bit(SIGTERM) | Bit(SIGHUP) | Bit(SIGINT);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    if ((CaughtSignals(pid) & wanted) == wanted) return true;
    int status = 0;
    // This collects the child, so its exit status is gone and the pid must not be waited for
    // again.
    if (::waitpid(pid, &status, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

int WaitForExit(pid_t pid, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    // Checked after waitpid, so a process that has already ended gives its real code even with a
    // timeout of 0.
    if (std::chrono::steady_clock::now() >= end) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A process ended by SIGKILL (9) gives 128 + 9 = 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadFileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

int RunAsOrdinaryUser(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    // The group changes first: once the user is no longer root, setgid would be refused.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}
