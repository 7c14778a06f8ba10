#include "codec/read_ahead.h"

#include <chrono>

namespace {

// How long a side spins before it sleeps: a 256 KiB request takes some tens
// of microseconds to read or to write from a hot cache, so most waits end
// within this; longer ones (a disk, a busy machine) are better slept through.
constexpr std::chrono::microseconds kSpinFor{200};

}  // namespace

ReadAhead::ReadAhead(SourceChunks& chunks, std::size_t bufferSize) : bufferSize_(bufferSize), slots_(kBuffers) {
    for (auto& slot : slots_) slot.buffer = std::make_unique_for_overwrite<std::byte[]>(bufferSize_);
    reader_ = std::jthread([this, &chunks] { Read(chunks); });
}

ReadAhead::~ReadAhead() {
    closed_.store(true);
    Wake();
    reader_.join();
}

template <typename Ready>
void ReadAhead::AwaitUntil(Ready ready) {
    if (ready()) return;
    const auto until = std::chrono::steady_clock::now() + kSpinFor;
    do {
        // Where the other side shares this core, it runs meanwhile.
        std::this_thread::yield();
        if (ready()) return;
    } while (std::chrono::steady_clock::now() < until);
    std::unique_lock lock(mutex_);
    // Counted before the last look: a side that moves its counter after that
    // look sees the sleeper, and wakes it under the lock.
    sleepers_.fetch_add(1);
    while (!ready()) {
        sleeps_.fetch_add(1, std::memory_order_relaxed);
        changed_.wait(lock);
    }
    sleepers_.fetch_sub(1);
}

void ReadAhead::Wake() {
    if (sleepers_.load() == 0) return;
    std::lock_guard lock(mutex_);
    changed_.notify_all();
}

void ReadAhead::Read(SourceChunks& chunks) {
    for (std::uint64_t n = 0;; ++n) {
        // The slot the writer holds counts as full until it asks for the next.
        AwaitUntil([&] { return closed_.load() || n - written_.load() < kBuffers; });
        if (closed_.load()) return;
        Slot& slot = slots_[n % kBuffers];
        slot.chunk = chunks.Next({slot.buffer.get(), bufferSize_});
        const bool last = slot.chunk.kind != Chunk::Kind::Data;
        read_.store(n + 1);
        Wake();
        if (last) return;
    }
}

Chunk ReadAhead::Next(std::span<const std::byte>& bytes) {
    // The chunk handed out last time is done with.
    if (handedOut_) {
        written_.store(written_.load(std::memory_order_relaxed) + 1);
        Wake();
    }
    const std::uint64_t n = written_.load(std::memory_order_relaxed);
    AwaitUntil([&] { return read_.load() > n; });
    handedOut_ = true;
    const Slot& slot = slots_[n % kBuffers];
    bytes = {slot.buffer.get(), slot.chunk.length};
    return slot.chunk;
}
