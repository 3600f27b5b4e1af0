// Programs started by tests as processes of their own: real signals sent to
// them, their exit awaited within a bound.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Starts program with the arguments, the environment of the tests plus
// the given NAME=VALUE entries, stdin from /dev/null and stdout and stderr
// into the files. -1 when it cannot be started.
pid_t StartProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment, const std::string& outFile,
                   const std::string& errFile);

// The same with stdin read from the descriptor (a pipe's read end, which
// the child then holds).
pid_t StartProgramWithInput(const std::string& program, const std::vector<std::string>& args,
                            const std::vector<std::string>& environment, int input,
                            const std::string& outFile, const std::string& errFile);

// Waits until the process catches SIGTERM, SIGHUP and SIGINT (as its status
// in /proc says), up to timeoutMs; false if it never does or has ended.
bool WaitUntilCatchingSignals(pid_t pid, int timeoutMs);

// Waits for the process to end, up to timeoutMs: its exit code, or 128
// plus the signal that ended it; -1 when it was still running (it is then
// killed).
int WaitForExit(pid_t pid, int timeoutMs);

// The whole content of a file ("" when it cannot be read).
std::string ReadFileText(const std::string& path);

// Runs body in a child process made by fork, as an ordinary user (nobody)
// when the tests run as root, who may write any file, and returns its exit
// code: body's result, 100 when the user could not be changed, 101 when
// the child did not exit.
int RunAsOrdinaryUser(const std::function<int()>& body);
