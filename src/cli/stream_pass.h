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

// Bytes per read and write, for streams and for the command line's file passes.
// The kernel copies each request in and out through the CPU's L2 cache: at
// 256 KiB the pass keeps pace with cp, at 1 MiB (a whole L2 here) it took two to
// four times as long (docs/PERFORMANCE.md).
inline constexpr std::size_t kCliRequestSize = std::size_t{256} << 10;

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
