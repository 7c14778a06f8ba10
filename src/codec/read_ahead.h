#pragma once
// A second thread for one pass: it reads and transforms the source into a
// small ring of buffers while the pass's own thread writes them out, so the
// reading and the writing overlap on two cores. The transform stays with the
// reading: the writer then only hands each buffer to the system.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "codec/source_chunks.h"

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

private:
    struct Slot {
        std::unique_ptr<std::byte[]> buffer;
        Chunk chunk;
    };
    void Read(SourceChunks& chunks);

    std::size_t bufferSize_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    // Not condition_variable_any with a stop token: such waits can hang with
    // mingw's libstdc++ 12.
    std::condition_variable filled_;
    std::condition_variable emptied_;
    std::uint64_t read_ = 0;     // chunks the reader has put in the ring
    std::uint64_t written_ = 0;  // chunks the writer is done with
    bool handedOut_ = false;     // the writer holds chunk number written_
    bool closed_ = false;
    std::jthread reader_;  // last: it starts once everything above is ready
};
