#pragma once
// A transform from a byte source to standard output, for -c and for standard
// input: no file is written, so no name, lock or replace is involved.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <system_error>

#include "byte_streams.h"
#include "codec/file_pass.h"

// Fills `buffer` unless the input ends first; `got` tells how much arrived.
using ReadChunk = std::function<std::error_code(std::span<std::byte> buffer, std::size_t& got)>;

struct StreamPass {
    Direction direction = Direction::Scramble;
    // Where the first byte sits in the scrambled stream: the key follows it.
    std::uint64_t startOffset = 0;
    ReadChunk read;
    ByteSink* out = nullptr;
    // After each chunk, with the bytes of this pass written so far. Returns false to stop.
    std::function<bool(std::uint64_t done)> progress;
};

struct StreamResult {
    PassResult result;
    std::uint64_t written = 0;  // bytes that reached the output
};

// Transforms to the end of the input. Read and Write failures come back as in a
// file pass; a progress callback that says stop gives Stopped.
StreamResult RunStreamPass(const StreamPass& pass);
