#pragma once
// Everything the run says on standard error: failures, notes, questions and
// the progress line, each starting on a clean line.

#include <optional>
#include <string>

#include "progress_line.h"
#include "run_cli.h"

class Reporter {
public:
    Reporter(const CliStreams& io, bool quiet);

    // "z8x33-cli: NAME: REASON"; the exit status will say that something failed.
    void Fail(const std::string& display, const std::string& reason);
    // "z8x33-cli: TEXT": a failure that concerns no one file.
    void FailRun(const std::string& text);
    // The same shape for what was left out on purpose; not a failure, and not said with -q.
    void Note(const std::string& display, const std::string& text);
    // Whether questions can be asked: standard input and standard error are terminals.
    bool CanAsk() const { return canAsk_; }
    // Asks on standard error and reads a line from standard input: true for an
    // answer that starts with y. The end of the input is a no.
    bool Ask(const std::string& question);
    // The progress line showing `display`, or null when there is none.
    ProgressLine* Progress(const std::string& display);
    // Whether a file's progress is shown (standard error is a terminal).
    bool ShowsProgress() const { return progress_.has_value(); }

    bool AnyFailed() const { return failed_; }

private:
    void Say(const std::string& display, const std::string& text);

    const CliStreams& io_;
    bool quiet_;
    bool canAsk_;
    std::optional<ProgressLine> progress_;
    bool failed_ = false;
};
