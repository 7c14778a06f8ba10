#include "stream_pass.h"

#include <memory>
#include <new>

PassResult RunStreamPass(const StreamPass& pass) {
    std::unique_ptr<std::byte[]> buffer;
    try {
        buffer = std::make_unique_for_overwrite<std::byte[]>(kCliRequestSize);
    } catch (const std::bad_alloc&) {
        return {PassError::NoMemory, std::make_error_code(std::errc::not_enough_memory)};
    }
    std::uint64_t offset = 0;
    for (;;) {
        const std::span<std::byte> chunk{buffer.get(), kCliRequestSize};
        std::size_t got = 0;
        if (auto ec = pass.read(chunk, got)) return {PassError::Read, ec};
        if (got == 0) break;
        TransformAt(pass.direction, offset, chunk.first(got));
        pass.out->write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(got));
        if (!*pass.out) return {PassError::Write, {}};
        offset += got;
        if (pass.progress && !pass.progress(offset)) return {PassError::Stopped, {}};
        if (got < chunk.size()) break;
    }
    return {};
}
