#pragma once
// A transform from a byte source to an output stream, for -c and for standard
// input: no file is written, so no name, lock or replace is involved.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <system_error>

#include "codec/file_pass.h"

// The same size the command line's file passes use: it keeps read, transform
// and write within the CPU caches.
inline constexpr std::size_t kCliRequestSize = std::size_t{1} << 20;

// Fills `buffer` unless the input ends first; `got` tells how much arrived.
using ReadChunk = std::function<std::error_code(std::span<std::byte> buffer, std::size_t& got)>;

struct StreamPass {
    Direction direction = Direction::Scramble;
    ReadChunk read;
    std::ostream* out = nullptr;
    // After each chunk, with the bytes written so far. Returns false to stop.
    std::function<bool(std::uint64_t done)> progress;
};

// Transforms from offset 0 to the end of the input. Read and Write failures
// come back as in a file pass; a progress callback that says stop gives Stopped.
PassResult RunStreamPass(const StreamPass& pass);
