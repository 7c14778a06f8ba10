#include "stream_pass.h"

#include <memory>
#include <new>

StreamResult RunStreamPass(const StreamPass& pass) {
    std::unique_ptr<std::byte[]> buffer;
    try {
        buffer = std::make_unique_for_overwrite<std::byte[]>(kPassRequestSize);
    } catch (const std::bad_alloc&) {
        return {{PassError::NoMemory, std::make_error_code(std::errc::not_enough_memory)}, 0};
    }
    std::uint64_t written = 0;
    for (;;) {
        const std::span<std::byte> chunk{buffer.get(), kPassRequestSize};
        std::size_t got = 0;
        if (auto ec = pass.read(chunk, got)) return {{PassError::Read, ec}, written};
        if (got == 0) break;
        TransformAt(pass.direction, pass.startOffset + written, chunk.first(got));
        if (auto ec = pass.out->Write(chunk.first(got))) return {{PassError::Write, ec}, written};
        written += got;
        if (pass.progress && !pass.progress(written)) return {{PassError::Stopped, {}}, written};
        if (got < chunk.size()) break;
    }
    return {{}, written};
}
