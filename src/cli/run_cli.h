#pragma once
// The command line as a function, so that tests run it in-process with their
// own streams; main() only hands it the process's.

#include <cstddef>
#include <ostream>
#include <span>

#include "byte_streams.h"
#include "display_text.h"

struct CliStreams {
    ByteSource& in;
    ByteSink& out;
    std::ostream& err;
    // The progress line is drawn only on a terminal, `errColumns` wide (0: unknown).
    bool errIsTerminal = false;
    std::size_t errColumns = 0;
    // Whether an existing file may be replaced is asked only when standard
    // input is a terminal too.
    bool inIsTerminal = false;
    // Scrambled data is neither written to nor read from a terminal unless forced.
    bool outIsTerminal = false;
    // The terminal erases to the end of a line when asked (see ProgressLine).
    bool lineErase = true;
};

// `args` are the arguments after the program name. Returns the exit status:
// 0 when every file was done, 1 when any was not, 2 for a usage error.
int RunCli(std::span<const NativeString> args, const CliStreams& io);
