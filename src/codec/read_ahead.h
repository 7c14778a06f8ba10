#pragma once
// A second thread for one pass: it reads and transforms the source into a
// small ring of buffers while the pass's own thread writes them out, so the
// reading and the writing overlap on two cores. The transform stays with the
// reading: the writer then only hands each buffer to the system.
//
// The hand-over is two counters. A side that finds nothing to do spins on the
// other's counter for a moment and only then sleeps: a sleeping thread is woken through the system, which between two
// virtual processors costs an interrupt (tens of microseconds), and a pass of
// 1 GiB hands over 4,096 buffers.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "codec/source_chunks.h"

// Whether a pass should read ahead, from the processors the process may use,
// the machine's, and its threads ready to run now (none: not known). It pays
// on two processors no other work keeps busy; on one, or beside a program
// busy on the other, the reading only takes turns with the writing, and loses.
bool ReadAheadPays(unsigned usable, unsigned online, std::optional<unsigned> runnable);

class ReadAhead {
public:
    // Buffers in the ring: enough to ride out a write that waits, few enough
    // to stay in the caches.
    static constexpr std::size_t kBuffers = 4;

    // Starts the reading thread. Throws std::bad_alloc without the buffers
    // and std::system_error without a thread; nothing has been read then.
    ReadAhead(SourceChunks& chunks, std::size_t bufferSize);
    // Stops the reading thread wherever it is and joins it.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next chunk, in the source's order; its bytes stay valid until the
    // next call. After an End or a Failed chunk the reading thread has ended.
    Chunk Next(std::span<const std::byte>& bytes);

    // How often either side went to sleep for want of the other: for benches.
    std::uint64_t sleeps() const noexcept { return sleeps_.load(std::memory_order_relaxed); }

private:
    struct Slot {
        std::unique_ptr<std::byte[]> buffer;
        Chunk chunk;
    };
    // How long one side spins before it sleeps: longer while spins end in
    // time, shorter while they do not.
    struct Spin {
        std::chrono::nanoseconds budget = std::chrono::microseconds{100};
        unsigned sleptSince = 0;
        bool Worth();
        void Paid();
        void Wasted();
    };
    void Read(SourceChunks& chunks);
    // Returns once `ready` holds: at first by spinning, then asleep.
    template <typename Ready>
    void AwaitUntil(Ready ready, Spin& spin);
    // After a counter moved: wakes the other side if it sleeps.
    void Wake();

    std::size_t bufferSize_;
    std::vector<Slot> slots_;
    std::atomic<std::uint64_t> read_{0};     // chunks the reader has put in the ring
    std::atomic<std::uint64_t> written_{0};  // chunks the writer is done with
    std::atomic<bool> closed_{false};
    bool handedOut_ = false;  // the writer holds chunk number written_ (writer only)
    Spin readerSpin_;         // the reader's own
    Spin writerSpin_;         // the writer's own
    // For sleeping only. Not condition_variable_any with a stop token: such
    // waits can hang with mingw's libstdc++ 12.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<int> sleepers_{0};
    std::atomic<std::uint64_t> sleeps_{0};
    std::jthread reader_;  // last: it starts once everything above is ready
};
