#pragma once
// Files and standard input transformed to standard output (-c, -). Scrambled
// parts form one stream: each goes on from the offset where the one before
// ended, so that the whole restores as one. Restored parts start from 0 each,
// as each was scrambled on its own.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "codec/scramble.h"
#include "reporter.h"
#include "stream_pass.h"
#include "target.h"

class OutputJob {
public:
    // `force`: scrambled data may go to or come from a terminal.
    OutputJob(const CliStreams& io, bool force, Reporter& reporter)
        : io_(io), in_(io.in), out_(io.out), force_(force), reporter_(reporter) {}

    void File(const Target& source, Direction direction);
    void StandardInput(Direction direction);
    // Standard output failed: nothing more can be written there.
    bool Broken() const { return broken_; }
    // What went to standard output is on disk, where it is a file: said as a
    // failure when it cannot be.
    void MakeDurable();

private:
    // Scrambled data is not written to a terminal, nor read from one; the run ends there.
    bool RefusedTerminal(Direction direction, bool fromStandardInput);
    // An input that is the output itself would grow for ever.
    bool IsTheOutput(const std::optional<z8x::platform::FileId>& input) const;
    // `unchanged`, if given, is asked once the input has ended: false fails it.
    void Stream(const std::string& display, Direction direction, std::optional<std::uint64_t> total, ReadChunk read,
                const std::function<bool()>& unchanged = {});
    // An empty twin beside a non-empty original is not what it claims to be.
    bool EmptyTwinOfSomething(const Target& source, Direction direction, std::uint64_t size);

    const CliStreams& io_;
    ByteSource& in_;
    ByteSink& out_;
    bool force_;
    Reporter& reporter_;
    std::uint64_t scrambled_ = 0;
    bool broken_ = false;
    bool wrote_ = false;
};
