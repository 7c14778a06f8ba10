#include "codec/read_ahead.h"

#include <algorithm>
#include <chrono>

namespace {

// The most a side spins before it sleeps: a 256 KiB request takes some tens
// of microseconds to read or to write from a hot cache, so most waits on an
// idle machine end within this.
constexpr std::chrono::nanoseconds kSpinMost = std::chrono::microseconds{100};
// Below this a spin is not worth starting.
constexpr std::chrono::nanoseconds kSpinLeast = std::chrono::microseconds{2};
// A side that stopped spinning tries again after this many sleeps.
constexpr unsigned kSleepsBeforeRetry = 64;

}  // namespace

bool ReadAheadPays(unsigned usable, unsigned online, std::optional<unsigned> runnable) {
    // The pass's own thread is one of those ready to run.
    const unsigned others = runnable && *runnable > 0 ? *runnable - 1 : 0;
    const unsigned free = online > others ? online - others : 0;
    return std::min(usable, free) >= 2;
}

ReadAhead::ReadAhead(SourceChunks& chunks, std::size_t bufferSize) : bufferSize_(bufferSize), slots_(kBuffers) {
    for (auto& slot : slots_) slot.buffer = std::make_unique_for_overwrite<std::byte[]>(bufferSize_);
    reader_ = std::jthread([this, &chunks] { Read(chunks); });
}

ReadAhead::~ReadAhead() {
    closed_.store(true);
    Wake();
    reader_.join();
}

bool ReadAhead::Spin::Worth() {
    if (budget >= kSpinLeast) return true;
    if (++sleptSince < kSleepsBeforeRetry) return false;
    sleptSince = 0;
    budget = kSpinLeast;
    return true;
}

void ReadAhead::Spin::Paid() { budget = std::min(kSpinMost, budget * 2); }

void ReadAhead::Spin::Wasted() { budget /= 2; }

template <typename Ready>
void ReadAhead::AwaitUntil(Ready ready, Spin& spin) {
    if (ready()) return;
    if (spin.Worth()) {
        // Not yielding: on a loaded machine a yield hands the core to another
        // process for the rest of its slice, far longer than the wait.
        const auto until = std::chrono::steady_clock::now() + spin.budget;
        do {
            for (int k = 0; k < 64; ++k) {
                if (ready()) return spin.Paid();
            }
        } while (std::chrono::steady_clock::now() < until);
        // Where the other side is not running (a machine busier than its
        // cores) spinning only takes its time: spin less, down to not at all.
        spin.Wasted();
    }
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
        AwaitUntil([&] { return closed_.load() || n - written_.load() < kBuffers; }, readerSpin_);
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
    AwaitUntil([&] { return read_.load() > n; }, writerSpin_);
    handedOut_ = true;
    const Slot& slot = slots_[n % kBuffers];
    bytes = {slot.buffer.get(), slot.chunk.length};
    return slot.chunk;
}
