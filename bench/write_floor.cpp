// The write floor: BYTES written to DESTINATION from one 256 KiB buffer that
// stays hot in its core's cache, nothing read and nothing transformed. No pass
// that writes as many bytes can be faster; bench/rounds times it beside cp and
// z8x33-cli in the same rounds.
//   z8x_write_floor BYTES DESTINATION

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

namespace {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool ParseCount(std::string_view text, std::uint64_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t bytes = 0;
    if (argc != 3 || !ParseCount(argv[1], bytes)) {
        std::fprintf(stderr, "usage: z8x_write_floor BYTES DESTINATION\n");
        return 2;
    }
    std::unique_ptr<std::FILE, CloseFile> out(std::fopen(argv[2], "wb"));
    // Unbuffered: each fwrite is one write of the whole buffer, as a pass's is.
    if (!out || std::setvbuf(out.get(), nullptr, _IONBF, 0) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    std::vector<unsigned char> buffer(std::size_t{256} << 10);
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<unsigned char>(i * 131 + 7);
    for (std::uint64_t left = bytes; left > 0;) {
        const auto n = static_cast<std::size_t>(left < buffer.size() ? left : buffer.size());
        if (std::fwrite(buffer.data(), 1, n, out.get()) != n) {
            std::perror(argv[2]);
            return 1;
        }
        left -= n;
    }
    if (std::fclose(out.release()) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
