#include "reporter.h"

#include <cstddef>

#include "command_line.h"

Reporter::Reporter(const CliStreams& io, bool quiet)
    : io_(io), quiet_(quiet), canAsk_(io.inIsTerminal && io.errIsTerminal) {
    if (io.errIsTerminal && !quiet) progress_.emplace(io.err, io.errColumns, io.lineErase);
}

void Reporter::Fail(const std::string& display, const std::string& reason) {
    failed_ = true;
    Say(display, reason);
}

void Reporter::FailRun(const std::string& text) {
    failed_ = true;
    if (progress_) progress_->Clear();
    io_.err << kProgramName << ": " << text << '\n' << std::flush;
}

void Reporter::Note(const std::string& display, const std::string& text) {
    if (!quiet_) Say(display, text);
}

bool Reporter::Ask(const std::string& question) {
    if (progress_) progress_->Clear();
    io_.err << kProgramName << ": " << question << std::flush;
    std::string answer;
    bool ended = false;
    for (;;) {
        std::byte c{};
        std::size_t got = 0;
        if (io_.in.Read({&c, 1}, got) || got == 0) {
            ended = true;
            break;
        }
        if (c == std::byte{'\n'}) break;
        answer += static_cast<char>(c);
    }
    // The user's own Enter ended the line, unless the input ended first.
    if (ended) io_.err << '\n' << std::flush;
    const auto first = answer.find_first_not_of(" \t");
    return first != std::string::npos && (answer[first] == 'y' || answer[first] == 'Y');
}

ProgressLine* Reporter::Progress(const std::string& display) {
    if (!progress_) return nullptr;
    progress_->Begin(display);
    return &*progress_;
}

void Reporter::Say(const std::string& display, const std::string& text) {
    if (progress_) progress_->Clear();
    io_.err << kProgramName << ": " << display << ": " << text << '\n' << std::flush;
}
