#include "codec/source_chunks.h"

#include <algorithm>

namespace {

Chunk Failed(std::uint64_t at, PassError error, std::error_code os = {}) {
    return Chunk{Chunk::Kind::Failed, at, 0, PassResult{error, os}};
}

}  // namespace

Chunk SourceChunks::Next(std::span<std::byte> buffer) noexcept {
    if (stop_.stop_requested()) return Failed(offset_, PassError::Stopped);
    if (offset_ == rangeEnd_) {
        if (offset_ >= size_) return Chunk{};
        std::uint64_t start = offset_;
        std::uint64_t end = size_;
        if (mayHaveHoles_) {
            if (auto ec = source_.NextData(offset_, size_, start, end)) return Failed(offset_, PassError::Read, ec);
            if (start >= size_) return Chunk{};
            if (auto ec = source_.Seek(start)) return Failed(start, PassError::Read, ec);
        }
        offset_ = start;
        rangeEnd_ = end;
    }
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), rangeEnd_ - offset_));
    const auto chunk = buffer.first(want);
    std::size_t got = 0;
    if (auto ec = source_.Read(chunk, got)) return Failed(offset_, PassError::Read, ec);
    if (got != want) return Failed(offset_, PassError::SourceChanged);
    // The offset counts every byte, holes included: it picks the key.
    TransformAt(direction_, offset_, chunk);
    const Chunk data{Chunk::Kind::Data, offset_, want, {}};
    offset_ += want;
    return data;
}
