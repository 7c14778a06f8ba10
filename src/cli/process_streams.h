#pragma once
// The process's own standard streams, set up as the command line uses them:
// what is a terminal, how wide, and whether it erases a line when asked.

#include <ostream>

#include "run_cli.h"
#include "standard_streams.h"

class ProcessStreams {
public:
    ProcessStreams();
    ProcessStreams(const ProcessStreams&) = delete;
    ProcessStreams& operator=(const ProcessStreams&) = delete;

    const CliStreams& io() const { return io_; }
    std::ostream& err() { return err_; }

private:
    StandardErrorBuffer errBuffer_;
    std::ostream err_;
    StandardInput in_;
    StandardOutput out_;
    CliStreams io_;
};
