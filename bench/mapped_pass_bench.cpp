// The command line's pass as it would be with the source read through a
// memory map instead of read(): each window mapped (and faulted in at once),
// each request transformed from the map straight into the write buffer. For
// bench/read-or-map to weigh against the real pass; not used by the program.
//   z8x_mapped_pass_bench WINDOW_BYTES SOURCE DESTINATION

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string_view>

#include "codec/scramble.h"

namespace {

constexpr std::size_t kRequest = std::size_t{256} << 10;

bool ParseCount(std::string_view text, std::size_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Transforms `in` (at file offset `offset`) into `out`, key by key across block boundaries.
void ScrambleAt(std::uint64_t offset, const std::byte* in, std::byte* out, std::size_t size) {
    while (size > 0) {
        const std::uint64_t blockLeft = SCRAMBLE_BLOCK_SIZE - offset % SCRAMBLE_BLOCK_SIZE;
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(size, blockLeft));
        const std::uint64_t blockStart = offset - offset % SCRAMBLE_BLOCK_SIZE;
        ScrambleBytes({in, part}, {out, part}, BlockKey(blockStart));
        offset += part, in += part, out += part, size -= part;
    }
}

bool WriteAll(int fd, const std::byte* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) return false;
        data += n, size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t window = 0;
    if (argc != 4 || !ParseCount(argv[1], window) || window == 0 || window % kRequest != 0) {
        std::fprintf(stderr, "usage: z8x_mapped_pass_bench WINDOW_BYTES SOURCE DESTINATION (a multiple of 256 KiB)\n");
        return 2;
    }
    const int in = ::open(argv[2], O_RDONLY | O_CLOEXEC);
    const int out = ::open(argv[3], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    struct stat st {};
    if (in < 0 || out < 0 || ::fstat(in, &st) != 0) return 1;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    const auto buffer = std::make_unique_for_overwrite<std::byte[]>(kRequest);
    for (std::uint64_t at = 0; at < size; at += window) {
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(window, size - at));
        void* map = ::mmap(nullptr, length, PROT_READ, MAP_SHARED | MAP_POPULATE, in, static_cast<off_t>(at));
        if (map == MAP_FAILED) return 1;
        const auto* bytes = static_cast<const std::byte*>(map);
        for (std::size_t done = 0; done < length; done += kRequest) {
            const std::size_t part = std::min(kRequest, length - done);
            ScrambleAt(at + done, bytes + done, buffer.get(), part);
            if (!WriteAll(out, buffer.get(), part)) return 1;
        }
        ::munmap(map, length);
    }
    return ::close(out) == 0 && ::close(in) == 0 ? 0 : 1;
}
