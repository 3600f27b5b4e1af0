// Names the cause of a failed system call in words a user reads: the disk is
// full, the file system is read-only, permission is denied, an input/output
// error. Every message that reports a failed read or write of a file takes
// its cause from here, so one failure reads the same wherever it is said.
#pragma once

#include <string>

// The cause for an errno value, lower case, without a final period
// ("the disk is full"); strerror's text for the values named nowhere else.
std::string SystemErrorText(int errorNumber);
