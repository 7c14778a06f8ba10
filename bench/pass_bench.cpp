// One file pass with a chosen request size and pause, for bench/run to time:
//   z8x_pass_bench REQUEST_BYTES PAUSE_MS SOURCE DESTINATION
// 50000000 10 is the window's pass; 262144 0 the command line's.

#include <charconv>
#include <cstdio>
#include <string_view>

#include "codec/file_pass.h"

namespace {

bool ParseCount(std::string_view text, std::size_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t request = 0;
    std::size_t pause = 0;
    if (argc != 5 || !ParseCount(argv[1], request) || !ParseCount(argv[2], pause) || request == 0) {
        std::fprintf(stderr, "usage: z8x_pass_bench REQUEST_BYTES PAUSE_MS SOURCE DESTINATION\n");
        return 2;
    }
    PassOptions options;
    options.requestSize = request;
    options.blockPause = std::chrono::milliseconds{pause};
    const PassResult result = RunFilePass(Direction::Scramble, argv[3], argv[4], options);
    if (!result.ok()) {
        std::fprintf(stderr, "z8x_pass_bench: %s: %s\n", DescribePassError(result.error), result.os.message().c_str());
        return 1;
    }
    return 0;
}
