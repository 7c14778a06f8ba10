#pragma once
// Files and standard input transformed to standard output (-c, -). Scrambled
// parts form one stream: each goes on from the offset where the one before
// ended, so that the whole restores as one. Restored parts start from 0 each,
// as each was scrambled on its own.

#include <cstdint>
#include <optional>
#include <string>

#include "codec/scramble.h"
#include "folder_walk.h"
#include "reporter.h"
#include "stream_pass.h"

class OutputJob {
public:
    OutputJob(ByteSource& in, ByteSink& out, Reporter& reporter) : in_(in), out_(out), reporter_(reporter) {}

    void File(const Target& source, Direction direction);
    void StandardInput(Direction direction);
    // Standard output failed: nothing more can be written there.
    bool Broken() const { return broken_; }

private:
    void Stream(const std::string& display, Direction direction, std::optional<std::uint64_t> total, ReadChunk read);

    ByteSource& in_;
    ByteSink& out_;
    Reporter& reporter_;
    std::uint64_t scrambled_ = 0;
    bool broken_ = false;
};
