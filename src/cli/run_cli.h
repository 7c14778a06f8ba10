#pragma once
// The command line as a function, so that tests run it in-process with their
// own streams; main() only hands it the process's.

#include <cstddef>
#include <istream>
#include <ostream>
#include <span>
#include <string>

struct CliStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // The progress line is drawn only on a terminal, `errColumns` wide (0: unknown).
    bool errIsTerminal = false;
    std::size_t errColumns = 0;
};

// `args` are the arguments after the program name. Returns the exit status:
// 0 when every file was done, 1 when any was not, 2 for a usage error.
int RunCli(std::span<const std::string> args, const CliStreams& io);
