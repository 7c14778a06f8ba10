#pragma once
// The reading half of a pass: the source's data, front to back, read and
// transformed one request at a time. Holes are skipped; each chunk says where
// it sits, so whoever writes it sees the hole before it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stop_token>

#include "codec/file_pass.h"
#include "platform/file.h"

struct Chunk {
    enum class Kind { Data, End, Failed };
    Kind kind = Kind::End;
    // Data: where its bytes sit. Failed: where the reading stood, past any
    // hole it had skipped. End: nothing; the rest of the file is a hole.
    std::uint64_t offset = 0;
    // Data: how many bytes of the buffer it filled, transformed.
    std::size_t length = 0;
    PassResult failure;  // Failed only
};

class SourceChunks {
public:
    SourceChunks(Direction direction, z8x::platform::File& source, const z8x::platform::SourceStamp& stamp,
                 std::stop_token stop) noexcept
        : direction_(direction),
          source_(source),
          size_(stamp.size),
          mayHaveHoles_(stamp.mayHaveHoles),
          stop_(std::move(stop)) {}

    // The next chunk, read into `buffer`. Nothing is to be asked after an End
    // or a Failed one.
    Chunk Next(std::span<std::byte> buffer) noexcept;

private:
    Direction direction_;
    z8x::platform::File& source_;
    std::uint64_t size_;
    bool mayHaveHoles_;
    std::stop_token stop_;
    std::uint64_t offset_ = 0;    // where the next read begins
    std::uint64_t rangeEnd_ = 0;  // where the stretch of data being read ends
};
