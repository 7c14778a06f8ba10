#pragma once
// The ways a desktop session asks a program to end (SIGTERM at shutdown, SIGHUP
// at logout, SIGINT and SIGQUIT from a terminal) turned into bytes on a pipe,
// so the UI thread can answer them as it answers its Close button. The handler
// only writes the signal's number; all the work happens on the reader's thread.
// POSIX only.

#include <system_error>

namespace z8x::platform {

// Installs the handlers (once per process) and gives the pipe's read end,
// non-blocking. Later calls give the same descriptor.
std::error_code WatchTerminationSignals(int& readFd) noexcept;

// The next signal number waiting on the pipe, or 0 when none is.
int TakeTerminationSignal(int readFd) noexcept;

}  // namespace z8x::platform
