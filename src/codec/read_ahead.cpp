#include "codec/read_ahead.h"

ReadAhead::ReadAhead(SourceChunks& chunks, std::size_t bufferSize) : bufferSize_(bufferSize), slots_(kBuffers) {
    for (auto& slot : slots_) slot.buffer = std::make_unique_for_overwrite<std::byte[]>(bufferSize_);
    reader_ = std::jthread([this, &chunks] { Read(chunks); });
}

ReadAhead::~ReadAhead() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    emptied_.notify_one();
    reader_.join();
}

void ReadAhead::Read(SourceChunks& chunks) {
    for (std::uint64_t n = 0;; ++n) {
        {
            std::unique_lock lock(mutex_);
            // The slot the writer holds counts as full until it asks for the next.
            emptied_.wait(lock, [&] { return closed_ || n - written_ < kBuffers; });
            if (closed_) return;
        }
        Slot& slot = slots_[n % kBuffers];
        slot.chunk = chunks.Next({slot.buffer.get(), bufferSize_});
        const bool last = slot.chunk.kind != Chunk::Kind::Data;
        {
            std::lock_guard lock(mutex_);
            read_ = n + 1;
        }
        filled_.notify_one();
        if (last) return;
    }
}

Chunk ReadAhead::Next(std::span<const std::byte>& bytes) {
    std::uint64_t n = 0;
    {
        std::unique_lock lock(mutex_);
        // The chunk handed out last time is done with.
        if (handedOut_) {
            ++written_;
            emptied_.notify_one();
        }
        filled_.wait(lock, [&] { return read_ > written_; });
        n = written_;
        handedOut_ = true;
    }
    const Slot& slot = slots_[n % kBuffers];
    bytes = {slot.buffer.get(), slot.chunk.length};
    return slot.chunk;
}
